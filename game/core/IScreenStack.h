#pragma once
// The screen stack as the session and the level run call it: open, find and close a screen by
// its name (UIName). The game's screen manager (game/ui/framework) derives from this; the
// session reaches it through Instance(). A screen is answered as its screen component.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace ostra {

class IScreenStack : public engine::Component {
    OSTRA_COMPONENT(IScreenStack, engine::Component)
public:
    /// The active screen stack of the scene, or null when there is none.
    static IScreenStack* Instance();

    /// Opens the screen `uiName` (or raises it when it is open); its screen component, or null.
    virtual engine::Component* Open(const std::string& uiName) = 0;
    /// Starts closing the screen `uiName` without waiting; nothing when it is not open.
    virtual void Close(const std::string& uiName) = 0;
    /// The open screen of that name (a closing one too), or null.
    virtual engine::Component* GetUIByName(const std::string& uiName) const = 0;

private:
    static inline engine::Ref<IScreenStack> instance_;
};

}  // namespace ostra
