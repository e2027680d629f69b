#pragma once
// Stage 4 of the trigger step: the calls. Pair by pair in slot order, a new pair gets Enter and
// then Stay, a lasting pair Stay, each on both sides before the next pair; then Exit for each lost
// pair. Every callback runs on the calling thread, and any of them may change the world: the walk
// checks after each call that the pair still holds and reads a side's listeners again once its
// object changed. Also here: what a collider's departure owes (Exit to each side of each of its
// pairs that heard Enter, and of the step's lost pairs that still owe it one, while both objects
// exist).
//
// A callback that throws ends the step's reports and the exception goes to the caller of the
// step (the frame loop logs it and goes on). The world stays whole: pairs not yet reached get
// their Enter at the next step, and Exits still owed are sent at the start of the next step.

#include "engine/physics/step/TriggerRecords.h"

namespace engine::trigger {

/// The memo of the Enter or Stay report being made (Physics2D::ContactMemo), or null.
uint32_t* CurrentMemo();

/// The step's reports: Enter and Stay for `w.pairs`, then the Exits in `w.exits`.
void DispatchReports(TriggerRecords& w);
/// Sends the Exits that an exception left owed; the step calls it first.
void SendLeftoverExits(TriggerRecords& w);

/// Ends every live pair of slot `idx` (marks it dead). With `reports`, appends the Exits it owes
/// there: its announced pairs', and those of the step's lost pairs still owed to either side.
void EndPairsOf(TriggerRecords& w, uint32_t idx, Array<ExitReport>* reports);
/// Sends the Exits a departure put on `w.leaveReports` from `base` on, then drops them. Callbacks
/// may depart colliders in turn (nested calls share the stack).
void SendLeaveReports(TriggerRecords& w, size_t base);

/// `c` (out of the world, last in slot `lastSlot`) is being destroyed: the Exits still owed about
/// it are sent now, to its partners and to its own components that have not yet been told of
/// their destruction (those after it on its object).
void SendExitsOwedAbout(TriggerRecords& w, const Collider2D* c, uint32_t lastSlot);

/// The slot's object changed its components or activity: its listeners are read again.
void ListenersChanged(TriggerRecords& w, uint32_t slot);

}  // namespace engine::trigger
