#pragma once
// The front end's display language: Chinese (the default) or English, both columns of the text
// table. The choice lives in its own record file (OstraLanguageData); the scene's text manager
// holds the language in use, so every screen that asks it for a text follows the switch.
//
// Texts the screens show have a fixed id in the text table (OstraText); the Chinese literal is
// passed along as the fallback, so a screen without a loaded table still reads as written.

#include "game/data/LanguageType.h"

#include <string>

namespace ostra {

/// Text ids of the front end in the text table.
struct OstraText {
    static constexpr int DrawWon = 1001;
    static constexpr int HeroName = 2000;  // + hero id
    static constexpr int HeroDesc = 2100;  // + hero id
    static constexpr int TimeMinutes = 3023;
    static constexpr int TimeSeconds = 3024;
    static constexpr int NoMoney = 3025;
    static constexpr int NothingToDraw = 3026;
    static constexpr int StageLocked = 3027;
    static constexpr int EndlessLocked = 3028;
    static constexpr int LanguageName = 3029;
    static constexpr int StageCaption = 3030;
    static constexpr int WaveCaption = 3031;
    static constexpr int AwardTitle = 3032;
    static constexpr int AwardHint = 3033;
};

class OstraLanguage {
public:
    /// The language in use: the text manager's, Chinese when the scene has none.
    static LanguageType Current();
    /// Uses `type` from now on and stores the choice. Texts on screen follow (OstraLocalText).
    static void Set(LanguageType type);
    /// Chinese <-> English.
    static void Toggle();
    /// Puts the stored choice into the text manager; false when the scene has none yet.
    static bool ApplyStored();
    /// Counts language changes, so a text can see cheaply that it is stale.
    static int Version() { return version_; }
    /// Text `id` in the language in use; `chinese` when the table or the entry is missing, or
    /// when the entry's column is empty.
    static std::string Text(int id, const std::string& chinese);
    /// `format` with every "{0}" and "{1}" replaced.
    static std::string Format(std::string format, const std::string& a0, const std::string& a1 = "");

private:
    static inline int version_ = 0;
};

}  // namespace ostra
