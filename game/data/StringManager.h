#pragma once
// Display texts by text id, in the current language, from the text table. One object of the
// game scene; it takes the table from TemplateManager on its first frame.

#include "game/data/LanguageType.h"

#include "engine/core/Component.h"

#include <string>

namespace ostra {

class OstraStringTemplate;

class StringManager : public engine::Component {
    OSTRA_COMPONENT(StringManager, engine::Component)
public:
    ~StringManager() override;

    /// The manager, from its first frame on; null before that and after it is destroyed.
    static StringManager* Instance();

    /// The text with this id in `languageType`; empty for an unknown id, an unknown language
    /// or when the text table is not loaded.
    std::string GetStr(int id) const;

    void Start() override;
    void OnDestroy() override;

    /// The text table, owned by TemplateManager; null when it is not loaded.
    OstraStringTemplate* templ = nullptr;
    /// The language texts are given in. Nothing switches it yet.
    LanguageType languageType = LanguageType::Chinese;

private:
    static StringManager* _instance;
};

}  // namespace ostra
