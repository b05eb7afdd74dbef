// The hosted database's server setting, in a file of its own: reading it links none of the
// database's back ends (the advertising layer only asks whether data would leave the machine).
#include <cstdlib>

#include "hosted_build_setting.h"
#include "shell/services/hosted_database.h"

namespace fs {

std::string HostedDatabase_ServerSetting(const char* environment, std::string_view buildSetting) {
  return environment ? std::string(environment) : std::string(buildSetting);
}

std::string HostedDatabase_ServerSetting() {
  return HostedDatabase_ServerSetting(std::getenv("FOURSEAT_HOSTED_DB"), FOURSEAT_HOSTED_DB_BUILT);
}

}  // namespace fs
