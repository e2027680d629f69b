/*
 * Gives storage tests a private folder on disk and lets them write and read record files directly,
 * beside the game's own saving and loading. SetUp points the application at the folder and loads
 * the settings before a test touches DataMng, and TearDown undoes this in turn. Tests that act out
 * a restart reset DataMng and ask for its instance again, which then works from the files in
 * dataDir.
 */
#pragma once
// Each test gets its own empty data folder, the shipped storage settings and a fresh DataMng.

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "game/persist/DataMng.h"
#include "game/persist/SecurityUtil.h"
#include "game/persist/StorageHelp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class PersistTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostra-persist-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X characters, so it needs
        // a string it can change.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Only the path is set; SetUp does not create this subfolder.
        dataDir = root + "/data";
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        // Drops whatever an earlier test left in memory, once the new path and settings are in
        // place.
        ostra::DataMng::ResetInstance();
    }

    void TearDown() override {
        ostra::DataMng::ResetInstance();
        engine::Config::Clear();
        engine::Application::ResetPersistentDataPath();
        std::error_code ec;
        // A test may have taken away rights on the folder, which would block its removal. With ec,
        // failures here are ignored instead of thrown.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }

    std::string FilePath(const std::string& recordName) const { return dataDir + "/" + recordName + ".dat"; }

    /// Writes `json` as a record file the way the game does, enciphered with `key`.
    void WriteRecordFile(const std::string& recordName, const std::string& json,
                         const std::string& key = ostra::StorageHelp::StorageKey()) {
        std::string crypted, error;
        ASSERT_TRUE(ostra::SecurityUtil::TryEncrypt(json, key, crypted, error)) << error;
        WriteRawFile(recordName, crypted);
    }

    void WriteRawFile(const std::string& recordName, const std::string& content) {
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on.
        ASSERT_TRUE(engine::FileSystem::WriteAllText(FilePath(recordName), content));
    }

    /// The JSON text inside a record file, "" when it cannot be read.
    std::string ReadRecordFile(const std::string& recordName) {
        std::string crypted, json, error;
        if (!engine::FileSystem::ReadAllText(FilePath(recordName), crypted)) return {};
        // This uses the storage key whatever key the file was written with.
        if (!ostra::SecurityUtil::TryDecrypt(crypted, ostra::StorageHelp::StorageKey(), json, error))
            return {};
        return json;
    }

    std::string root;
    std::string dataDir;
};
