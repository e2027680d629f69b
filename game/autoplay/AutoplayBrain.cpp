#include "game/autoplay/AutoplayBrain.h"

#include "game/autoplay/BattleSight.h"

#include <array>
#include <cmath>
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

// Lower is liked more. A restoring award only counts as such when the hero is hurt.
int Rank(AwardType type, bool hurt) {
    switch (type) {
        case AwardType::AT_HP: return hurt ? 0 : 40;
        case AwardType::AT_Recover: return hurt ? 1 : 14;
        case AwardType::AT_BulletObtain: return 2;
        case AwardType::AT_OwnBulletAttack: return 3;
        case AwardType::AT_Attack: return 4;
        case AwardType::AT_OwnBulletCD: return 5;
        case AwardType::AT_CD: return 6;
        case AwardType::AT_OwnBulletTrackCount: return 7;
        case AwardType::AT_BulletTrackCount: return 8;
        case AwardType::AT_HPMax: return 9;
        case AwardType::AT_OwnBulletRange: return 10;
        case AwardType::AT_BulletRange: return 11;
        case AwardType::AT_Speed: return 12;
        case AwardType::AT_PickRate: return 13;
        default: return 20;
    }
}

}  // namespace

int AutoplayBrain::ChooseAward(std::span<const AwardType> offer, float heroHealth) {
    const bool hurt = heroHealth < 0.4f;
    int best = 1;
    int bestRank = std::numeric_limits<int>::max();
    for (size_t i = 0; i < offer.size() && i < 3; ++i) {
        const int r = Rank(offer[i], hurt);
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
    for (engine::Vector2 m : sight.monsters) {
        const float dist = engine::Vector2::Distance(m, sight.hero);
        if (dist >= radius) continue;
        const float fall = 1.0f - dist / radius;
        pressure += fall * fall / std::max(dist, 0.5f);
    }
    bool drops = false;
    for (engine::Vector2 p : sight.drops)
        if (engine::Vector2::Distance(p, sight.hero) < tuning_.dropRadius) drops = true;
    // A lone monster, or a few, while the hero is healthy: turn on the nearest, as a player does
    // with a weapon that strikes where the hero faces; a crowd or a hurt hero: flee.
    int close = 0;
    for (engine::Vector2 m : sight.monsters)
        if (engine::Vector2::Distance(m, sight.hero) < radius) ++close;
    // The boss is sought wherever it is: slaying it wins the stage.
    if ((sight.bossShown || !sight.monsters.empty()) && sight.heroHealth > tuning_.fightHealth &&
        close <= tuning_.fightCrowd) {
        const engine::Vector2 off = (sight.bossShown ? sight.boss : sight.monsters.front()) - sight.hero;
        const float dist = off.magnitude();
        if ((sight.bossShown || dist < tuning_.huntRadius) && dist > tuning_.closeEnough) {
            fleeing_ = false;
            last_ = off / dist;
            d.move = last_;
            return d;
        }
    }
    fleeing_ = pressure > 0.0f;
    if (!fleeing_ && !drops) {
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
            if (dist >= radius) continue;
            const float fall = 1.0f - dist / radius;
            const float w = fall * fall / std::max(dist, 0.5f);
            // Toward a monster costs its whole weight, across it a quarter, away nothing.
            const float c = dist > 1e-4f ? engine::Vector2::Dot(h, off / dist) : 1.0f;
            const float toward = 0.5f * (1.0f + c);
            danger += w * toward * toward;
        }
        float interest = 0.0f;
        for (engine::Vector2 p : sight.drops) {
            const engine::Vector2 off = p - sight.hero;
            const float dist = off.magnitude();
            if (dist >= tuning_.dropRadius || dist < 1e-4f) continue;
            const float c = engine::Vector2::Dot(h, off / dist);
            if (c > 0) interest += c * c / (1.0f + dist);
        }
        const float score = dropWeight * interest - danger + tuning_.inertia * engine::Vector2::Dot(h, last_);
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
