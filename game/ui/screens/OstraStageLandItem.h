#pragma once
// A stage item of the map-style screen: the same as the list's item, but tapping it closes the
// map-style screen.

#include "game/ui/screens/OstraStageItem.h"

namespace ostra {

class OstraStageLandItem : public OstraStageItem {
    OSTRA_COMPONENT(OstraStageLandItem, OstraStageItem)
protected:
    std::string ScreenName() const override;
};

}  // namespace ostra
