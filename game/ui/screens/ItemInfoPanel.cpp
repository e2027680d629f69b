/*
 * Shows one award of an offer and grants it when its button is clicked. SetItemId looks up the
 * record, picks a weapon for ids from 1000 up, and sets the button, the icon and the text.
 * UpdateItemShow does more than write text: it also works out the AwardValue that OnClickSelect
 * later hands to the grant. The click asks the owning panel for permission first and reports back
 * to it last.
 */
#include "game/ui/screens/ItemInfoPanel.h"

#include "game/base/OstraDebug.h"
#include "game/base/ValueText.h"
#include "game/core/IAwardManager.h"
#include "game/data/AwardTemplate.h"
#include "game/data/AwardType.h"
#include "game/data/BulletTemplate.h"
#include "game/data/StringManager.h"
#include "game/data/TemplateManager.h"
#include "game/framework/AudioMng.h"
#include "game/hero/IAwardGrant.h"
#include "game/persist/DataMng.h"
#include "game/ui/screens/OstraAwardPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace ostra {

namespace {

template <class Table>
Table* TableOf() {
    // Null without a TemplateManager, so callers test the table before they use it.
    TemplateManager* templates = TemplateManager::Instance();
    return templates ? templates->GetTemp<Table>() : nullptr;
}

std::string Str(int id) {
    StringManager* strings = StringManager::Instance();
    return strings ? strings->GetStr(id) : std::string();
}

// The shown name of weapon kind `kind`; empty when it has no weapon record.
std::string WeaponName(int kind) {
    BulletTemplate* weapons = TableOf<BulletTemplate>();
    const TBulletInfo* info = weapons ? weapons->GetTBulletInfo(kind) : nullptr;
    return info ? Str(info->name()) : std::string();
}

}  // namespace

void ItemInfoPanel::Reflect(engine::FieldTable<ItemInfoPanel>& t) {
    t.Field("AwardID", &ItemInfoPanel::AwardID)
        .Field("bulletType", &ItemInfoPanel::bulletType)
        .Field("AwardValue", &ItemInfoPanel::AwardValue)
        .Field("AwardTips", &ItemInfoPanel::AwardTips)
        .Field("SelectButton", &ItemInfoPanel::SelectButton)
        .Field("AwardIcon", &ItemInfoPanel::AwardIcon);
}

void ItemInfoPanel::SetItemId(int Id) {
    AwardID = Id;
    AwardTemplate* awards = TableOf<AwardTemplate>();
    awardInfo = awards ? awards->GetAwardInfo(Id) : nullptr;
    if (!awardInfo) OstraDebug::Error("ItemInfoPanel: award " + std::to_string(Id) + " has no award record");
    // The weapon is picked before UpdateItemShow runs, since the name and the rate shown there
    // depend on bulletType.
    if (Id >= 1000 && awardInfo) bulletType = GetRandomUnlockBullet(awardInfo->allowedBullet());
    if (engine::Button* button = SelectButton.Get()) {
        // SetItemId can run again on the same panel; without this, one click would grant the award
        // once for each earlier call.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClickSelect(); });
    }
    if (engine::Image* icon = AwardIcon.Get()) {
        engine::Sprite* sprite = awardInfo ? engine::Sprite::Find("Textures/" + awardInfo->image()) : nullptr;
        icon->sprite = sprite;
        // An award without a record or a picture hides its icon.
        icon->SetEnabled(sprite != nullptr);
    }
    UpdateItemShow();
}

BulletType ItemInfoPanel::GetRandomUnlockBullet(std::span<const int32_t> ids) const {
    const RoleData& hero = DataMng::Instance()->RoleData;
    int carried[16];
    int n = 0;
    // Keeps the listed weapons that the hero carries, at most 16, and drops later ones. A kind
    // listed twice takes two places and so is drawn more often.
    for (int32_t kind : ids)
        if (n < 16 && hero.GetBullet(static_cast<BulletType>(kind))) carried[n++] = kind;
    // With nothing to draw from, the present weapon kind stays.
    if (n == 0) return bulletType;
    return static_cast<BulletType>(carried[engine::Random::Range(0, n)]);
}

void ItemInfoPanel::UpdateItemShow() {
    std::string desc;
    if (const AwardInfo* award = awardInfo) {
        const std::string format = Str(award->desc());
        if (award->type() == static_cast<int32_t>(AwardType::AT_BulletObtain)) {
            // For this award type the record's value is the weapon kind itself, used here to look
            // up its name.
            desc = ValueText::FormatTolerant(format, {WeaponName(static_cast<int>(award->value()))});
        } else if (award->id() >= 1000) {
            const int kind = static_cast<int>(bulletType);
            BulletTemplate* weapons = TableOf<BulletTemplate>();
            const bool known = weapons && weapons->GetTBulletInfo(kind);
            const std::vector<int32_t>& allowed = award->allowedBullet();
            const std::vector<int32_t>& rates = award->bulletRate();
            // The two lists run in parallel: rate i belongs to weapon i. The loop stops at the
            // shorter list, and if a kind appears twice its last rate counts.
            for (size_t i = 0; known && i < allowed.size() && i < rates.size(); ++i)
                if (allowed[i] == kind) AwardValue = static_cast<float>(rates[i]);
            desc = ValueText::FormatTolerant(format, {WeaponName(kind), ValueText::Of(AwardValue)});
            // Rate awards list percentages: 20 shows as "20" and grants 0.2.
            if (award->value() < 1) AwardValue /= 100;
        } else {
            // Other awards grant the record's value as it stands, and their text has nothing to
            // fill in.
            AwardValue = award->value();
            desc = format;
        }
    }
    if (engine::Text* tips = AwardTips.Get()) tips->text = desc;
}

void ItemInfoPanel::OnClickSelect() {
    OstraAwardPanel* panel = owner.Get();
    // A refused choice ends the click before any sound or grant. Without an owning panel there is
    // nobody to ask, and the award is granted directly.
    if (panel && !panel->TakeChoice()) return;
    // Read before the grant, which may start a new offer; FinishChoice then gets the number of the
    // offer that was clicked.
    const uint64_t offer = panel ? panel->Offer() : 0;
    if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("ui_button");
    IBulletObject* bullet = DataMng::Instance()->RoleData.GetBullet(bulletType);
    // The grant is a second interface of the award manager. A missing manager also casts to null
    // and ends in the warning.
    if (auto* grant = dynamic_cast<IAwardGrant*>(IAwardManager::Instance()))
        grant->RoleObtainAward(AwardID, AwardValue, bullet);
    else
        OstraDebug::Warning("ItemInfoPanel: the scene has no award grant; award " + std::to_string(AwardID) +
                            " is not applied");
    // The grant may have set off a level-up that offered anew: that offer keeps the screen.
    if (OstraAwardPanel* still = owner.Get()) still->FinishChoice(offer);
}

}  // namespace ostra
