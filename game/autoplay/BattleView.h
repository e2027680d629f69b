#pragma once
// The bot's eyes: fills a BattleSight each frame. The scene's view (SceneBattleView) reads the
// game's managers; tests give the bot a made-up world.

namespace ostra {

struct BattleSight;

class BattleView {
public:
    virtual ~BattleView() = default;
    /// Fills `out` with this frame's sight (its buffers are reused).
    virtual void Look(BattleSight& out) = 0;
};

}  // namespace ostra
