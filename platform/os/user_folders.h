// Per-user folders (Saved Games, application data) and per-user stored values,
// the place the system keeps its registry values on this platform.
#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// The user's Saved Games folder. Linux: $XDG_DATA_HOME, default ~/.local/share;
// $KORVANE_USER_ROOT/data when that is set (tests). False when none is known.
bool savedGamesFolder(std::string& path);
// The Saved Games folder joined with a relative path whose parts are separated
// by '\' or '/' (for example "Marlok\\Quenvale_no_Torvik\\setting.bin").
// False when the folder is unknown or a part is empty, "." or "..".
bool savedGamesPath(const char* relative, std::string& path);

// The user's application data folder. Linux: $XDG_CONFIG_HOME, default
// ~/.config; $KORVANE_USER_ROOT/config when that is set.
bool applicationDataFolder(std::string& path);

// A per-user text value, the registry's current-user values. The key is a
// path such as "Software\\Marlok\\korvane"; a leading "Software" part is
// dropped, and the value lives in the file <application data>/<key>/<name>.
// Reading fails when the value was never written.
bool readUserValue(const char* key, const char* name, std::string& value);
// Writes the value to a new file and renames it over the old one.
bool writeUserValue(const char* key, const char* name, const std::string& value);

// Replaces a per-user file whole: the bytes go to "<path>.new", which is then
// renamed over the path, so a failed write leaves the old file as it was.
// False, with nothing changed, when any step fails.
bool replaceUserFile(const std::string& path, const void* data, std::size_t size);

}  // namespace Platform
