#pragma once
// The toast: a short message that fades in, stays, fades out and closes its screen, on real
// time (toasts show during a pause too). The whole toast is one sequence; a new toast kills the
// running one without its end, so an old toast never closes a new one.

#include "game/ui/framework/BaseUI.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace ostra {

class TipUI : public BaseUI {
    OSTRA_COMPONENT(TipUI, BaseUI)
public:
    static void Reflect(engine::FieldTable<TipUI>& t);
    void OnDisable() override;

    using BaseUI::Init;
    /// The base Init, then the toast with the request's ShowMsg.
    void Init(BaseEventParams* data) override;
    /// Shows one toast of `showmsg`.
    void Init(const std::string& showmsg);

    engine::Ref<engine::Text> ShowMsgText;
    engine::Ref<engine::CanvasGroup> ShowPanel;
    float showTime = 2;
    engine::Tween tween;

private:
    float fade_ = 0;  // the value the fades move; the panel's alpha follows it, capped at 1
};

}  // namespace ostra
