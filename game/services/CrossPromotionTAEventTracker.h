#pragma once
// Maps the cross-promotion tracking events to analytics records. Its listeners are registered
// once per process, however often the service is initialised.

#include <string>

namespace ostra {

class TrackEvent;

class CrossPromotionTAEventTracker {
public:
    /// Registers the four listeners (priority Low) unless this tracker already did.
    void Register();

    void OnCrossPromotionMainImpression(TrackEvent& e);
    void OnCrossPromotionMainClick(TrackEvent& e);
    void OnCrossPromotionClearImpression(TrackEvent& e);
    void OnCrossPromotionClearClick(TrackEvent& e);

private:
    bool registered_ = false;
};

}  // namespace ostra
