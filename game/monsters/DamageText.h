#pragma once
// One floating damage number (template "UI/Damage"): coloured and sized by tier, it rises 2.2
// units over SHOW_TIME seconds of game time and fades over SHOW_TIME real seconds, then goes
// back to its holder (DamageNumbers). The holder moves and fades every number in flight in one
// loop, so a number carries its own clock instead of a tween sequence.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <map>
#include <vector>

namespace engine {
class TextMesh;
}

namespace ostra {

class DamageNumbers;

class DamageText : public engine::Component {
    OSTRA_COMPONENT(DamageText, engine::Component)
public:
    static constexpr float SHOW_TIME = 2;

    std::map<int, engine::Color> colorDic{{1, {1, 1, 1, 1}}, {2, {1, 0.92f, 0.016f, 1}}, {3, {1, 0, 0, 1}}};
    std::map<int, int> sizeDic{{1, 4}, {2, 5}, {3, 7}};
    std::vector<int> typeArr{-1, 200, 500};
    engine::Ref<engine::TextMesh> ShowText;

    /// The size tier of `damage`: the index of the first threshold above it, 3 when none is
    /// (negative damage: tier 1).
    int TierOf(int damage) const;
    /// Shows `damage` and starts the rise toward position + (0, 2.2) and the fade, both from
    /// where the number stands now (a reused number forgets its previous move).
    void ShowValue(int damage, engine::Vector3 position);
    /// Back to the holder, hidden, alpha 1 again.
    void Despawn();
    /// One frame of the rise (scaled seconds) and the fade (real seconds); false once done.
    bool Advance(float dt, float unscaledDt);
    /// True between ShowValue and Despawn.
    bool InFlight() const { return inFlight_; }

    static void Reflect(engine::FieldTable<DamageText>& t);
    void Awake() override;

private:
    friend class DamageNumbers;
    engine::Vector3 from_{}, to_{};
    float rise_ = 0, fade_ = 0, alphaFrom_ = 1;
    bool inFlight_ = false;
    engine::Ref<DamageNumbers> holder_;
    int32_t slot_ = -1;  // place in the holder's in-flight list (-1 when free): a despawn is a store
};

}  // namespace ostra
