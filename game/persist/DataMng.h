#pragma once
// Holder of the game's own records for the whole process: the settings, the hero roster with
// money and progress (both read from their files when the holder is first used) and the current
// hero's battle numbers (memory only).

#include "game/persist/OstraPlayerData.h"
#include "game/persist/RoleData.h"
#include "game/persist/RoleSlotData.h"
#include "game/persist/StorageHelp.h"

#include <nlohmann/json_fwd.hpp>

#include <utility>

namespace ostra {

class DataMng {
public:
    /// The one holder, created on first use with default records that are then loaded from
    /// their files. Never null.
    static DataMng* Instance();
    /// Drops the holder so that the next Instance() builds and loads a fresh one (tests, a new
    /// data folder). Pointers and references into the old records dangle afterwards.
    static void ResetInstance();

    ostra::RoleData RoleData;
    ostra::OstraPlayerData OstraPlayerData;
    ostra::RoleSlotData RoleSlotData;

    /// Reads the roster, then the settings. The battle numbers are never loaded.
    void LoadAll();

    /// Replaces `data` by the record in its file, when there is a readable one.
    template <class T>
    void Load(T& data) {
        StorageHelp::Load(data);
    }

    /// If `o` has a member named after the record kind, replaces `data` by the record read from
    /// that member (an object, or a text holding one) and saves it. A member that cannot be read
    /// is logged and leaves `data` unchanged.
    template <class T>
    void SetData(T& data, const nlohmann::ordered_json& o) {
        T fresh;
        if (ReadMember(data.GetName(), o, fresh)) {
            data = std::move(fresh);
            data.Save();
        }
    }

    DataMng(const DataMng&) = delete;
    DataMng& operator=(const DataMng&) = delete;

private:
    DataMng();
    static bool ReadMember(const std::string& name, const nlohmann::ordered_json& o, Storage& fresh);
};

}  // namespace ostra
