#pragma once
// The hero shop: a card per hero of the hero table, the choice of the hero for the next battle
// among the owned ones, and draws for 500 coins. A draw is shown as a highlight that makes one
// pass over the drawable heroes and then runs on until it lands on the hero obtained.

#include "game/ui/framework/BaseUI.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace ostra {

class OstraRoleItem;
class TRoleInfo;

class OstraRoleShop : public BaseUI {
    OSTRA_COMPONENT(OstraRoleShop, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraRoleShop>& t);
    /// The first set-up: the cards, the buttons, the selection.
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void UpdateRoleItems();
    void ClearSelect();
    void ClearAnimTar();
    void SetSelect(int Id);
    bool CanSelectRole() const { return !bShowAnim; }
    /// Buys one draw. Ignored while a draw is shown and for a second tap in the same frame;
    /// refused (nothing taken) without 500 coins or without a hero left to draw.
    void OnClickBuyRole();
    /// Highlights card `index` of the drawable cards ("ui_open" when the position changes).
    void SetAnimTar(int index);
    engine::Task<void> OnClickClose();
    /// Closes without waiting and ends a running draw.
    void OnClickCloseUI();
    void UpdateRollAnim();
    /// The purse as it is now.
    void RefreshMoney();

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::GameObject> roleList;
    engine::Ref<engine::Button> RollRoleBtn;
    engine::Ref<engine::Text> moneyText;
    std::vector<const TRoleInfo*> _roleInfo;
    std::vector<engine::Ref<OstraRoleItem>> _roleItems;
    std::vector<engine::Ref<OstraRoleItem>> _rollRoleItems;
    int32_t _selectRoleId = 0;
    float _animTime = 0;
    static constexpr float _animSelectNextSpeed = 0.4f;
    int32_t _obtainRoleId = 0;
    static constexpr int32_t _roleRollCost = 500;
    bool bShowAnim = true;
    int32_t _lastRollIndex = -1;

private:
    /// Ends a draw: the tip, the refreshed cards, "Victory" and the highlight on the drawn hero.
    void FinishRoll();
    int lastBuyFrame_ = -1;
};

}  // namespace ostra
