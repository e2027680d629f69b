// Names of the enumerations the data records use, as the game writes them in resource paths
// and logs. A value outside the enumeration is written as its number.

#include "game/data/AwardType.h"
#include "game/data/BuffType.h"
#include "game/data/BulletHurtType.h"
#include "game/data/BulletType.h"
#include "game/data/LanguageType.h"
#include "game/data/MonsterType.h"

#include <string_view>
#include <utility>

namespace ostra {
namespace {

// Scans the pairs in order and returns a fresh string for the first match. N is deduced from the
// array argument, so a list can grow without a size to keep in step.
template <class E, size_t N>
std::string NameOf(E value, const std::pair<E, std::string_view> (&names)[N]) {
    // Values are compared, not used as an index, because a list may have gaps: BulletType jumps
    // from 13 to 1000.
    for (const auto& [v, name] : names)
        if (v == value) return std::string(name);
    // Reached when no pair matches, so BulletType 14 gives "14". An enumerator added to its header
    // but not to its list here still compiles and also comes out as a number.
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

// These names end up in projectile template paths, so a changed spelling changes the path that is
// built: value 5 gives "Fireball".
std::string ToString(BulletType type) {
    using enum BulletType;
    // Built at compile time and shared by all calls; the views point at string literals, which
    // live as long as the program.
    static constexpr std::pair<BulletType, std::string_view> names[] = {
        {Point, "Point"},         {ForwardPoint, "ForwardPoint"},
        {Spiral, "Spiral"},       {SwordSlash, "SwordSlash"},
        {Fireball, "Fireball"},   {FrostRay, "FrostRay"},
        {Poison, "Poison"},       {ShellBlast, "ShellBlast"},
        {Arrow, "Arrow"},         {BlackShadow, "BlackShadow"},
        {FearEddy, "FearEddy"},   {FlashChain, "FlashChain"},
        {DevilFire, "DevilFire"}, {MonsterPoint, "MonsterPoint"},
    };
    return NameOf(type, names);
}

// The values start at 1, so a zero column comes out as "0".
std::string ToString(BulletHurtType type) {
    static constexpr std::pair<BulletHurtType, std::string_view> names[] = {
        {BulletHurtType::Once, "Once"},
        {BulletHurtType::Interval, "Interval"},
    };
    return NameOf(type, names);
}

// None has a name of its own, so the result for no effect is "None" and not an empty string.
std::string ToString(BuffType type) {
    static constexpr std::pair<BuffType, std::string_view> names[] = {
        {BuffType::None, "None"},
        {BuffType::Frozen, "Frozen"},
    };
    return NameOf(type, names);
}

// The count marker is listed too, so 4 gives "MonsterTypeNum", while 5 gives "5".
std::string ToString(MonsterType type) {
    using enum MonsterType;
    static constexpr std::pair<MonsterType, std::string_view> names[] = {
        {NormalMonster, "NormalMonster"},     {SplitMonster, "SplitMonster"},
        {TransferMonster, "TransferMonster"}, {Boss, "Boss"},
        {MonsterTypeNum, "MonsterTypeNum"},
    };
    return NameOf(type, names);
}

// Names keep their AT_ prefix, so value 0 gives "AT_HP". The end marker is listed as well: 20
// gives "AT_MaxNum", and 21 falls through to "21".
std::string ToString(AwardType type) {
    using enum AwardType;
    static constexpr std::pair<AwardType, std::string_view> names[] = {
        {AT_HP, "AT_HP"},
        {AT_HPMax, "AT_HPMax"},
        {AT_Attack, "AT_Attack"},
        {AT_Speed, "AT_Speed"},
        {AT_CD, "AT_CD"},
        {AT_Recover, "AT_Recover"},
        {AT_PickRate, "AT_PickRate"},
        {AT_ExpRate, "AT_ExpRate"},
        {AT_AppealRange, "AT_AppealRange"},
        {AT_BulletRange, "AT_BulletRange"},
        {AT_BulletTrackCount, "AT_BulletTrackCount"},
        {AT_BulletDuration, "AT_BulletDuration"},
        {AT_BulletSpeed, "AT_BulletSpeed"},
        {AT_BulletObtain, "AT_BulletObtain"},
        {AT_OwnBulletCD, "AT_OwnBulletCD"},
        {AT_OwnBulletRange, "AT_OwnBulletRange"},
        {AT_OwnBulletTrackCount, "AT_OwnBulletTrackCount"},
        {AT_OwnBulletDuration, "AT_OwnBulletDuration"},
        {AT_OwnBulletSpeed, "AT_OwnBulletSpeed"},
        {AT_OwnBulletAttack, "AT_OwnBulletAttack"},
        {AT_MaxNum, "AT_MaxNum"},
    };
    return NameOf(type, names);
}

// Gives the English name of the language itself, whichever language is passed in.
std::string ToString(LanguageType type) {
    static constexpr std::pair<LanguageType, std::string_view> names[] = {
        {LanguageType::Chinese, "Chinese"},
        {LanguageType::English, "English"},
    };
    return NameOf(type, names);
}

}  // namespace ostra
