#pragma once
// A label of a screen template that follows the display language: it shows text `textId` of the
// text table, in the language in use, whenever it becomes active and when the language changes.
// The template's own text (Chinese) is the fallback when the table lacks the entry.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace ostra {

class OstraLocalText : public engine::Component {
    OSTRA_COMPONENT(OstraLocalText, engine::Component)
public:
    static void Reflect(engine::FieldTable<OstraLocalText>& t);
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    /// Shows the text again in the language in use.
    void Refresh();

    int textId = 0;

private:
    engine::Ref<engine::Text> label_;
    std::string chinese_;
    int shownVersion_ = -1;
};

}  // namespace ostra
