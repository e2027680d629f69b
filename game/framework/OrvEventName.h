#pragma once
// Names of the events that travel over the bus. The framework defines one; the game's class of the
// same name adds its own and inherits the framework's, so game code reads every name from one place.

namespace ostra {

namespace Orvane::EventManager {
/// The framework's event names.
class OrvEventName {
public:
    /// Sent by the screen stack after a screen was taken off, hidden and put away.
    static constexpr const char* FinishCloseUI = "finishCloseUI";
};
}  // namespace Orvane::EventManager

/// The game's event names, with the framework's.
class OrvEventName : public Orvane::EventManager::OrvEventName {
public:
    static constexpr const char* OnOstraGamePause = "OnOstraGamePause";
    static constexpr const char* OnOstraGameResume = "OnOstraGameResume";
    static constexpr const char* OstraOnJoyStickBeginDrag = "OstraOnJoyStickBeginDrag";
    static constexpr const char* OstraOnJoyStickDrag = "OstraOnJoyStickDrag";
    static constexpr const char* OstraOnJoyStickEndDrag = "OstraOnJoyStickEndDrag";
};

}  // namespace ostra
