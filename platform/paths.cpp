#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "common/log.h"

namespace fs::eng {
namespace {

constexpr std::string_view kTag = "PATHS";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::filesystem::path Reject(std::string message, std::string* error) {
  Log_Error(kTag, message);
  if (error) *error = std::move(message);
  return {};
}

}  // namespace

std::filesystem::path Paths_DataDir(const std::optional<std::filesystem::path>& overrideDir,
                                    const char* xdgDataHome, const char* home, std::string* error) {
  std::filesystem::path dir;
  if (overrideDir && !overrideDir->empty())
    dir = *overrideDir;
  // A relative $XDG_DATA_HOME is not meant to be used; the home folder's default applies then.
  else if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    dir = std::filesystem::path(xdgDataHome) / "fourseat";
  else if (IsSet(home))
    dir = std::filesystem::path(home) / ".local" / "share" / "fourseat";
  else
    dir = "fourseat-data";

  // Every check takes an error code: a path that cannot even be looked at (a name too long, a
  // parent that cannot be entered) is a refusal like any other, never an exception.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::error_code statEc;
  std::filesystem::file_status st = std::filesystem::status(dir, statEc);
  if (statEc && statEc != std::errc::no_such_file_or_directory)
    return Reject("cannot use the data folder " + dir.string() + ": " + statEc.message(), error);
  if (ec && !std::filesystem::is_directory(st))
    return Reject("cannot make the data folder " + dir.string() + ": " + ec.message(), error);
  if (!std::filesystem::is_directory(st))
    return Reject("the data folder " + dir.string() + " is not a folder; give a folder instead", error);
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return Reject("the data folder " + dir.string() + " cannot be written; give a writable folder", error);
  if (error) error->clear();
  return dir;
}

std::filesystem::path Paths_DataDir(const std::optional<std::filesystem::path>& overrideDir,
                                    std::string* error) {
  return Paths_DataDir(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
}

std::filesystem::path Paths_SettingsFile(const std::filesystem::path& dataDir) {
  return dataDir / "settings.db";
}

std::filesystem::path Paths_HostedFile(const std::filesystem::path& dataDir) { return dataDir / "hosted.db"; }

}  // namespace fs::eng
