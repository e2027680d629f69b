/*
 * Serves display texts by id, taking the Chinese or the English field of a text record. Start
 * registers the object and borrows the table from TemplateManager, so that manager must be
 * registered before Start runs; GetStr then only reads.
 */
#include "game/data/StringManager.h"

#include "game/base/OstraDebug.h"
#include "game/data/OstraStringTemplate.h"
#include "game/data/TemplateManager.h"

namespace ostra {

StringManager* StringManager::_instance = nullptr;

StringManager::~StringManager() {
    if (_instance == this) _instance = nullptr;
}

StringManager* StringManager::Instance() { return _instance; }

void StringManager::Start() {
    _instance = this;
    TemplateManager* tables = TemplateManager::Instance();
    if (!tables) {
        OstraDebug::Error("StringManager: no TemplateManager in the scene; texts will be empty");
        templ = nullptr;
        return;
    }
    templ = tables->GetTemp<OstraStringTemplate>();
}

void StringManager::OnDestroy() {
    // Only the registered object clears the pointer, so destroying an older manager leaves a newer
    // one reachable.
    if (_instance == this) _instance = nullptr;
}

std::string StringManager::GetStr(int id) const {
    if (languageType != LanguageType::Chinese && languageType != LanguageType::English) return {};
    if (!templ) return {};
    const TStrInfo* info = templ->GetTStrInfo(id);
    if (!info) return {};
    return languageType == LanguageType::English ? info->strenglish() : info->strchinese();
}

}  // namespace ostra
