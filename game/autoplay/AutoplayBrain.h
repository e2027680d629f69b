#pragma once
// The bot's battle sense, as a player steers: away from the monsters that press closest, toward
// drops where the way is clear, and a simple liking among the award cards. It decides only
// what to press; AutoplayInput presses it through the engine's input.
//
// A few monsters and a healthy hero: it walks at the nearest (at the boss once it has come), so
// that the weapons that strike ahead strike it. Otherwise steering weighs sixteen headings: each
// loses for every monster it walks toward (more the nearer the monster), for the crowd farther
// off that lies that way (so the hero makes for open ground, not the next pack), for a monster
// it would meet on the way, and for staying in the line of a shot about to hit; it gains for drops
// it walks toward (less while monsters press, none for a drop with monsters on the way to it or
// around it), and keeping last frame's heading is worth a little, so the hero does not dither
// between two equal ways. With nothing pressing it stands and lets the crowd come to the
// weapons, unless the crowd is closing round it: then it leaves through the widest gap while
// there is one, as a player kites round a horde rather than waiting in its ring.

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
        /// In the endless waves, whose monsters grow tougher than the hero's weapons, it turns on
        /// one only while no more than this many are within the crowd radius.
        int endlessFightCrowd = 3;
        /// Monsters this near weigh on the headings that lead toward them, less the farther.
        float crowdRadius = 9.0f;
        float crowdWeight = 0.5f;
        /// When at least this many are within the crowd radius and no gap between them is wider
        /// than the gap angle (degrees), the ring is closing: the hero moves off before it presses.
        int ringCount = 5;
        float ringGap = 160.0f;
        /// How much keeping the last heading counts while the hero kites round a closing crowd.
        float kiteInertia = 0.3f;
        /// A heading on which a monster coming at the hero (at `monsterSpeed` units a second) would
        /// come within `keepAway` in the next `meetHorizon` seconds costs, the nearer the more.
        float keepAway = 1.8f;
        float meetHorizon = 1.5f;
        float meetWeight = 5.0f;
        float monsterSpeed = 1.2f;
        /// A heading that lets a shot come within `shotMiss` of the hero in the next
        /// `shotHorizon` seconds costs, the nearer the more; while a shot comes at the standing
        /// hero it does not turn to fight. The hero's speed in units a second, for that foresight.
        float shotMiss = 1.0f;
        float shotHorizon = 2.0f;
        float shotWeight = 0.4f;
        float heroSpeed = 2.0f;
        /// A drop with a monster this near it, or this near the way to it, is left lying.
        float dropClearance = 1.5f;
    };

    AutoplayBrain() = default;
    explicit AutoplayBrain(Tuning tuning) : tuning_(tuning) {}

    BotDecision Think(const BattleSight& sight);

    /// The card (1-based) the bot likes best among `offer`: a new weapon, then damage, fire rate,
    /// the rest; when hurt, what keeps the hero alive first (healing, regeneration, more health);
    /// 1 when the offer is unknown.
    static int ChooseAward(std::span<const AwardType> offer, float heroHealth);

private:
    Tuning tuning_;
    engine::Vector2 last_{};
    bool fleeing_ = false;
    bool kiting_ = false;
};

}  // namespace ostra
