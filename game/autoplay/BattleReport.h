#pragma once
// What a player would see of a battle at its end, as one JSON line: the run's summary for the
// command line (each headless battle, each autoplay battle, a replay). Equal battles give equal
// lines, byte for byte, which is what a replay is checked against.
//
// {"mode":"stage","hero":"Warrior","stage":1,"seed":7,"result":"success","battleTime":300.0,
//  "state":"Gaming","paused":false,"level":9,"kills":812,"coins":140,
//  "weapons":[{"kind":"SwordSlash","level":3}]}
// "wave" follows "stage" in endless mode; "result" is there once the battle has finished.

#include <cstdint>
#include <string>

namespace ostra {

class BattleReport {
public:
    /// Called once the battle is entered: what the line counts from.
    void Begin(bool endless, uint64_t seed);
    /// The line for the battle as it stands now.
    std::string Summary() const;

    /// The hero kind's name ("Warrior"), or its number when it names none.
    static std::string HeroName(int kind);

private:
    bool endless_ = false;
    uint64_t seed_ = 0;
    int64_t coinsAtStart_ = 0;
};

}  // namespace ostra
