/*
 * Keeps the display language in step between the text manager, the stored record and a change
 * counter. Set updates all three, while ApplyStored reads the record back into the manager. Text
 * and Format build the strings the screens show, and the counter tells a screen when its text is
 * stale.
 */
#include "game/ui/screens/OstraLanguage.h"

#include "game/base/OstraDebug.h"
#include "game/data/StringManager.h"
#include "game/persist/OstraLanguageData.h"
#include "game/persist/StorageHelp.h"

namespace ostra {

namespace {

LanguageType FromStored(int32_t value) {
    // A hand-edited or future file may hold anything: only the two known columns are used.
    return value == static_cast<int32_t>(LanguageType::English) ? LanguageType::English
                                                                : LanguageType::Chinese;
}

}  // namespace

LanguageType OstraLanguage::Current() {
    StringManager* strings = StringManager::Instance();
    return strings ? strings->languageType : LanguageType::Chinese;
}

void OstraLanguage::Set(LanguageType type) {
    if (StringManager* strings = StringManager::Instance()) strings->languageType = type;
    OstraLanguageData stored;
    stored.languageType = static_cast<int32_t>(type);
    if (!stored.Save()) OstraDebug::Warning("OstraLanguage: the language choice could not be stored");
    // Counted whether or not the store succeeded, so texts still follow the manager's new
    // language.
    ++version_;
}

void OstraLanguage::Toggle() {
    Set(Current() == LanguageType::English ? LanguageType::Chinese : LanguageType::English);
}

bool OstraLanguage::ApplyStored() {
    StringManager* strings = StringManager::Instance();
    if (!strings) return false;
    OstraLanguageData stored;
    StorageHelp::Load(stored);
    LanguageType type = FromStored(stored.languageType);
    // The counter moves only on a real change, so applying the same language again makes no text
    // stale.
    if (strings->languageType != type) {
        strings->languageType = type;
        ++version_;
    }
    return true;
}

std::string OstraLanguage::Text(int id, const std::string& chinese) {
    StringManager* strings = StringManager::Instance();
    if (!strings) return chinese;
    std::string text = strings->GetStr(id);
    return text.empty() ? chinese : text;
}

std::string OstraLanguage::Format(std::string format, const std::string& a0, const std::string& a1) {
    for (auto [key, value] : {std::pair<const char*, const std::string*>{"{0}", &a0}, {"{1}", &a1}}) {
        // The search resumes after the inserted value, so a value that itself holds the key is not
        // replaced again and the loop ends. "{0}分{1}秒" with 2 and 5 gives "2分5秒".
        for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + value->size()))
            format.replace(at, 3, *value);
    }
    return format;
}

}  // namespace ostra
