#pragma once
// The type strings of the tracking events; each constant's name is its value.

namespace ostra {

class TrackEventType {
public:
    static constexpr const char* EnterForeground = "EnterForeground";
    static constexpr const char* EnterBackground = "EnterBackground";
    static constexpr const char* ApplicationQuit = "ApplicationQuit";
    static constexpr const char* Screen = "Screen";
    static constexpr const char* CheckBanner = "CheckBanner";
    static constexpr const char* BannerAd = "BannerAd";
    static constexpr const char* CrossPromotionUpdateServerInfoFinished =
        "CrossPromotionUpdateServerInfoFinished";
    static constexpr const char* CrossPromotionMainImpression = "CrossPromotionMainImpression";
    static constexpr const char* CrossPromotionMainClick = "CrossPromotionMainClick";
    static constexpr const char* CrossPromotionClearImpression = "CrossPromotionClearImpression";
    static constexpr const char* CrossPromotionClearClick = "CrossPromotionClearClick";
};

}  // namespace ostra
