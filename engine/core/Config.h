#pragma once
// Build settings (service addresses, keys, client ids, window size...). Values come from
// assets/Config/*.json; an environment variable OSTRA_<KEY> (upper case, '.' and '-' as '_')
// overrides a file, and a command-line setting (--set key=value) overrides both.

#include <string>
#include <vector>

namespace engine::Config {

/// Reads every *.json under `configFolder`. Nested objects give dotted keys ("window.width").
/// A malformed file is logged with its name and skipped. Replaces what files gave before.
void LoadFolder(const std::string& configFolder);
/// Adds the settings of one file's text (`file` names it in the error line) over what files gave
/// before; false, and nothing added, when it is not a JSON object.
bool LoadText(const std::string& text, const std::string& file);
/// A command-line override; wins over files and the environment.
void Set(const std::string& key, const std::string& value);
/// Parses "key=value"; false (and nothing set) when there is no '=' or the key is empty.
bool SetFromArgument(const std::string& keyEqualsValue);
/// Drops every value from files and overrides (tests).
void Clear();

bool Has(const std::string& key);
// The typed readers answer `fallback` when the value is not of their kind; a number out of the
// kind's range ("4294967297" for an int) is also logged as an error once.
std::string GetString(const std::string& key, const std::string& fallback = {});
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0.0f);
bool GetBool(const std::string& key, bool fallback = false);
std::vector<std::string> Keys();

}  // namespace engine::Config
