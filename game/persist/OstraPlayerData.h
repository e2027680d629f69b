#pragma once
// The player's settings: sound, music and vibration switches. Each setter saves at once.

#include "game/persist/Storage.h"

namespace ostra {

class OstraPlayerData : public Storage {
public:
    bool soundMute = false;
    bool musicMute = false;
    bool vibrateMute = false;

    void SetSoundMute(bool mute);
    void SetMusicMute(bool mute);
    void SetVibrateMute(bool mute);

    /// Every persisted member once, in file order: fields, then read-only properties. Serves both
    /// writing and reading (RecordJson::WriteFields, ReadFields).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("soundMute", self.soundMute);
        v("musicMute", self.musicMute);
        v("vibrateMute", self.vibrateMute);
    }

    std::string GetName() const override { return "OstraPlayerData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
