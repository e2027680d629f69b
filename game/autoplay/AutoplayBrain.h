#pragma once
// The bot's battle sense, as a player steers: away from the monsters that press closest, toward
// drops where the way is clear, and a simple liking among the award cards. It decides only
// what to press; AutoplayInput presses it through the engine's input.
//
// A few monsters and a healthy hero: it walks at the nearest (at the boss once it has come), so
// that the weapons that strike ahead strike it. Otherwise steering weighs sixteen headings: each
// loses for every monster it walks toward (more the nearer the monster) and gains for drops it
// walks toward (less while monsters press), and keeping last frame's heading is worth a little,
// so the hero does not dither between two equal ways.

#include "engine/core/Math.h"
#include "game/data/AwardType.h"

#include <span>

namespace ostra {

struct BattleSight;

struct BotDecision {
    /// The stick's heading in world axes (x right, y up), length 0 (stand) or 1.
    engine::Vector2 move{};
    /// The award card to take (1..3), 0 for none.
    int awardCard = 0;
};

class AutoplayBrain {
public:
    struct Tuning {
        /// Monsters farther than this are not feared.
        float dangerRadius = 3.0f;
        /// Once fleeing, the hero stops only when every monster is this much farther away, so
        /// it does not start and stop at the edge of the danger radius every few frames.
        float calmMargin = 1.0f;
        /// Drops farther than this are not sought.
        float dropRadius = 9.0f;
        /// How much a drop counts against the danger.
        float dropWeight = 1.5f;
        /// How much keeping the last heading counts.
        float inertia = 0.15f;
        /// The hero turns on the nearest monster (within the hunt radius, until this close) while
        /// its health is above the share and no more than the crowd press within the danger radius.
        float huntRadius = 12.0f;
        float closeEnough = 1.2f;
        float fightHealth = 0.5f;
        int fightCrowd = 2;
    };

    AutoplayBrain() = default;
    explicit AutoplayBrain(Tuning tuning) : tuning_(tuning) {}

    BotDecision Think(const BattleSight& sight);

    /// The card (1-based) the bot likes best among `offer`: a restoring award when hurt, a new
    /// weapon, then damage, fire rate, the rest; 1 when the offer is unknown.
    static int ChooseAward(std::span<const AwardType> offer, float heroHealth);

private:
    Tuning tuning_;
    engine::Vector2 last_{};
    bool fleeing_ = false;
};

}  // namespace ostra
