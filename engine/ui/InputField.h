#pragma once
// A one-line text entry. A click focuses it (the event system selects it); while focused it
// takes the keyboard's text input, Backspace deletes the last character, Return submits
// (onSubmit, then onEndEdit, and the focus ends) and Escape or a press elsewhere ends editing
// (onEndEdit). The shown text goes into textComponent; the placeholder shows while it is empty.

#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
    OSTRA_COMPONENT(InputField, Selectable)
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };

    static void Reflect(FieldTable<InputField>& t);

    void Update() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    /// Replaces the text (kept to the limit and content type) and tells onValueChanged.
    void SetText(const std::string& value);
    /// Focuses the field, as a click does.
    void ActivateInputField();
    /// Ends editing (onEndEdit is called when it was focused).
    void DeactivateInputField();
    /// True while the field takes the keyboard's text.
    bool isFocused() const { return focused_; }

    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    /// Most characters (code points) kept; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onSubmit;
    UiEvent<const std::string&> onEndEdit;

private:
    std::string Filter(const std::string& candidate) const;
    void ShowText();
    bool focused_ = false;
};

}  // namespace engine
