/*
 * Writes the hero's stats into the text widgets below this component, rewriting them only when
 * something has changed. Awake collects the widgets once; Update compares a snapshot of the stats
 * and the language version with the last ones written, and Refresh formats the lines when either
 * differs. Stats and Lines must cover the same fields, or a change to a displayed value would go
 * unnoticed.
 */
#include "game/ui/screens/PersonalInfo.h"

#include "game/base/ValueText.h"
#include "game/data/StringManager.h"
#include "game/persist/DataMng.h"
#include "game/ui/screens/OstraLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace ostra {

namespace {

// Walks depth first and adds a child before its own descendants, so line order follows the
// hierarchy from top to bottom. The root's own text is not included.
void CollectTexts(engine::Transform* t, std::vector<engine::Ref<engine::Text>>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (auto* text = child->gameObject()->GetComponent<engine::Text>()) out.emplace_back(text);
        CollectTexts(child, out);
    }
}

}  // namespace

void PersonalInfo::Awake() {
    _infoText.clear();
    CollectTexts(transform(), _infoText);
}

// Forgets that the lines were written, so the first Update after enabling rewrites them even with
// equal stats.
void PersonalInfo::OnEnable() { filled_ = false; }

std::array<double, PersonalInfo::LineCount> PersonalInfo::Stats(const RoleData& hero) {
    return {static_cast<double>(hero.hp),         hero.bDamageRate, hero.bDurationRate,
            hero.speedRate,                      hero.bSpeedRate,  static_cast<double>(hero.bTrackCount),
            hero.bCdRate,                        hero.bScaleRate,  hero.appealRadius};
}

std::array<std::string, PersonalInfo::LineCount> PersonalInfo::Lines(
    const RoleData& hero, const std::function<std::string(int)>& format) {
    // Integers as integers, floats in their shortest form (0.5, 1.25, 3); a rate brought back
    // to zero from below reads 0, not -0.
    auto of = [](float v) { return ValueText::Of(v + 0.0f); };
    // The position here picks the text-table entry: index 0 goes into entry 1 and index 8 into
    // entry 9.
    const std::string values[LineCount] = {
        ValueText::Of(hero.hp), of(hero.bDamageRate), of(hero.bDurationRate),
        of(hero.speedRate),     of(hero.bSpeedRate),  ValueText::Of(hero.bTrackCount),
        of(hero.bCdRate),       of(hero.bScaleRate),  of(hero.appealRadius)};
    std::array<std::string, LineCount> lines;
    for (int k = 0; k < LineCount; ++k)
        lines[static_cast<size_t>(k)] = ValueText::FormatTolerant(format(k + 1), {values[k]});
    return lines;
}

void PersonalInfo::Update() {
    const RoleData& hero = DataMng::Instance()->RoleData;
    const auto stats = Stats(hero);
    if (filled_ && stats == shown_ && language_ == OstraLanguage::Version()) return;
    shown_ = stats;
    language_ = OstraLanguage::Version();
    filled_ = true;
    Refresh();
}

void PersonalInfo::Refresh() {
    StringManager* strings = StringManager::Instance();
    // Without a string table the bare placeholder is used, so each line shows just its value.
    auto format = [strings](int id) { return strings ? strings->GetStr(id) : std::string("{0}"); };
    const auto lines = Lines(DataMng::Instance()->RoleData, format);
    // Surplus widgets keep their text and surplus lines are dropped.
    const size_t n = std::min(_infoText.size(), lines.size());
    for (size_t k = 0; k < n; ++k)
        if (engine::Text* t = _infoText[k].Get()) t->text = lines[k];
}

}  // namespace ostra
