#include "game/persist/OstraPlayerData.h"

#include "game/persist/RecordJson.h"

namespace ostra {

void OstraPlayerData::SetSoundMute(bool mute) {
    soundMute = mute;
    Save();
}

void OstraPlayerData::SetMusicMute(bool mute) {
    musicMute = mute;
    Save();
}

void OstraPlayerData::SetVibrateMute(bool mute) {
    vibrateMute = mute;
    Save();
}

void OstraPlayerData::WriteMembers(nlohmann::ordered_json& o) const {
    o["soundMute"] = soundMute;
    o["musicMute"] = musicMute;
    o["vibrateMute"] = vibrateMute;
}

void OstraPlayerData::ReadMembers(const nlohmann::ordered_json& o) {
    RecordJson::Read(o, "soundMute", soundMute);
    RecordJson::Read(o, "musicMute", musicMute);
    RecordJson::Read(o, "vibrateMute", vibrateMute);
}

}  // namespace ostra
