/*
 * Calls the battle components' BattleUpdate once per engine frame, step by step in BattleStep
 * order. Each member remembers its step and slot, so leaving finds its entry without a search.
 * Leaving only blanks the entry, because Run may be walking that list; Compact closes the holes
 * afterwards and renumbers the slots.
 */
#include "game/core/BattleFrame.h"

#include "game/base/OstraDebug.h"
#include "game/core/BattleUpdater.h"

#include "engine/core/Component.h"

namespace ostra {

BattleFrame& BattleFrame::Current() { return engine::Engine::Current().Service<BattleFrame>(); }

void BattleFrame::Join(BattleStep step, engine::Component* owner, BattleUpdater* member) {
    if (!owner || !member) {
        OstraDebug::Error("BattleFrame: only a component can join a battle step");
        return;
    }
    Leave(member);
    auto& list = steps_[static_cast<size_t>(step)];
    member->step_ = step;
    member->slot_ = static_cast<int32_t>(list.size());
    list.push_back({owner, member});
}

void BattleFrame::Leave(BattleUpdater* member) {
    if (!member || member->slot_ < 0) return;
    auto& list = steps_[static_cast<size_t>(member->step_)];
    auto slot = static_cast<size_t>(member->slot_);
    if (slot < list.size() && list[slot].member == member) {
        list[slot] = {};
        holes_ = true;
    }
    member->slot_ = -1;
}

void BattleFrame::Run() {
    int frame = engine_.time().frameCount;
    if (frame == lastFrame_) return;
    // Marked before any member runs, so a Run called from inside a BattleUpdate returns at once.
    lastFrame_ = frame;
    for (auto& list : steps_) {
        // By index and re-reading the size: a member may make others join or leave.
        for (size_t i = 0; i < list.size(); ++i) {
            // A copy, not a reference: BattleUpdate may join a member to this list, and push_back
            // may move its storage.
            Entry e = list[i];
            if (!e.member) continue;
            engine::Component* c = e.owner.Get();
            if (!c) {  // destroyed without leaving (its OnDisable did not run)
                list[i] = {};
                holes_ = true;
                continue;
            }
            if (c->startCalled() && c->isActiveAndEnabled()) e.member->BattleUpdate();
        }
    }
    Compact();
}

size_t BattleFrame::MemberCount(BattleStep step) const {
    size_t n = 0;
    for (const Entry& e : steps_[static_cast<size_t>(step)])
        if (e.member && e.owner.Get()) ++n;
    return n;
}

void BattleFrame::Compact() {
    if (!holes_) return;
    holes_ = false;
    for (auto& list : steps_) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r].member) continue;
            if (!list[r].owner.Get()) continue;  // its object died; the member is gone with it
            // With entries A, hole, C, member C moves from slot 2 to slot 1 and the list shrinks
            // to two. w never passes r, so no unread entry is overwritten.
            list[r].member->slot_ = static_cast<int32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
}

void BattleUpdater::JoinBattleStep(BattleStep step) {
    BattleFrame::Current().Join(step, dynamic_cast<engine::Component*>(this), this);
}

void BattleUpdater::LeaveBattleStep() {
    // Both lookups may answer null: a component can be disabled when no engine is current or no
    // battle frame exists.
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        if (BattleFrame* frame = e->FindService<BattleFrame>()) frame->Leave(this);
    slot_ = -1;
}

}  // namespace ostra
