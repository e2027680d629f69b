#pragma once
// The hook for the bot's way through the menus: while no battle runs, AutoplayInput hands each
// frame to its pilot, which is to tap the hero, the stage and the result screens' buttons
// through pointer events as a player would. ScreenPilot is the one the command line sets; tests
// may set their own.

namespace engine {
class InputFeed;
}

namespace ostra {

struct BattleSight;

class FrontEndPilot {
public:
    virtual ~FrontEndPilot() = default;
    /// One frame outside a battle: feeds the taps and keys it wants.
    virtual void Steer(const BattleSight& sight, engine::InputFeed& feed) = 0;
};

}  // namespace ostra
