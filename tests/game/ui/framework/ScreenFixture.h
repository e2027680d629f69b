/*
 * Lets tests drive screens through a real UIManager and see which hooks ran. ScreenWorld builds
 * the manager, TestScreens writes the templates and points the assets root at them, and Open asks
 * the manager for a screen by name. A TestScreens must therefore be alive before Open is called,
 * unless the shipped assets are wanted. Its working templates carry a ProbeUI, whose counters the
 * tests read.
 */
#pragma once
// A screen stack over a UI world: the manager on a root canvas with its show and hidden roots,
// and screen templates written into a temporary assets folder (or the shipped ones).

#include "tests/engine/ui/UiTestSupport.h"

#include "game/framework/OrvEventManager.h"
#include "game/ui/framework/BaseUI.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UIOpenEventParams.h"

#include "engine/core/Log.h"

#include <stdexcept>
#include <string>

namespace ostra_test {

/// A screen that counts its hooks.
class ProbeUI : public ostra::BaseUI {
    OSTRA_COMPONENT(ProbeUI, ostra::BaseUI)
public:
    // throwInInit is looked at before anything else, so a failed Init leaves inits and lastMsg as
    // they were and does not reach the base. A null request, or one of another type, keeps the
    // previous lastMsg.
    void Init(ostra::BaseEventParams* data) override {
        if (throwInInit) throw std::runtime_error("bad request");
        BaseUI::Init(data);
        ++inits;
        if (auto* r = dynamic_cast<ostra::UIOpenEventParams*>(data)) lastMsg = r->ShowMsg;
    }
    // Only counts; unlike OnPause and OnResume, it does not call the base.
    void OnAfterOpen() override { ++afterOpens; }
    void OnPause() override {
        BaseUI::OnPause();
        ++pauses;
    }
    void OnResume() override {
        BaseUI::OnResume();
        ++resumes;
    }
    void RegisterEventMessage() override { ++registers; }
    void UnRegisterEventMessage() override { ++unregisters; }
    bool clickable() const { return canClick; }
    int inits = 0, afterOpens = 0, pauses = 0, resumes = 0, registers = 0, unregisters = 0;
    std::string lastMsg;
    bool throwInInit = false;
};

class ScreenWorld : public UiWorld {
protected:
    ScreenWorld() {
        engine::Canvas* canvas = MakeCanvas("UIRoot");
        manager = canvas->gameObject()->AddComponent<ostra::UIManager>();
        manager->uicanvas = canvas;
        auto* show = engine::GameObject::Create("ShowUIRoot", canvas->transform());
        auto* hidden = engine::GameObject::Create("HiddenRoot", canvas->transform());
        Stretch(show);
        Stretch(hidden);
        manager->ShowUIRoot = show->transform();
        manager->hiddenRoot = hidden->transform();
    }
    // The event manager is a shared instance that outlives the test, so registrations left in it
    // would reach into the next one.
    ~ScreenWorld() override { ostra::OrvEventManager::Instance()->UnRegisterAllEventMessage(); }

    static void Stretch(engine::GameObject* go) {
        auto* rt = engine::RectTransform::Of(go);
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
    }
    // The request lives only for this call, so a screen has to copy what it wants to keep, as
    // ProbeUI does with ShowMsg.
    ostra::BaseUI* Open(const std::string& name, const std::string& msg = "") {
        ostra::UIOpenEventParams request(name, 0, msg);
        return manager->OpenUI(&request);
    }
    ProbeUI* OpenProbe(const std::string& name) { return dynamic_cast<ProbeUI*>(Open(name)); }
    // Needs a Canvas on the screen's own object, as the templates here have.
    static int Order(ostra::BaseUI* ui) { return ui->GetComponent<engine::Canvas>()->sortingOrder; }

    ostra::UIManager* manager = nullptr;
};

/// Plain screens A, B, C (no animation), Pop (animated open and close of 0.5 s real time, an
/// "Ok" button in its middle) and Broken (a template without a screen component).
class TestScreens {
public:
    TestScreens() {
        for (const char* name : {"A", "B", "C"})
            dir.Write(std::string("UI/") + name + ".prefab.json", Plain(name));
        // Scale keys are pairs of time and value: Open grows from 0.5 at 0 s to 1 at 0.5 s, and
        // Close runs the other way.
        dir.Write("UI/PopAnim.controller.json", R"({"states": [
            {"name": "Idle", "loop": true, "length": 1.0, "scale": [[0, 1], [1, 1]]},
            {"name": "Open", "length": 0.5, "scale": [[0, 0.5], [0.5, 1]]},
            {"name": "Close", "length": 0.5, "scale": [[0, 1], [0.5, 0.5]]}]})");
        dir.Write("UI/Pop.prefab.json", R"({"name": "Pop",
          "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "sizeDelta": [0, 0]},
                         {"type": "Canvas"}, {"type": "ProbeUI", "IsPlaySound": false},
                         {"type": "Animator", "runtimeAnimatorController": "UI/PopAnim"}],
          "children": [{"name": "Ok",
            "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                            "sizeDelta": [200, 100]},
                           {"type": "Image"}, {"type": "OrvButton", "oneClick": false}]}]})");
        dir.Write("UI/Broken.prefab.json", R"({"name": "Broken",
          "components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
    }
    // The name goes into the JSON as it is, so it must hold no quotes or backslashes.
    static std::string Plain(const std::string& name) {
        return R"({"name": ")" + name + R"(",
          "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "sizeDelta": [0, 0]},
                         {"type": "Canvas"}, {"type": "ProbeUI", "IsPlaySound": false}]})";
    }
    // Must stand before root, which is built from its path. Members are destroyed in reverse
    // order, so root goes while the folder still exists.
    TempDir dir;
    ScopedAssetsRoot root{dir.path()};
};

}  // namespace ostra_test
