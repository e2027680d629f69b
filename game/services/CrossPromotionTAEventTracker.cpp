/*
 * Forwards four kinds of cross-promotion event from the event manager to analytics. Register binds
 * one handler per event type to this object. Each handler then narrows the general event to its
 * own class and sends its fields as one named record through TAHelp. The listeners are built from
 * `this` and no step here removes them, so the tracker has to live as long as events can still
 * reach it.
 */
#include "game/services/CrossPromotionTAEventTracker.h"

#include "engine/core/Log.h"
#include "game/framework/TAHelp.h"
#include "game/framework/TrackEvent.h"
#include "game/framework/TrackEventMng.h"

#include <nlohmann/json.hpp>

namespace ostra {

// The guard belongs to the instance: a repeated call on one tracker adds nothing, but a second
// tracker would add its own four listeners and each event would be recorded twice.
void CrossPromotionTAEventTracker::Register() {
    if (registered_) return;
    registered_ = true;
    auto* mng = TrackEventMng::Instance();
    using P = TrackEventMng::Priority;
    mng->AddEventListener(
        TrackEventType::CrossPromotionMainImpression,
        TrackEventListener(this, &CrossPromotionTAEventTracker::OnCrossPromotionMainImpression), P::Low);
    mng->AddEventListener(TrackEventType::CrossPromotionMainClick,
                          TrackEventListener(this, &CrossPromotionTAEventTracker::OnCrossPromotionMainClick),
                          P::Low);
    mng->AddEventListener(
        TrackEventType::CrossPromotionClearImpression,
        TrackEventListener(this, &CrossPromotionTAEventTracker::OnCrossPromotionClearImpression), P::Low);
    mng->AddEventListener(TrackEventType::CrossPromotionClearClick,
                          TrackEventListener(this, &CrossPromotionTAEventTracker::OnCrossPromotionClearClick),
                          P::Low);
}

void CrossPromotionTAEventTracker::OnCrossPromotionMainImpression(TrackEvent& e) {
    // The pointer form of dynamic_cast yields null for an event of another class, so a wrongly
    // paired event is logged and dropped before its fields are read.
    auto* ev = dynamic_cast<CrossPromotionMainImpressionTrackEvent*>(&e);
    if (!ev) return engine::Log::Error("OnCrossPromotionMainImpression Error Type:" + e.Type());
    TAHelp::Track("ad_cp_main_impression", {{"app", ev->AppName}, {"ad_name", ev->AdName}});
}

void CrossPromotionTAEventTracker::OnCrossPromotionMainClick(TrackEvent& e) {
    auto* ev = dynamic_cast<CrossPromotionMainClickTrackEvent*>(&e);
    if (!ev) return engine::Log::Error("OnCrossPromotionMainClick Error Type:" + e.Type());
    TAHelp::Track("ad_cp_main_click", {{"app", ev->AppName}, {"ad_name", ev->AdName}});
}

void CrossPromotionTAEventTracker::OnCrossPromotionClearImpression(TrackEvent& e) {
    auto* ev = dynamic_cast<CrossPromotionClearImpressionTrackEvent*>(&e);
    if (!ev) return engine::Log::Error("OnCrossPromotionClearImpression Error Type:" + e.Type());
    // This event carries lists, so each list is sent as one string of JSON text: the names a and b
    // become ["a","b"].
    TAHelp::Track("ad_cp_clear_impression", {{"apps", nlohmann::json(ev->AppNames).dump()},
                                             {"ad_names", nlohmann::json(ev->AdNames).dump()}});
}

void CrossPromotionTAEventTracker::OnCrossPromotionClearClick(TrackEvent& e) {
    auto* ev = dynamic_cast<CrossPromotionClearClickTrackEvent*>(&e);
    if (!ev) return engine::Log::Error("OnCrossPromotionClearClick Error Type:" + e.Type());
    TAHelp::Track("ad_cp_clear_click",
                  {{"app", ev->AppName}, {"ad_name", ev->AdName}, {"ad_pos", ev->AdPos}});
}

}  // namespace ostra
