/*
 * Polls the coin count each frame and writes it to the label when it differs from the last number
 * shown.
 */
#include "game/ui/screens/MoneyInfoPanel.h"

#include "game/core/UIName.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIHelp.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

#include <string>

namespace ostra {

void MoneyInfoPanel::Reflect(engine::FieldTable<MoneyInfoPanel>& t) {
    t.Field("MoneyNum", &MoneyInfoPanel::MoneyNum);
}

// -1 makes the next Update write the amount again after the panel was switched off.
void MoneyInfoPanel::OnEnable() { shown_ = -1; }

void MoneyInfoPanel::Update() {
    const int money = DataMng::Instance()->RoleSlotData.moneyNum;
    if (!MoneyNum || money == shown_) return;
    shown_ = money;
    MoneyNum->text = std::to_string(money);
}

void MoneyInfoPanel::OnClickAddButton() { UIHelp::Open(UIName::OstraRoleShop); }

}  // namespace ostra
