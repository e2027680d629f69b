/*
 * Stores each switch before calling Save, so that the saved record holds the new value; the JSON
 * form in both directions comes from the one Fields list.
 */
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

void OstraPlayerData::WriteMembers(nlohmann::ordered_json& o) const { RecordJson::WriteFields(*this, o); }

void OstraPlayerData::ReadMembers(const nlohmann::ordered_json& o) { RecordJson::ReadFields(*this, o); }

}  // namespace ostra
