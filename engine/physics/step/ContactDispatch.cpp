#include "engine/physics/step/ContactDispatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/MemoryHints.h"

namespace engine::trigger {
namespace {

constexpr uint32_t kTriggerCalls = kCallsTriggerEnter | kCallsTriggerStay | kCallsTriggerExit;
// How many pairs ahead the reports ask for a pair's slot records, and (half as far) for the
// listeners, colliders and objects those name. Prefetching is only a hint: pointers in records of
// pairs a callback has ended may be stale, and nothing is read through them.
constexpr size_t kPairAhead = 32;
// An object's fields that contact handlers read (transform, layer, tag) lie in its first bytes.
constexpr size_t kObjectHead = 72;

// The memo of the report being made; a report made inside another (an Exit from a departure in a
// Stay) sets its own and gives the outer one back however it ends.
uint32_t* g_memo = nullptr;
struct MemoScope {
    uint32_t* outer;
    explicit MemoScope(uint32_t* memo) : outer(g_memo) { g_memo = memo; }
    ~MemoScope() { g_memo = outer; }
    MemoScope(const MemoScope&) = delete;
    MemoScope& operator=(const MemoScope&) = delete;
};

uint32_t CallBit(Kind kind) {
    return kind == Kind::Enter  ? kCallsTriggerEnter
           : kind == Kind::Stay ? kCallsTriggerStay
                                : kCallsTriggerExit;
}

// Reads which active, enabled components of the slot's object listen to contacts; none
// while the object is inactive (it is on its way out of the world).
void ReadListeners(TriggerRecords& w, uint32_t idx) {
    Hot& h = w.hot[idx];
    h.listenStale = false;
    h.listenerCount = 0;
    h.anyCalls = 0;
    if (!h.object->activeInHierarchy()) return;
    uint8_t n = 0;
    uint8_t any = 0;
    for (const auto& comp : h.object->components()) {
        const uint32_t calls = comp->GetType().callbacks & kTriggerCalls;
        if (calls == 0 || !comp->enabled()) continue;
        if (n == kListeners) {
            n = kManyListeners;
            any = kTriggerCalls;
            break;
        }
        h.listeners[n] = comp.get();
        h.listenerCalls[n] = static_cast<uint8_t>(calls);
        any |= static_cast<uint8_t>(calls);
        ++n;
    }
    h.listenerCount = n;
    h.anyCalls = any;
}

// Where to go on after `comp` in the object's component list; past the end when `comp` is
// gone (its own callback removed it).
size_t IndexAfter(const GameObject* go, const Component* comp) {
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == comp) return i + 1;
    return comps.size();
}

// Calls `call(component)` for each component of `go` that overrides the callback of `kind`
// and is to hear it, in component order, until `call` returns false (then false). While
// the slot still holds `serial` its listener list answers; once a callback changed the
// object (or took the collider out), the component list itself is walked from the
// component after the one just called, each asked `accept`.
template <class Accept, class Fn>
bool ForListeners(TriggerRecords& w, uint32_t slot, uint32_t serial, GameObject* go, Kind kind,
                  Accept&& accept, Fn&& call) {
    const uint32_t bit = CallBit(kind);
    size_t from = 0;
    if (slot != kNoSlot && slot < w.tally.size() && w.tally[slot].serial == serial) {
        if (w.hot[slot].listenStale) ReadListeners(w, slot);
        const Hot& h = w.hot[slot];
        if ((h.anyCalls & bit) == 0) return true;
        if (h.listenerCount != kManyListeners) {
            // By index, not through `h`: callbacks may add colliders, which can move the
            // records; while the slot is unchanged and not stale, so is its list.
            const int n = h.listenerCount;
            int i = 0;
            Component* last = nullptr;
            for (; i < n; ++i) {
                if ((w.hot[slot].listenerCalls[i] & bit) == 0) continue;
                last = w.hot[slot].listeners[i];
                if (!call(last)) return false;
                if (w.tally[slot].serial != serial || w.hot[slot].listenStale) break;
            }
            if (i >= n) return true;
            from = IndexAfter(go, last);
        }
    }
    for (size_t i = from; i < go->components().size(); ++i) {
        Component* comp = go->components()[i].get();
        if ((comp->GetType().callbacks & bit) == 0 || !accept(comp)) continue;
        if (!call(comp)) return false;
    }
    return true;
}

// Calls every active, enabled listening component of the `self` slot's object; false once
// a callback has ended the pair (left or destroyed either collider), after which nothing
// more is sent.
// `memo` is the side's word in the step's list (which does not move while the reports go out).
bool Send(TriggerRecords& w, const Pair& p, uint32_t self, uint32_t selfSerial, uint32_t other, Kind kind,
          uint32_t* memo) {
    GameObject* go = w.hot[self].object;
    Collider2D* otherCollider = w.hot[other].collider;
    return ForListeners(
        w, self, selfSerial, go, kind,
        [go](const Component* comp) { return comp->enabled() && go->activeInHierarchy(); },
        [&](Component* comp) {
            MemoScope scope(memo);
            if (kind == Kind::Enter)
                comp->OnTriggerEnter2D(otherCollider);
            else
                comp->OnTriggerStay2D(otherCollider);
            return w.StillPaired(p);
        });
}

// Both sides; false once a callback has ended the pair.
bool SendPair(TriggerRecords& w, const Pair& p, Kind kind, Pair& live) {
    return Send(w, p, p.a, p.serialA, p.b, kind, &live.memoA) &&
           Send(w, p, p.b, p.serialB, p.a, kind, &live.memoB);
}

// A collider that has left the world (before or during this report) hears its own
// departure: its object may be going inactive or being destroyed, so its enabled components
// hear the Exit even though the object no longer counts as active. Both objects still exist
// whenever a callback is made.
bool SendExitTo(TriggerRecords& w, const Ref<Collider2D>& selfRef, uint32_t selfSlot, uint32_t selfSerial,
                const Ref<Collider2D>& otherRef, uint32_t otherSlot, uint32_t otherSerial) {
    if (w.InWorld(selfSlot, selfSerial) && w.InWorld(otherSlot, otherSerial)) {
        // Both alive; a side nobody on which listens to Exit is done without a look at it.
        if (w.hot[selfSlot].listenStale) ReadListeners(w, selfSlot);
        if ((w.hot[selfSlot].anyCalls & kCallsTriggerExit) == 0) return true;
    }
    Collider2D* self = selfRef.Get();
    Collider2D* other = otherRef.Get();
    if (!self || !other) return false;
    GameObject* go = self->gameObject();
    MemoScope scope(nullptr);
    return ForListeners(
        w, self->inWorld() ? TriggerRecords::SlotOf(self) : kNoSlot, TriggerRecords::SerialOf(self), go,
        Kind::Exit,
        [self](const Component* comp) {
            return self->inWorld() ? comp->isActiveAndEnabled() : comp->enabled();
        },
        [&](Component* comp) {
            comp->OnTriggerExit2D(other);
            return selfRef.Get() != nullptr && otherRef.Get() != nullptr;
        });
}

// One owed Exit of `list`, to each side that has still to hear it. The side is struck off before
// its call, so that a departure inside the call (which takes over what is still owed) or an
// exception never sends it twice; the entry is read again after the call, as the list may move.
void SendOwed(TriggerRecords& w, Array<ExitReport>& list, size_t i) {
    if (list[i].owed & 1u) {
        list[i].owed &= ~1u;
        const ExitReport r = list[i];
        SendExitTo(w, r.a, r.slotA, r.serialA, r.b, r.slotB, r.serialB);
    }
    if (list[i].owed & 2u) {
        list[i].owed &= ~2u;
        const ExitReport r = list[i];
        SendExitTo(w, r.b, r.slotB, r.serialB, r.a, r.slotA, r.serialA);
    }
}

void BuildPairsByB(TriggerRecords& w) {
    w.pairsByBValid = true;
    w.pairsByBStart.assign(w.track.size() + 1, 0);
    for (const Pair& p : w.pairs) ++w.pairsByBStart[p.b + 1];
    for (size_t i = 1; i < w.pairsByBStart.size(); ++i) w.pairsByBStart[i] += w.pairsByBStart[i - 1];
    w.pairsByB.resize(w.pairs.size());
    w.bucketFill.assign(w.pairsByBStart.begin(), w.pairsByBStart.end() - 1);
    for (uint32_t i = 0; i < w.pairs.size(); ++i) w.pairsByB[w.bucketFill[w.pairs[i].b]++] = i;
}

// The step's owed Exits by slot, both sides: those of slot s are exitsBySlot[start[s], start[s+1]).
void BuildExitsBySlot(TriggerRecords& w) {
    w.exitsBySlotValid = true;
    Array<uint32_t>& start = w.exitsBySlotStart;
    start.assign(w.track.size() + 1, 0);
    for (const ExitReport& r : w.exits) {
        if (r.slotA + 1 < start.size()) ++start[r.slotA + 1];
        if (r.slotB + 1 < start.size()) ++start[r.slotB + 1];
    }
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    w.exitsBySlot.resize(start.back());
    w.bucketFill.assign(start.begin(), start.end() - 1);
    for (uint32_t i = 0; i < w.exits.size(); ++i) {
        if (w.exits[i].slotA + 1 < start.size()) w.exitsBySlot[w.bucketFill[w.exits[i].slotA]++] = i;
        if (w.exits[i].slotB + 1 < start.size()) w.exitsBySlot[w.bucketFill[w.exits[i].slotB]++] = i;
    }
}

// Moves an owed Exit that names the slot's collider from `list` to `reports`: it leaves now, and
// is to hear it (and its partner to hear of it) while it still exists.
void Claim(Array<ExitReport>& list, size_t i, uint32_t idx, uint32_t serial, Array<ExitReport>& reports) {
    ExitReport& r = list[i];
    if (r.owed == 0 || !((r.slotA == idx && r.serialA == serial) || (r.slotB == idx && r.serialB == serial)))
        return;
    const ExitReport copy = r;
    r.owed = 0;
    reports.push_back(copy);
}

// A pair's reports, worked out as they go.
void DispatchPair(TriggerRecords& w, uint32_t i) {
    const Pair p = w.pairs[i];  // a copy: the reports may mark it
    if (p.dead || !w.StillPaired(p)) return;
    const uint32_t heard = w.AnnouncedSides(i);  // in an earlier step
    w.announcedBelow = std::max<size_t>(w.announcedBelow, i + 1);
    if (heard != 3) {
        // A side hears Exit only if it heard Enter: while side a's Enter goes out, a departure
        // owes the Exit to side a alone. An exception out of a callback leaves in the pair
        // which sides the Enter reached (the next step sends it to the others); only then is
        // the list the worker threads wrote written to.
        struct Entering {
            TriggerRecords& w;
            uint32_t i;
            bool done = false;
            ~Entering() {
                if (!done && !w.pairs[i].dead)
                    w.pairs[i].announced = TriggerRecords::kEnterCut | w.enteringSides;
                w.enteringPair = SIZE_MAX;
            }
        } entering{w, i};
        w.enteringPair = i;
        w.enteringSides = heard;
        if (!(heard & 1u)) {
            w.enteringSides |= 1u;
            if (!Send(w, p, p.a, p.serialA, p.b, Kind::Enter, &w.pairs[i].memoA)) return;
        }
        w.enteringSides |= 2u;
        if (!(heard & 2u) && !Send(w, p, p.b, p.serialB, p.a, Kind::Enter, &w.pairs[i].memoB)) return;
        entering.done = true;
    }
    SendPair(w, p, Kind::Stay, w.pairs[i]);
}

// Asks for what the reports of the pair `ahead` places on will read. Slot records only; the
// pointers in them are handed to the prefetcher, never followed.
void PrefetchPair(const TriggerRecords& w, size_t i) {
    const size_t n = w.pairs.size();
    if (i + kPairAhead < n) {
        const Pair& far = w.pairs[i + kPairAhead];
        hints::Prefetch(&w.hot[far.a]);
        hints::Prefetch(&w.hot[far.b]);
    }
    if (i + kPairAhead / 2 < n) {
        const Pair& near = w.pairs[i + kPairAhead / 2];
        const Hot& ha = w.hot[near.a];
        const Hot& hb = w.hot[near.b];
        hints::Prefetch(ha.listeners[0]);
        hints::Prefetch(hb.listeners[0]);
        hints::Prefetch(ha.collider);
        hints::Prefetch(hb.collider);
        hints::Prefetch(ha.object, kObjectHead);
        hints::Prefetch(hb.object, kObjectHead);
    }
}

// Clears the "in the reports" mark however the reports end.
struct DispatchScope {
    TriggerRecords& w;
    explicit DispatchScope(TriggerRecords& w) : w(w) { w.dispatching = true; }
    ~DispatchScope() { w.dispatching = false; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// An Exit that nobody on either side listened to when the merge found it is skipped without a look
// at its slots, unless some object's listeners have changed since.
void SendStepExits(TriggerRecords& w) {
    const bool allQuiet = !w.listenersChanged && w.quietExits == w.exits.size();
    for (size_t i = 0; i < w.exits.size() && !allQuiet; ++i) {
        if (w.exits[i].quiet && !w.listenersChanged) continue;
        SendOwed(w, w.exits, i);
    }
    w.exits.clear();
    w.quietExits = 0;
    w.exitsBySlotValid = false;
}

}  // namespace

uint32_t* CurrentMemo() { return g_memo; }

// Callbacks that take a collider out only mark its pairs dead, so the list is walked in place;
// it does not grow before the next step.
void DispatchReports(TriggerRecords& w) {
    DispatchScope scope(w);
    const size_t n = w.pairs.size();
    for (size_t i = 0; i < n; ++i) {
        PrefetchPair(w, i);
        DispatchPair(w, static_cast<uint32_t>(i));
    }
    w.announcedBelow = n;  // every live pair has been reached
    SendStepExits(w);
}

void SendLeftoverExits(TriggerRecords& w) {
    if (w.exits.empty()) return;
    DispatchScope scope(w);
    SendStepExits(w);
}

// No per-slot pair count is kept (the comparison with the last step runs on several threads and
// would have to share it): the pairs are looked up.
void EndPairsOf(TriggerRecords& w, uint32_t idx, Array<ExitReport>* reports) {
    const uint32_t serial = w.tally[idx].serial;
    const size_t enclosing = reports ? reports->size() : 0;
    auto end = [&](Pair& p) {
        if (p.dead || (p.a == idx ? p.serialA : p.serialB) != serial) return;
        p.dead = 1;
        --w.livePairs;
        const auto at = static_cast<size_t>(&p - w.pairs.data());
        const uint32_t sides = at == w.enteringPair ? w.enteringSides : w.AnnouncedSides(at);
        if (reports && sides != 0) {
            reports->push_back({w.tally[p.a].ref, w.tally[p.b].ref, p.a, p.b, p.serialA, p.serialB});
            reports->back().owed = static_cast<uint8_t>(sides);
        }
    };
    if (!w.pairs.empty()) {
        // The pairs where this slot is the smaller lie side by side in the key-ordered list.
        auto it = std::lower_bound(w.pairs.begin(), w.pairs.end(), uint64_t{idx} << 32,
                                   [](const Pair& p, uint64_t key) { return p.Key() < key; });
        for (; it != w.pairs.end() && it->a == idx; ++it) end(*it);
        // The others are found through an index by the larger slot, built once per step on the
        // first departure that needs it: a bomb that clears a crowd costs one pass.
        if (!w.pairsByBValid) BuildPairsByB(w);
        if (idx + 1 < w.pairsByBStart.size())
            for (uint32_t k = w.pairsByBStart[idx]; k < w.pairsByBStart[idx + 1]; ++k)
                end(w.pairs[w.pairsByB[k]]);
    }
    if (!reports) return;
    // Exits owed but not yet sent: the step's lost pairs, and those of departures under way.
    if (!w.exits.empty()) {
        if (!w.exitsBySlotValid) BuildExitsBySlot(w);
        if (idx + 1 < w.exitsBySlotStart.size())
            for (uint32_t k = w.exitsBySlotStart[idx]; k < w.exitsBySlotStart[idx + 1]; ++k)
                Claim(w.exits, w.exitsBySlot[k], idx, serial, *reports);
    }
    if (reports == &w.leaveReports)
        for (size_t k = 0; k < enclosing; ++k) Claim(w.leaveReports, k, idx, serial, *reports);
}

void SendLeaveReports(TriggerRecords& w, size_t base) {
    // However the sends end, the stack is given back to the departure that called; what an
    // exception left owed is sent at the start of the next step.
    struct Unwind {
        TriggerRecords& w;
        size_t base;
        ~Unwind() {
            for (size_t k = base; k < w.leaveReports.size(); ++k) {
                if (w.leaveReports[k].owed == 0) continue;
                w.exits.push_back(w.leaveReports[k]);
                w.exitsBySlotValid = false;
            }
            w.leaveReports.resize(base);
        }
    } unwind{w, base};
    for (size_t i = base; i < w.leaveReports.size(); ++i) SendOwed(w, w.leaveReports, i);
}

void SendExitsOwedAbout(TriggerRecords& w, const Collider2D* c, uint32_t lastSlot) {
    const size_t base = w.leaveReports.size();
    Array<ExitReport> own;  // rare: a collider destroyed while its own side is still owed
    auto claim = [&](Array<ExitReport>& list, size_t i) {
        ExitReport& r = list[i];
        const bool isA = r.a.Get() == c, isB = r.b.Get() == c;
        if (r.owed == 0 || !(isA || isB)) return;
        ExitReport copy = r;
        r.owed = 0;
        const uint8_t ownBit = isA ? 1u : 2u;
        if (copy.owed & ownBit) own.push_back(copy);
        copy.owed &= static_cast<uint8_t>(~ownBit);
        if (copy.owed) w.leaveReports.push_back(copy);
    };
    for (size_t k = 0; k < base; ++k) claim(w.leaveReports, k);
    if (!w.exits.empty()) {
        if (!w.exitsBySlotValid) BuildExitsBySlot(w);
        if (lastSlot + 1 < w.exitsBySlotStart.size())
            for (uint32_t k = w.exitsBySlotStart[lastSlot]; k < w.exitsBySlotStart[lastSlot + 1]; ++k)
                claim(w.exits, w.exitsBySlot[k]);
    }
    // Its own side first, to the components the destruction has not reached yet.
    MemoScope scope(nullptr);
    for (const ExitReport& r : own) {
        const Ref<Collider2D>& otherRef = r.a.Get() == c ? r.b : r.a;
        GameObject* go = c->gameObject();
        for (size_t i = IndexAfter(go, c); i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            if ((comp->GetType().callbacks & kCallsTriggerExit) == 0 || !comp->enabled()) continue;
            Collider2D* other = otherRef.Get();
            if (!other || r.a.Get() == nullptr || r.b.Get() == nullptr) break;
            comp->OnTriggerExit2D(other);
        }
    }
    SendLeaveReports(w, base);
}

void ListenersChanged(TriggerRecords& w, uint32_t slot) {
    if (slot < w.hot.size()) w.hot[slot].listenStale = true;
    w.listenersChanged = true;
}

}  // namespace engine::trigger
