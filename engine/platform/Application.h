#pragma once
// Where the game keeps its files, and what it knows of the device it runs on.

#include <functional>
#include <string>

namespace engine::Application {

/// The persistent data folder: --data-dir when given, else $XDG_DATA_HOME/ostra, else
/// ~/.local/share/ostra. Created on first use.
const std::string& persistentDataPath();
/// Overrides the data folder (the command line's --data-dir, tests).
void SetPersistentDataPath(const std::string& path);
/// Forgets an override so the default applies again.
void ResetPersistentDataPath();

/// The assets root: --assets, else $OSTRA_ASSETS, else an "assets" folder next to the
/// executable or above it, else the source tree's.
const std::string& assetsPath();
void SetAssetsPath(const std::string& path);

/// Opens an https link with the system's link handler (browser, store app), never through a
/// shell; anything but https is refused. False when refused or the handler failed.
bool OpenUrl(const std::string& url);
/// Replaces the system's handler (tests and headless runs record links instead); null restores it.
void SetOpenUrlHandler(std::function<bool(const std::string&)> handler);

}  // namespace engine::Application
