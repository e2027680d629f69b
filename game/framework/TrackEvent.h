#pragma once
// Typed tracking events of the in-process dispatcher: code that observes something builds one,
// fills its properties and calls Trigger(); TrackEventMng hands it to the listeners of its type.
// Listeners receive the base and check the concrete class with dynamic_cast. The concrete events
// are small records and live here with their base.

#include "game/framework/TrackEventType.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

class TrackEvent {
public:
    explicit TrackEvent(std::string type) : type_(std::move(type)) {}
    virtual ~TrackEvent() = default;

    /// The event type (one of TrackEventType).
    const std::string& Type() const { return type_; }
    /// Logs the event ("<color=yellow>TYPE: JSON</color>") and dispatches it.
    void Trigger();
    /// The event's public properties as compact JSON, its own first and then "Type".
    std::string ToJsonText() const;

protected:
    /// Adds the subclass's properties to `o`.
    virtual void WriteProperties(nlohmann::ordered_json& o) const;

private:
    std::string type_;
};

class EnterForegroundTrackEvent : public TrackEvent {
public:
    EnterForegroundTrackEvent() : TrackEvent(TrackEventType::EnterForeground) {}
};

class EnterBackgroundTrackEvent : public TrackEvent {
public:
    EnterBackgroundTrackEvent() : TrackEvent(TrackEventType::EnterBackground) {}
};

class ApplicationQuitTrackEvent : public TrackEvent {
public:
    ApplicationQuitTrackEvent() : TrackEvent(TrackEventType::ApplicationQuit) {}
};

class ScreenTrackEvent : public TrackEvent {
public:
    ScreenTrackEvent() : TrackEvent(TrackEventType::Screen) {}
    std::string Name;

protected:
    void WriteProperties(nlohmann::ordered_json& o) const override;
};

class CheckBannerTrackEvent : public TrackEvent {
public:
    CheckBannerTrackEvent() : TrackEvent(TrackEventType::CheckBanner) {}
    std::string UIName;

protected:
    void WriteProperties(nlohmann::ordered_json& o) const override;
};

class BannerAdTrackEvent : public TrackEvent {
public:
    BannerAdTrackEvent() : TrackEvent(TrackEventType::BannerAd) {}
    std::string AdUnitId;
    std::string LevelName;

protected:
    void WriteProperties(nlohmann::ordered_json& o) const override;
};

class CrossPromotionUpdateServerInfoFinishedTrackEvent : public TrackEvent {
public:
    CrossPromotionUpdateServerInfoFinishedTrackEvent()
        : TrackEvent(TrackEventType::CrossPromotionUpdateServerInfoFinished) {}
};

/// What the events about one promoted app's ad share: the app and the ad, in that order.
class CrossPromotionAdTrackEvent : public TrackEvent {
public:
    std::string AppName;
    std::string AdName;

protected:
    using TrackEvent::TrackEvent;
    void WriteProperties(nlohmann::ordered_json& o) const override;
};

class CrossPromotionMainImpressionTrackEvent : public CrossPromotionAdTrackEvent {
public:
    CrossPromotionMainImpressionTrackEvent()
        : CrossPromotionAdTrackEvent(TrackEventType::CrossPromotionMainImpression) {}
};

class CrossPromotionMainClickTrackEvent : public CrossPromotionAdTrackEvent {
public:
    CrossPromotionMainClickTrackEvent()
        : CrossPromotionAdTrackEvent(TrackEventType::CrossPromotionMainClick) {}
};

class CrossPromotionClearImpressionTrackEvent : public TrackEvent {
public:
    CrossPromotionClearImpressionTrackEvent() : TrackEvent(TrackEventType::CrossPromotionClearImpression) {}
    std::vector<std::string> AppNames;
    std::vector<std::string> AdNames;

protected:
    void WriteProperties(nlohmann::ordered_json& o) const override;
};

class CrossPromotionClearClickTrackEvent : public CrossPromotionAdTrackEvent {
public:
    CrossPromotionClearClickTrackEvent()
        : CrossPromotionAdTrackEvent(TrackEventType::CrossPromotionClearClick) {}
    int32_t AdPos = 0;

protected:
    void WriteProperties(nlohmann::ordered_json& o) const override;
};

}  // namespace ostra
