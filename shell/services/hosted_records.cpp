#include "shell/services/hosted_records.h"

#include "shell/services/text_units.h"

namespace fs {

HostedFields DeviceRecord_Fields(std::string_view name, std::string_view model, int version, std::string_view date,
                                 std::string_view installerName, std::string_view token) {
  return {{"name", std::string(name)},
          {"model", std::string(model)},
          {"version", int64_t(version)},
          {"date", std::string(date)},
          {"installerName", std::string(installerName)},
          {"token", std::string(token)}};
}

HostedFields ErrorRecord_Fields(std::string_view name, std::string_view model, std::string_view errMsg, int version,
                                std::string_view date, std::string_view token) {
  return {{"name", TextUnits_Cut(name, kRecordNameUnits)},
          {"model", TextUnits_Cut(model, kRecordNameUnits)},
          {"errMsg", TextUnits_Cut(errMsg, kRecordErrorUnits)},
          {"version", int64_t(version)},
          {"date", std::string(date)},
          {"token", std::string(token)}};
}

}  // namespace fs
