#pragma once
// Holder of the ten read-only data tables: one object of the game scene that loads them all
// when it is created and hands each out by its class. Tables and their records stay loaded,
// unchanged but for version stamps, as long as the manager lives.

#include "game/data/TemplateMap.h"

#include "engine/core/Component.h"

namespace ostra {

class TemplateManager : public engine::Component {
    OSTRA_COMPONENT(TemplateManager, engine::Component)
public:
    ~TemplateManager() override;

    /// The manager created last, or null when there is none (before the scene, after its end).
    static TemplateManager* Instance();

    /// Loads every table under "Data/", then logs how many were loaded. Runs once, when the
    /// manager is created; the tables loaded before a naming fault stay, and then the count
    /// line is not written.
    void LoadAllTempls();
    /// The loaded table of class T; null (after an error line) when it was not loaded.
    template <class T>
    T* GetTemp() const {
        return temps.Get<T>();
    }

    void Awake() override;
    void OnDestroy() override;

    /// The loaded tables by class.
    TemplateMap temps;

private:
    static TemplateManager* _instance;
};

}  // namespace ostra
