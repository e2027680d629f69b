#pragma once
// The shipped game scene from a fresh data folder, played through its real screens: taps and
// touches go to window pixels through the input service and the engine's event system, keys
// and gamepad buttons through the same input, as a player's would.

#include "tests/engine/ui/UiTestSupport.h"

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/framework/OrvEventManager.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/BaseUI.h"
#include "game/ui/framework/TipUI.h"
#include "game/ui/framework/UIManager.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace ostra_test {

class FrontEndWorld : public UiWorld {
protected:
    /// Plays on the null renderer, whose window has the 720 x 1280 reference size.
    FrontEndWorld() {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        ostra::DataMng::ResetInstance();
        engine::Random::InitState(1);  // monsters and draws come out the same in any test order
    }
    ~FrontEndWorld() override {
        ostra::OrvEventManager::Instance()->UnRegisterAllEventMessage();
        ostra::DataMng::ResetInstance();
        engine::Application::ResetPersistentDataPath();
        engine::Config::Clear();
    }

    /// Loads the game scene and lets its front end open (the main menu's open animation ends).
    void Start() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
        Frames(20);
    }
    /// As after quitting the game and starting it again: the records are read from their files.
    void Restart() {
        ostra::DataMng::ResetInstance();
        Start();
    }

    static ostra::UIManager* Screens() { return ostra::UIManager::Instance(); }
    static std::string Top() { return Screens() ? Screens()->GetTopUIName() : ""; }
    template <class T>
    static T* Screen(const char* name) {
        return Screens() ? dynamic_cast<T*>(Screens()->GetUIByName(name)) : nullptr;
    }
    static ostra::GameManager* Game() { return ostra::GameManager::Instance(); }
    static ostra::RoleSlotData& Roster() { return ostra::DataMng::Instance()->RoleSlotData; }
    /// The message of the toast on screen, "" when none is open.
    static std::string Tip() {
        auto* tip = Screen<ostra::TipUI>(ostra::UIName::TipUI);
        return tip && !tip->IsClosing() && tip->ShowMsgText ? tip->ShowMsgText->text : "";
    }
    static int Sounds(const std::string& clip) {
        auto* audio = engine::AudioService::Current().nullBackend();
        return audio ? audio->StartCount(clip) : 0;
    }

    /// The centre of a widget in window pixels.
    static engine::Vector2 CenterOf(const engine::Component* c) {
        engine::Vector3 k[4];
        engine::RectTransform::Of(c->gameObject())->GetWorldCorners(k);
        return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
    }
    /// A mouse click on the widget, then frames enough for a close and an open (0.35 s).
    void Click(const engine::Component* c, int settle = 30) {
        ASSERT_NE(c, nullptr);
        Tap(CenterOf(c));
        Frames(settle);
    }
    /// A finger's tap on the widget.
    void Touch(const engine::Component* c, int finger = 0, int settle = 30) {
        ASSERT_NE(c, nullptr);
        const engine::Vector2 p = CenterOf(c);
        Down(p, finger);
        Up(p, finger);
        Frames(settle);
    }
    void Key(engine::KeyCode key, int settle = 30) {
        input->Press(key);
        Frame();
        input->Release(key);
        Frames(settle);
    }
    void Pad(engine::GamepadButton b, int settle = 30) {
        input->Next([b](engine::InputFeed& f) { f.GamepadButtonState(b, true); });
        Frame();
        input->Next([b](engine::InputFeed& f) { f.GamepadButtonState(b, false); });
        Frames(settle);
    }

    /// From now on frames are drawn by the software renderer into a window of that size.
    engine::SoftwareRenderer* DrawFromNow(int width = 720, int height = 1280) {
        auto r = engine::SoftwareRenderer::Create(width, height);
        engine::SoftwareRenderer* sw = r.get();
        engine::RenderService::Current().Attach(std::move(r));
        return sw;
    }

    TempDir dir;
};

}  // namespace ostra_test
