// Where the game keeps its files on this machine: the data folder, and the settings file and the
// embedded hosted database in it.
//
// The folder is the one given on the command line, else $XDG_DATA_HOME/fourseat, else
// ~/.local/share/fourseat, else (no home folder) ./fourseat-data. It is created when missing.
// No other code knows these locations.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fs::eng {

// The data folder, created when missing. An empty path when it cannot be used (an override that
// names a file, a folder that cannot be created or written): `error` (may be null) then says why,
// and a "PATHS" log line says so too.
std::filesystem::path Paths_DataDir(const std::optional<std::filesystem::path>& overrideDir,
                                    std::string* error = nullptr);

// The same choice from explicit environment values (null or empty: unset); for tests.
std::filesystem::path Paths_DataDir(const std::optional<std::filesystem::path>& overrideDir,
                                    const char* xdgDataHome, const char* home, std::string* error);

// The settings file inside the data folder: "settings.db".
std::filesystem::path Paths_SettingsFile(const std::filesystem::path& dataDir);

// The embedded hosted database inside the data folder: "hosted.db".
std::filesystem::path Paths_HostedFile(const std::filesystem::path& dataDir);

}  // namespace fs::eng
