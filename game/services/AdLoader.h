#pragma once
// Loads promotion bundles (template files in the download folder) once per process and hands
// out copies. Concurrent loads of one bundle read the file once; a failed load clears its
// loading mark, so whoever waits for it ends (with nothing).

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ostra {

class AdLoader {
public:
    std::map<std::string, std::unique_ptr<engine::GameObject>> adName2GameObj;
    std::set<std::string> loadingAdNames;

    /// A fresh copy of the bundle's template, or null (missing or broken file, bad name).
    engine::Task<engine::GameObject*> LoadAd(std::string adName);
    /// How many times a bundle file was read (tests).
    int fileLoads = 0;
};

}  // namespace ostra
