/*
 * Holds both the single damage number and the pool that flies them. ShowDamage takes a free
 * number, the oldest flying one or a new copy and appends it to the in-use list; Update advances
 * the listed numbers and moves finished ones to the free stack. A number's slot_ is its index in
 * that list and the pool's inFlight_ counts the non-null entries, so a change to the list must
 * keep both in step.
 */
#include "game/monsters/DamageText.h"

#include "game/core/GameManager.h"
#include "game/framework/OrvResManager.h"
#include "game/monsters/DamageNumbers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <string>

namespace ostra {

namespace {
// Fast at first, flat at the end: 0.5 gives 0.75 and 1 gives 1.
float OutQuad(float t) { return t * (2 - t); }
}  // namespace

void DamageText::Reflect(engine::FieldTable<DamageText>& t) { t.Field("ShowText", &DamageText::ShowText); }

void DamageText::Awake() {
    if (!ShowText) ShowText = gameObject()->GetComponent<engine::TextMesh>();
}

int DamageText::TierOf(int damage) const {
    // The comparison is strict. With the default thresholds 150 stops at index 1, 200 at index 2,
    // and 500 passes them all for tier 3. Below -1 it stops at index 0, raised to 1 because the
    // maps have no tier 0.
    for (size_t i = 0; i < typeArr.size(); ++i)
        if (typeArr[i] > damage) return std::max(1, static_cast<int>(i));
    return 3;
}

void DamageText::ShowValue(int damage, engine::Vector3 position) {
    const int tier = TierOf(damage);
    if (ShowText) {
        // The current alpha survives the recolouring and becomes the start of the fade.
        const float a = ShowText->color.a;
        ShowText->color = colorDic[tier];
        ShowText->color.a = a;
        ShowText->size = static_cast<float>(sizeDic[tier]);
        ShowText->text = std::to_string(damage);
        alphaFrom_ = a;
    }
    // The start is read from the transform, so the holder has to place the number before this
    // call.
    from_ = transform()->position();
    to_ = {position.x, position.y + 2.2f, position.z};
    rise_ = 0;
    fade_ = 0;
    inFlight_ = true;
}

bool DamageText::Advance(float dt, float unscaledDt) {
    if (!inFlight_) return false;
    // Clamped because the easing curve turns back down past 1.
    rise_ = std::min(SHOW_TIME, rise_ + dt);
    fade_ = std::min(SHOW_TIME, fade_ + unscaledDt);
    const float r = OutQuad(rise_ / SHOW_TIME);
    transform()->SetPosition(
        {from_.x + (to_.x - from_.x) * r, from_.y + (to_.y - from_.y) * r, from_.z + (to_.z - from_.z) * r});
    if (ShowText) ShowText->color.a = alphaFrom_ * (1 - OutQuad(fade_ / SHOW_TIME));
    // The fade alone ends the flight, so with game time slowed a number may vanish before
    // finishing its rise.
    return fade_ < SHOW_TIME;
}

void DamageText::Despawn() {
    inFlight_ = false;
    if (DamageNumbers* holder = holder_.Get()) holder->Despawn(this);
    gameObject()->SetActive(false);
    if (ShowText) ShowText->color.a = 1;
}

DamageText* DamageNumbers::Make() {
    OrvResManager* res = OrvResManager::Instance();
    engine::GameObject* templ = res ? res->LoadTemplate("UI/Damage") : nullptr;
    if (!templ) return nullptr;
    GameManager* game = GameManager::Instance();
    engine::GameObject* root = game ? game->GetWorldRoot() : nullptr;
    engine::GameObject* copy = engine::Instantiate(templ, root ? root->transform() : nullptr);
    DamageText* text = copy->GetComponent<DamageText>();
    if (!text) {
        engine::Destroy(copy);
        return nullptr;
    }
    text->holder_ = this;
    return text;
}

void DamageNumbers::Prewarm(int count) {
    while (MadeCount() < count) {
        DamageText* text = Make();
        // Without this exit a missing template would loop forever, as MadeCount would not grow.
        if (!text) return;
        text->gameObject()->SetActive(false);
        free_.push_back(text);
    }
}

void DamageNumbers::ShowDamage(int damage, engine::Vector3 position) {
    DamageText* text = nullptr;
    if (!free_.empty()) {
        text = free_.back();
        free_.pop_back();
    } else if (inFlight_ >= MaxInFlight) {
        // The cap: the oldest number in flight is taken again, starting from where it is.
        auto oldest = std::find_if(inUse_.begin(), inUse_.end(), [](DamageText* t) { return t != nullptr; });
        // No end check is needed: reaching the cap means the list has a non-null entry.
        text = *oldest;
        *oldest = nullptr;
        // Balances the increment below, since the number is appended again as the newest.
        --inFlight_;
        text->inFlight_ = false;
        if (text->ShowText) text->ShowText->color.a = 1;
    } else {
        text = Make();
        if (!text) return;
    }
    text->transform()->SetPosition(position);
    text->gameObject()->SetActive(true);
    text->slot_ = static_cast<int>(inUse_.size());
    inUse_.push_back(text);
    ++inFlight_;
    text->ShowValue(damage, position);
}

void DamageNumbers::Despawn(DamageText* text) {
    const int slot = text ? text->slot_ : -1;
    // Turns away null and numbers already free, so a second despawn cannot put one on the free
    // stack twice.
    if (slot < 0 || slot >= static_cast<int>(inUse_.size()) || inUse_[static_cast<size_t>(slot)] != text)
        return;
    // A hole keeps the other numbers' slots valid until Update closes it.
    inUse_[static_cast<size_t>(slot)] = nullptr;
    text->slot_ = -1;
    --inFlight_;
    free_.push_back(text);
}

void DamageNumbers::Update() {
    const float dt = engine::Time::deltaTime(), udt = engine::Time::unscaledDeltaTime();
    // One loop over every number in flight; the finished ones go back, the holes close, and
    // the order (oldest first) is kept.
    size_t w = 0;
    // `w` never passes `r`, so no unread entry is overwritten. With [A, null, B] and A finished, B
    // moves to slot 0 and the list shrinks to one.
    for (size_t r = 0; r < inUse_.size(); ++r) {
        DamageText* t = inUse_[r];
        if (!t) continue;
        if (t->Advance(dt, udt)) {
            t->slot_ = static_cast<int>(w);
            inUse_[w++] = t;
            continue;
        }
        t->inFlight_ = false;
        t->slot_ = -1;
        --inFlight_;
        t->gameObject()->SetActive(false);
        if (t->ShowText) t->ShowText->color.a = 1;
        free_.push_back(t);
    }
    inUse_.resize(w);
}

}  // namespace ostra
