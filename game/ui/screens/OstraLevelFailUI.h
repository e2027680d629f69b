#pragma once
// The stage is lost: "Fail", then the same stage again or the menu.

#include "game/ui/screens/OstraLevelResultUI.h"

namespace ostra {

class OstraLevelFailUI : public OstraLevelResultUI {
    OSTRA_COMPONENT(OstraLevelFailUI, OstraLevelResultUI)
public:
    void OnClickRestart() { PlayOn(); }

protected:
    const char* ResultSound() const override { return "Fail"; }
};

}  // namespace ostra
