// The toast through the shipped template: one sequence on real time that a new toast replaces.

#include "ScreenFixture.h"

#include "game/core/UIName.h"
#include "game/ui/framework/TipUI.h"
#include "game/ui/framework/UIHelp.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace ostra;
using namespace ostra_test;

namespace {

// Shows toasts through UIHelp and measures in frames how long the toast screen stays on the stack.
// Tip looks the screen up anew at each call and answers null once it has closed, which is how
// FramesUntilClosed finds the end.
class ToastTest : public ScreenWorld {
protected:
    TipUI* Tip() { return dynamic_cast<TipUI*>(manager->GetUIByName(UIName::TipUI)); }
    // Frames of 1/60 s until the toast has closed; -1 past `limit`.
    int FramesUntilClosed(int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (!Tip()) return n;
        }
        return -1;
    }
};

TEST_F(ToastTest, AToastShowsFadesAndClosesAfterAboutOneAndAHalfSeconds) {
    struct Case {
        float timeScale;
    } cases[] = {{1}, {0}};
    for (const auto& k : cases) {
        engine::Time::SetTimeScale(k.timeScale);
        UIHelp::ShowTip("Not enough coins");
        TipUI* tip = Tip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->ShowMsgText->text, "Not enough coins");
        Frames(16);  // past 0.25 s the panel is fully shown
        EXPECT_FLOAT_EQ(tip->ShowPanel->alpha, 1.0f) << k.timeScale;
        int frames = FramesUntilClosed();
        // Adds the 16 frames already spent, so the whole life is 86 to 96 frames, about 1.43 to
        // 1.6 s.
        EXPECT_GE(frames + 16, 86) << k.timeScale;
        EXPECT_LE(frames + 16, 96) << k.timeScale;
        EXPECT_EQ(tip->ShowPanel->alpha, 0.0f);
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(ToastTest, ASecondToastReplacesTheFirstAndTheFirstNeverClosesIt) {
    UIHelp::ShowTip("first");
    Frames(18);  // 0.3 s
    UIHelp::ShowTip("second");
    TipUI* tip = Tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->ShowMsgText->text, "second");
    EXPECT_EQ(manager->GetStackUINames().size(), 1u) << "the same toast screen";
    // Counted from the second call. The first toast's own end would come about 72 frames from
    // here, below the lower bound of 86.
    int frames = FramesUntilClosed();
    EXPECT_GE(frames, 86) << "about 1.5 s after the second call";
    EXPECT_LE(frames, 96);
}

TEST_F(ToastTest, WaitingScreenOpensAndCloses) {
    UIHelp::OpenWaiting();
    ASSERT_NE(manager->GetUIByName(UIName::WaitingUI), nullptr);
    UIHelp::CloseWaiting();
    EXPECT_EQ(manager->GetUIByName(UIName::WaitingUI), nullptr);
    // Closing a name that was never opened must pass quietly.
    UIHelp::Close("NeverOpened");
}

}  // namespace
