/*
 * Compares the language version it last showed with the current one in LateUpdate and rewrites the
 * label only when they differ, so no listener has to be registered or removed.
 */
#include "game/ui/screens/OstraLocalText.h"

#include "game/ui/screens/OstraLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace ostra {

void OstraLocalText::Reflect(engine::FieldTable<OstraLocalText>& t) {
    t.Field("textId", &OstraLocalText::textId);
}

void OstraLocalText::Awake() {
    label_ = GetComponent<engine::Text>();
    if (label_) chinese_ = label_->text;
}

void OstraLocalText::OnEnable() { Refresh(); }

void OstraLocalText::LateUpdate() {
    if (shownVersion_ != OstraLanguage::Version()) Refresh();
}

void OstraLocalText::Refresh() {
    // Recorded even without a label, so that a missing one does not cause a refresh every frame.
    shownVersion_ = OstraLanguage::Version();
    if (engine::Text* label = label_.Get()) label->text = OstraLanguage::Text(textId, chinese_);
}

}  // namespace ostra
