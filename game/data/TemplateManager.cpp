#include "game/data/TemplateManager.h"

#include "game/base/OstraDebug.h"

namespace ostra {

TemplateManager* TemplateManager::_instance = nullptr;

TemplateManager::~TemplateManager() {
    if (_instance == this) _instance = nullptr;
}

TemplateManager* TemplateManager::Instance() { return _instance; }

void TemplateManager::Awake() {
    temps.Clear();
    _instance = this;
    LoadAllTempls();
}

void TemplateManager::OnDestroy() {
    // A fresh scene (or test) gets a fresh manager; nobody may reach this one's tables after.
    if (_instance == this) _instance = nullptr;
}

void TemplateManager::LoadAllTempls() {
    if (!temps.LoadFolder("Data")) return;
    OstraDebug::Log("加载导表数据完成！ " + std::to_string(temps.Count()));
}

}  // namespace ostra
