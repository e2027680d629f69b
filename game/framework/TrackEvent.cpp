#include "game/framework/TrackEvent.h"

#include "game/framework/TrackEventMng.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace ostra {

void TrackEvent::Trigger() {
    engine::Log::Info("<color=yellow>" + type_ + ": " + ToJsonText() + "</color>");
    TrackEventMng::Instance()->DispatchEvent(*this);
}

std::string TrackEvent::ToJsonText() const {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    WriteProperties(o);
    o["Type"] = type_;
    return o.dump();
}

void TrackEvent::WriteProperties(nlohmann::ordered_json&) const {}

void ScreenTrackEvent::WriteProperties(nlohmann::ordered_json& o) const { o["Name"] = Name; }

void CheckBannerTrackEvent::WriteProperties(nlohmann::ordered_json& o) const { o["UIName"] = UIName; }

void BannerAdTrackEvent::WriteProperties(nlohmann::ordered_json& o) const {
    o["AdUnitId"] = AdUnitId;
    o["LevelName"] = LevelName;
}

void CrossPromotionAdTrackEvent::WriteProperties(nlohmann::ordered_json& o) const {
    o["AppName"] = AppName;
    o["AdName"] = AdName;
}

void CrossPromotionClearImpressionTrackEvent::WriteProperties(nlohmann::ordered_json& o) const {
    o["AppNames"] = AppNames;
    o["AdNames"] = AdNames;
}

void CrossPromotionClearClickTrackEvent::WriteProperties(nlohmann::ordered_json& o) const {
    CrossPromotionAdTrackEvent::WriteProperties(o);
    o["AdPos"] = AdPos;
}

}  // namespace ostra
