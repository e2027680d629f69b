/*
 * A single-line text field that edits at the end of its text while it has focus. Each frame Update
 * gathers the typed characters and passes a changed text to SetText, which filters it, shows it
 * and reports it. With an EventSystem, focus follows the selection through OnSelect and
 * OnDeselect; without one, the activate and deactivate methods set focused_ themselves.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::Reflect(FieldTable<InputField>& t) {
    t.Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType);
}

namespace {
// Byte length of the UTF-8 sequence starting with `lead`.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // An invalid lead byte counts as one, so Filter still moves forward.
    return 1;
}

// Removes the last code point.
void PopCodePoint(std::string& s) {
    // Without this check, size() - 1 would wrap around on an empty string.
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}
}  // namespace

// Rebuilds the text one code point at a time, dropping what the content type forbids. A minus is
// kept only at the start and a decimal point only once, so "1-2.3.4" becomes "12.34" for
// DecimalNumber. The limit counts code points, not bytes; zero or less means no limit.
std::string InputField::Filter(const std::string& candidate) const {
    std::string out;
    int count = 0;
    bool seenPoint = false;
    for (size_t i = 0; i < candidate.size();) {
        // A sequence cut off at the end of the string is shortened to the bytes that remain.
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(candidate[i])), candidate.size() - i);
        char c = candidate[i];
        bool keep = true;
        if (contentType != ContentType::Standard) {
            bool digit = len == 1 && c >= '0' && c <= '9';
            bool sign = len == 1 && c == '-' && out.empty();
            bool point = contentType == ContentType::DecimalNumber && len == 1 && c == '.' && !seenPoint;
            keep = digit || sign || point;
            seenPoint = seenPoint || point;
        }
        if (keep) {
            if (characterLimit > 0 && count >= characterLimit) break;
            out.append(candidate, i, len);
            ++count;
        }
        i += len;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    std::string filtered = Filter(value);
    // Input that filters back to the same text, such as a letter in a number field, raises no
    // change event.
    if (filtered == text) {
        ShowText();
        return;
    }
    text = std::move(filtered);
    ShowText();
    onValueChanged.Invoke(text);
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsUsable()) ActivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsUsable()) return;
    if (EventSystem* es = EventSystem::current())
        es->SetSelectedGameObject(gameObject());
    else
        focused_ = true;
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    else if (focused_) {
        // Focus is cleared before the event, so a listener that deactivates the field again does
        // not raise it twice.
        focused_ = false;
        onEndEdit.Invoke(text);
    }
}

void InputField::OnSelect() { focused_ = IsUsable(); }

void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text);
}

void InputField::Update() {
    ShowText();
    if (!focused_) return;
    if (!IsUsable()) {
        DeactivateInputField();
        return;
    }
    std::string edited = text;
    const std::string& typed = Input::inputString();
    for (char c : typed)
        if (c != '\n' && c != '\r' && c != '\b') edited.push_back(c);
    // Runs after the typed characters are added, so it removes the newest one.
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(edited);
    if (edited != text) SetText(edited);
    if (Input::GetKeyDown(KeyCode::Return)) {
        // A copy, so a listener that changes the text does not alter the value being submitted.
        // onEndEdit follows with whatever the text is by then.
        std::string submitted = text;
        onSubmit.Invoke(submitted);
        DeactivateInputField();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape ends editing but keeps what was typed.
        DeactivateInputField();
    }
}

}  // namespace engine
