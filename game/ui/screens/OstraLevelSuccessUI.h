#pragma once
// The stage is won: "Victory", then the next stage (the progress has advanced) or the menu.

#include "game/ui/screens/OstraLevelResultUI.h"

namespace ostra {

class OstraLevelSuccessUI : public OstraLevelResultUI {
    OSTRA_COMPONENT(OstraLevelSuccessUI, OstraLevelResultUI)
public:
    void OnClickNext() { PlayOn(); }

protected:
    const char* ResultSound() const override { return "Victory"; }
};

}  // namespace ostra
