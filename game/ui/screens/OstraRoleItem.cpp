/*
 * Fills one hero card and passes its taps on. The shop calls SetRoleId first and UpdateInfo
 * second; the order matters, because UpdateInfo works from the id and the table entry kept by the
 * former. A tap goes up to the parent shop, which records the choice and clears the marks of all
 * cards before this card lights its own.
 */
#include "game/ui/screens/OstraRoleItem.h"

#include "game/data/RoleTemplate.h"
#include "game/data/RoleType.h"
#include "game/data/TemplateManager.h"
#include "game/framework/AudioMng.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/RoleHelper.h"
#include "game/persist/DataMng.h"
#include "game/ui/screens/OstraLanguage.h"
#include "game/ui/screens/OstraRoleShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ostra {

void OstraRoleItem::Reflect(engine::FieldTable<OstraRoleItem>& t) {
    t.Field("charImage", &OstraRoleItem::charImage)
        .Field("selectImage", &OstraRoleItem::selectImage)
        .Field("animImage", &OstraRoleItem::animImage)
        .Field("charText", &OstraRoleItem::charText)
        .Field("nameText", &OstraRoleItem::nameText)
        .Field("starImage", &OstraRoleItem::starImage)
        .Field("lockPanel", &OstraRoleItem::lockPanel)
        .Field("roleId", &OstraRoleItem::roleId)
        .Field("selectButton", &OstraRoleItem::selectButton);
}

void OstraRoleItem::Awake() {
    if (!selectButton) return;
    // Starts from an empty list, so that one tap runs OnClickSelect once.
    selectButton->onClick.RemoveAllListeners();
    selectButton->onClick.AddListener([this] { OnClickSelect(); });
}

void OstraRoleItem::SetRoleId(int Id) {
    roleId = Id;
    TemplateManager* templates = TemplateManager::Instance();
    RoleTemplate* table = templates ? templates->GetTemp<RoleTemplate>() : nullptr;
    // Without the hero table the entry is null, and UpdateInfo then offers empty strings as
    // fallback texts.
    roleInfo = table ? table->GetTRoleInfo(Id) : nullptr;
}

void OstraRoleItem::UpdateInfo() {
    const std::string path = RoleHelper::GetRoleShowSpritePath(static_cast<RoleType>(roleId));
    if (engine::Sprite* portrait = OrvResManager::Instance()->LoadSprite(path))
        if (engine::Image* image = charImage.Get()) image->sprite = portrait;
    const RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
    const int stars = roster.GetRoleStar(roleId);
    // No stars means not owned. OnClickSelect tests this field, which starts as true, so a tap
    // before the first UpdateInfo is refused.
    bLock = stars <= 0;
    if (lockPanel) lockPanel->SetActive(bLock);
    // The text ids of the heroes follow one another: the base id plus roleId gives the entry.
    if (engine::Text* text = charText.Get())
        text->text = OstraLanguage::Text(OstraText::HeroDesc + roleId, roleInfo ? roleInfo->desc() : "");
    if (engine::Text* text = nameText.Get())
        text->text = OstraLanguage::Text(OstraText::HeroName + roleId, roleInfo ? roleInfo->name() : "");
    // With 3 stars, images 0, 1 and 2 are on and the later ones off. Each image is set either way,
    // so a reused card keeps no old stars.
    for (size_t i = 0; i < starImage.size(); ++i)
        if (engine::Image* star = starImage[i].Get())
            star->gameObject()->SetActive(static_cast<int>(i) < stars);
    // The draw highlight uses the same image, so this also puts it out on a hero who can still be
    // drawn.
    SetAnimTar(!roster.CanRoll(roleId));
}

void OstraRoleItem::OnClickSelect() {
    if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("ui_button");
    OstraRoleShop* shop = GetComponentInParent<OstraRoleShop>();
    if (!shop || bLock || !shop->CanSelectRole()) return;
    shop->ClearSelect();
    shop->SetSelect(roleId);
    ShowSelectImage(true);
}

void OstraRoleItem::ShowSelectImage(bool show) {
    if (engine::Image* image = selectImage.Get()) image->gameObject()->SetActive(show);
}

void OstraRoleItem::SetAnimTar(bool show) {
    if (engine::Image* image = animImage.Get()) image->gameObject()->SetActive(show);
}

}  // namespace ostra
