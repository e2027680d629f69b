#pragma once
// Sizes a text to fit its rectangle, between minFontSize and maxFontSize: when it becomes
// active and whenever the text is laid out again (except by its own change of size). Empty
// text and sizes that are not finite leave the size alone; a maximum below the minimum (or 0)
// counts as no maximum.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace ostra {

class BMFontBestFit : public engine::Component {
    OSTRA_COMPONENT(BMFontBestFit, engine::Component)
public:
    static void Reflect(engine::FieldTable<BMFontBestFit>& t);
    void OnEnable() override;
    void OnDestroy() override;
    /// Fits the text now.
    void Refit();

    int minFontSize = 0;
    int maxFontSize = 0;
    engine::Ref<engine::Text> textCom;

private:
    engine::Ref<engine::Text> registeredOn_;
    int callbackId_ = 0;
    bool fitting_ = false;
};

}  // namespace ostra
