// Tweens whose own callbacks, setters or sequence callbacks destroy what the tween is tied to:
// the tween dies quietly there and then, and nothing it would have called afterwards runs.

#include "support/EngineFixture.h"

#include "engine/tween/Tween.h"

#include <string>

using namespace engine;
using ostra_test::EngineFixture;

namespace {
class TweenLifetime : public EngineFixture {};
}  // namespace

TEST_F(TweenLifetime, GameCodeInsideATweenDestroyingItsTargetOrLinkEndsItBeforeItsNextCallback) {
    struct Case {
        const char* name;
        bool immediate;  // DestroyImmediate, else Destroy at the end of the frame
    };
    for (Case k : {Case{"at once", true}, Case{"at the end of the frame", false}}) {
        SCOPED_TRACE(k.name);
        auto kill = [k](GameObject* g) {
            if (k.immediate)
                DestroyImmediate(g);
            else
                Destroy(g);
        };
        int completions = 0, updates = 0, after = 0;

        // A sequence callback destroys the object the sequence is linked to.
        GameObject* linked = GameObject::Create("linked");
        Tween::Sequence()
            ->AppendInterval(0.01f)
            ->AppendCallback([&, linked] { kill(linked); })
            ->AppendCallback([&] { ++after; })
            ->SetLink(linked)
            ->OnComplete([&] { ++completions; });

        // A setter destroys the target's object: no update callback, no completion.
        GameObject* target = GameObject::Create("target");
        Tween::To(
            target, [] { return 0.0f; }, [&, target](float) { kill(target); }, 1, 0.01f)
            ->OnUpdate([&] { ++updates; })
            ->OnComplete([&] { ++completions; });

        // An update callback destroys the moved object: no completion.
        GameObject* moved = GameObject::Create("moved");
        Tween::DOMove(moved->transform(), {1, 0, 0}, 0.01f)
            ->OnUpdate([&, moved] { kill(moved); })
            ->OnComplete([&] { ++completions; });

        Frame(0.02f);
        Frame(0.02f);
        if (k.immediate) {
            EXPECT_EQ(completions, 0);
            EXPECT_EQ(updates, 0);
            EXPECT_EQ(after, 0) << "the rest of the sequence does not run";
        } else {
            // Destroyed at the end of the frame: the objects still existed while the tweens ran.
            EXPECT_EQ(completions, 3);
            EXPECT_EQ(updates, 1);
            EXPECT_EQ(after, 1);
        }
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}
