#pragma once
// The coin counter: the roster's money as a plain number, rewritten when it changes; its add
// button opens the hero shop.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace ostra {

class MoneyInfoPanel : public engine::Component {
    OSTRA_COMPONENT(MoneyInfoPanel, engine::Component)
public:
    static void Reflect(engine::FieldTable<MoneyInfoPanel>& t);
    void OnEnable() override;
    void Update() override;
    void OnClickAddButton();

    engine::Ref<engine::Text> MoneyNum;

private:
    long long shown_ = -1;
};

}  // namespace ostra
