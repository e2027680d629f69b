/*
 * Moves each status effect between three stores: buffObjects while it is live, spare_ once it has
 * ended, and retired_ when it ends during an update. AddBuff restarts a live effect, else revives
 * the spare, else builds one through BuffDefines; RemoveBuff hands it back through Retire. Visuals
 * live apart in buffShows, where MakeBuffShow adds them and ShowBuff toggles them. UpdateEntity
 * raises updating_ around its walk, and RemoveBuff reads that flag to decide where the node goes.
 */
#include "game/monsters/OstraEntity.h"

#include "game/base/OstraDebug.h"
#include "game/framework/OrvResManager.h"
#include "game/monsters/BuffObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <array>
#include <set>

namespace ostra {

namespace {
// Missing effect templates already reported (once per kind and process: the resources do not
// change while the game runs).
std::set<BuffType>& ReportedTemplates() {
    static std::set<BuffType> reported;
    return reported;
}
}  // namespace

// Defined here, like the destructor, because the header only declares BuffObject and freeing the
// owned effects needs its full type. The reserve lets four effects end in one update before
// retired_ has to grow.
OstraEntity::OstraEntity() { retired_.reserve(4); }
OstraEntity::~OstraEntity() = default;

void OstraEntity::AwakeEntity() {
    buffRoot = nullptr;
    engine::Transform* t = transform();
    for (int i = 0; t && i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (c->gameObject()->name() == "BuffRoot") {
            buffRoot = c->gameObject();
            break;
        }
    }
}

BuffObject* OstraEntity::AddBuff(BuffType type, float value) {
    if (auto it = buffObjects.find(type); it != buffObjects.end()) {
        // A live effect is only reset: value is not passed on to it.
        it->second->Reset();
        return it->second.get();
    }
    const auto& defines = BuffDefines::BuffTypeObjects();
    auto def = defines.find(type);
    if (def == defines.end()) {
        OstraDebug::Error("AddBuff: no effect is defined for buff type " + ToString(type));
        return nullptr;
    }
    BuffObject* added = nullptr;
    if (auto spare = spare_.find(type); spare != spare_.end()) {
        BuffNode node = spare_.extract(spare);
        added = node.mapped().get();
        added->Reset();
        added->SetEntity(this);
        added->Init(type, value);
        buffObjects.insert(std::move(node));
    } else {
        std::unique_ptr<BuffObject> buff = def->second(type);
        buff->SetEntity(this);
        buff->Init(type, value);
        added = buff.get();
        buffObjects.emplace(type, std::move(buff));
    }

    if (!buffShows.count(type)) MakeBuffShow(type, true);
    return added;
}

void OstraEntity::MakeBuffShow(BuffType type, bool active) {
    const std::string path = "Prefab/Buff/" + ToString(type);
    OrvResManager* res = OrvResManager::Instance();
    engine::GameObject* templ = res ? res->LoadTemplate(path) : nullptr;
    if (templ) {
        engine::Transform* parent = buffRoot ? buffRoot->transform() : transform();
        engine::GameObject* show = engine::Instantiate(templ);
        if (!show) return;
        if (!active) show->SetActive(false);
        show->transform()->SetParent(parent, false);
        buffShows.emplace(type, show);
    } else if (ReportedTemplates().insert(type).second) {
        OstraDebug::Error("AddBuff: the effect template " + path + " is missing; it runs without a visual");
    }
}

void OstraEntity::PrepareBuff(BuffType type) {
    const auto& defines = BuffDefines::BuffTypeObjects();
    auto def = defines.find(type);
    if (def == defines.end()) return;
    if (!buffObjects.count(type) && !spare_.count(type)) spare_.emplace(type, def->second(type));
    if (!buffShows.count(type)) MakeBuffShow(type, false);
}

void OstraEntity::ShowBuff(BuffType type, bool show) {
    auto it = buffShows.find(type);
    if (it == buffShows.end() || !it->second) return;
    if (it->second->activeSelf() != show) it->second->SetActive(show);
}

void OstraEntity::RemoveBuff(BuffObject* buffObject) {
    if (!buffObject) return;
    // The lookup goes by kind, not by pointer, so whichever effect of that kind is live gets
    // removed.
    auto it = buffObjects.find(buffObject->type);
    if (it == buffObjects.end()) return;
    BuffNode node = buffObjects.extract(it);
    node.mapped()->Stop();
    // The effect may be removing itself from inside its Update: keep it alive until that returns.
    if (updating_)
        retired_.push_back(std::move(node));
    else
        Retire(std::move(node));
}

void OstraEntity::Retire(BuffNode node) {
    // A second object of a kind arises when an effect ends during the update and its kind is
    // applied again before retired_ is emptied: AddBuff then finds neither a live one nor a spare
    // and builds another.
    if (spare_.count(node.key())) return;  // one spare per kind is enough; this one is freed
    spare_.insert(std::move(node));
}

void OstraEntity::UpdateEntity() {
    if (buffObjects.empty()) return;
    const float dt = engine::Time::deltaTime();
    // Walk a snapshot of the kinds: an effect that ends removes itself from the map.
    std::array<BuffType, 8> kinds{};
    size_t n = 0;
    for (const auto& [kind, buff] : buffObjects)
        if (n < kinds.size()) kinds[n++] = kind;
    updating_ = true;
    for (size_t i = 0; i < n; ++i) {
        // Looked up again because an effect updated earlier in this pass may have removed this
        // one.
        auto it = buffObjects.find(kinds[i]);
        if (it != buffObjects.end()) it->second->Update(dt);
    }
    updating_ = false;
    // The walk is over by now, so an effect that Retire frees is no longer inside its Update.
    for (BuffNode& node : retired_) Retire(std::move(node));
    retired_.clear();
}

void OstraEntity::ClearBuffs() {
    // Unlike RemoveBuff, this path does not call Stop, so it hides the visuals itself before the
    // effects move to spare_.
    for (auto& [kind, buff] : buffObjects) ShowBuff(kind, false);
    while (!buffObjects.empty()) Retire(buffObjects.extract(buffObjects.begin()));
}

}  // namespace ostra
