#include "game/autoplay/AutoplayBrain.h"

#include "game/autoplay/BattleSight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostra {
namespace {

constexpr int kHeadings = 16;

const std::array<engine::Vector2, kHeadings>& Headings() {
    static const std::array<engine::Vector2, kHeadings> table = [] {
        std::array<engine::Vector2, kHeadings> t{};
        for (int i = 0; i < kHeadings; ++i) {
            const float a = 2.0f * engine::kPi * static_cast<float>(i) / kHeadings;
            t[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return table;
}

// Lower is liked more. What keeps the hero alive comes first when it is hurt, and healing before
// a new weapon while it is wounded; at full health a heal is worth nothing.
int Rank(AwardType type, float health) {
    const bool hurt = health < 0.4f;
    const bool wounded = health < 0.7f;
    switch (type) {
        case AwardType::AT_HP: return hurt ? 0 : (wounded ? 3 : 80);
        case AwardType::AT_Recover: return hurt ? 1 : (wounded ? 5 : 28);
        case AwardType::AT_HPMax: return hurt ? 2 : 18;
        case AwardType::AT_BulletObtain: return 4;
        case AwardType::AT_OwnBulletAttack: return 6;
        case AwardType::AT_Attack: return 8;
        case AwardType::AT_OwnBulletCD: return 10;
        case AwardType::AT_CD: return 12;
        case AwardType::AT_OwnBulletTrackCount: return 14;
        case AwardType::AT_BulletTrackCount: return 16;
        case AwardType::AT_OwnBulletRange: return 20;
        case AwardType::AT_BulletRange: return 22;
        case AwardType::AT_Speed: return 24;
        case AwardType::AT_PickRate: return 26;
        default: return 40;
    }
}

// How hard a monster at `dist` presses within `radius`: more the nearer, nothing at the edge.
float Press(float dist, float radius) {
    if (dist >= radius) return 0.0f;
    const float fall = 1.0f - dist / radius;
    return fall * fall / std::max(dist, 0.5f);
}

// Whether `gapDeg` or more lies open between the directions of the monsters within `radius`
// (true with fewer than `count` of them): the ring round the hero has not closed.
bool RingOpen(const BattleSight& sight, float radius, int count, float gapDeg) {
    std::array<float, 64> angles{};
    size_t n = 0;
    for (engine::Vector2 m : sight.monsters) {
        const engine::Vector2 off = m - sight.hero;
        if (n == angles.size() || off.sqrMagnitude() >= radius * radius) continue;
        angles[n++] = std::atan2(off.y, off.x);
    }
    if (static_cast<int>(n) < count) return true;
    std::sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(n));
    float widest = angles[0] + 2.0f * engine::kPi - angles[n - 1];
    for (size_t i = 1; i < n; ++i) widest = std::max(widest, angles[i] - angles[i - 1]);
    return widest * engine::kRad2Deg >= gapDeg;
}

}  // namespace

int AutoplayBrain::ChooseAward(std::span<const AwardType> offer, float heroHealth) {
    int best = 1;
    int bestRank = std::numeric_limits<int>::max();
    for (size_t i = 0; i < offer.size() && i < 3; ++i) {
        const int r = Rank(offer[i], heroHealth);
        if (r < bestRank) {
            bestRank = r;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

BotDecision AutoplayBrain::Think(const BattleSight& sight) {
    BotDecision d;
    if (!sight.inBattle) {
        last_ = {};
        fleeing_ = false;
        kiting_ = false;
        return d;
    }
    if (sight.awardOpen) {
        d.awardCard = ChooseAward(sight.offer, sight.heroHealth);
        return d;
    }
    if (sight.paused) return d;

    // How hard each nearby monster presses: more the nearer, nothing at the danger radius.
    const float radius = tuning_.dangerRadius + (fleeing_ ? tuning_.calmMargin : 0.0f);
    float pressure = 0.0f;
    int close = 0;
    for (engine::Vector2 m : sight.monsters) {
        const float dist = engine::Vector2::Distance(m, sight.hero);
        pressure += Press(dist, radius);
        if (dist < radius) ++close;
    }
    // A shot comes when its line passes near the standing hero soon.
    bool shotComing = false;
    for (const BattleSight::Shot& shot : sight.shots) {
        const engine::Vector2 to = sight.hero - shot.at;
        const float t = engine::Vector2::Dot(to, shot.dir);
        if (t > 0.0f && t < tuning_.shotHorizon && (to - shot.dir * t).magnitude() < tuning_.shotMiss)
            shotComing = true;
    }
    // A drop is worth walking to when no monster stands at it or on the way to it.
    auto dropClear = [&](engine::Vector2 p) {
        const engine::Vector2 way = p - sight.hero;
        const float len = way.magnitude();
        if (len >= tuning_.dropRadius || len < 1e-4f) return false;
        const engine::Vector2 dir = way / len;
        for (engine::Vector2 m : sight.monsters) {
            const engine::Vector2 off = m - sight.hero;
            const float along = std::clamp(engine::Vector2::Dot(off, dir), 0.0f, len);
            if ((off - dir * along).magnitude() < tuning_.dropClearance) return false;
        }
        return true;
    };
    uint32_t clearDrops = 0;  // bit i: drop i is worth walking to
    for (size_t i = 0; i < sight.drops.size() && i < 32; ++i)
        if (dropClear(sight.drops[i])) clearDrops |= 1u << i;
    const bool drops = clearDrops != 0;
    // A lone monster, or a few, while the hero is healthy and no shot comes: turn on the nearest,
    // as a player does with a weapon that strikes where the hero faces; a crowd or a hurt hero
    // flees. The boss is sought wherever it is: slaying it wins the stage.
    int crowd = 0;
    for (engine::Vector2 m : sight.monsters)
        if (engine::Vector2::Distance(m, sight.hero) < tuning_.crowdRadius) ++crowd;
    if ((sight.bossShown || !sight.monsters.empty()) && sight.heroHealth > tuning_.fightHealth &&
        close <= tuning_.fightCrowd && !shotComing && (!sight.endless || crowd <= tuning_.endlessFightCrowd)) {
        const engine::Vector2 off = (sight.bossShown ? sight.boss : sight.monsters.front()) - sight.hero;
        const float dist = off.magnitude();
        if ((sight.bossShown || dist < tuning_.huntRadius) && dist > tuning_.closeEnough) {
            fleeing_ = false;
            last_ = off / dist;
            d.move = last_;
            return d;
        }
    }
    // Once the ring closes the hero keeps walking, turning as little as the crowd lets it, until
    // the crowd is behind it: a hero that stops in a horde is surrounded, and one that turns to
    // and fro walks into the shots aimed at where it was.
    kiting_ = !RingOpen(sight, tuning_.crowdRadius, tuning_.ringCount, tuning_.ringGap) ||
              (kiting_ && crowd >= tuning_.ringCount);
    fleeing_ = pressure > 0.0f || shotComing;
    if (!fleeing_ && !kiting_ && !drops) {
        last_ = {};
        return d;  // nothing near: stand, as a player waits for the crowd to come to the weapons
    }

    const float dropWeight = tuning_.dropWeight / (1.0f + 2.0f * pressure);
    float bestScore = -std::numeric_limits<float>::infinity();
    engine::Vector2 best{};
    for (engine::Vector2 h : Headings()) {
        float danger = 0.0f;
        for (engine::Vector2 m : sight.monsters) {
            const engine::Vector2 off = m - sight.hero;
            const float dist = off.magnitude();
            if (dist >= tuning_.crowdRadius) continue;
            const float c = dist > 1e-4f ? engine::Vector2::Dot(h, off / dist) : 1.0f;
            // Toward a monster costs its whole weight, across it a quarter, away nothing.
            const float toward = 0.5f * (1.0f + c);
            danger += Press(dist, radius) * toward * toward;
            // The crowd beyond: only the headings that lead at it.
            if (c > 0.0f) danger += tuning_.crowdWeight * c * c / std::max(dist, 1.0f);
            // Where the walk meets the monster coming at the hero: the nearer it comes within the
            // horizon, and the sooner, the more.
            if (dist > 1e-4f) {
                const engine::Vector2 vel = off * (-tuning_.monsterSpeed / dist) - h * tuning_.heroSpeed;
                const float v2 = vel.sqrMagnitude();
                const float t = v2 > 1e-6f
                                    ? std::clamp(-engine::Vector2::Dot(off, vel) / v2, 0.0f, tuning_.meetHorizon)
                                    : 0.0f;
                const float miss = (off + vel * t).magnitude();
                if (miss < tuning_.keepAway) {
                    const float near = 1.0f - miss / tuning_.keepAway;
                    danger += tuning_.meetWeight * near * near * (1.0f - 0.5f * t / tuning_.meetHorizon);
                }
            }
        }
        // A shot against the hero walking this way: how near it comes within the horizon, in the
        // frame of the walking hero (it flies one unit a second).
        for (const BattleSight::Shot& shot : sight.shots) {
            const engine::Vector2 rel = shot.at - sight.hero;
            const engine::Vector2 vel = shot.dir - h * tuning_.heroSpeed;
            const float v2 = vel.sqrMagnitude();
            const float t =
                v2 > 1e-6f ? std::clamp(-engine::Vector2::Dot(rel, vel) / v2, 0.0f, tuning_.shotHorizon) : 0.0f;
            const float miss = (rel + vel * t).magnitude();
            if (miss >= tuning_.shotMiss) continue;
            const float near = 1.0f - miss / tuning_.shotMiss;
            danger += tuning_.shotWeight * near * near * (1.0f - 0.5f * t / tuning_.shotHorizon);
        }
        float interest = 0.0f;
        for (size_t i = 0; i < sight.drops.size() && i < 32; ++i) {
            if (!(clearDrops & (1u << i))) continue;
            const engine::Vector2 off = sight.drops[i] - sight.hero;
            const float dist = off.magnitude();
            const float c = engine::Vector2::Dot(h, off / dist);
            if (c > 0) interest += c * c / (1.0f + dist);
        }
        const float inertia = kiting_ ? tuning_.kiteInertia : tuning_.inertia;
        const float score = dropWeight * interest - danger + inertia * engine::Vector2::Dot(h, last_);
        if (score > bestScore) {
            bestScore = score;
            best = h;
        }
    }
    last_ = best;
    d.move = best;
    return d;
}

}  // namespace ostra
