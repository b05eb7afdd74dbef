// The two records the game adds to the hosted database, field by field in the order they are
// written: the device record under "deviceinfo" and the error record under "errorLog". Lengths
// are in UTF-16 units, cut where a character would not fit whole (TextUnits_Cut).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/services/hosted_database.h"

namespace fs {

inline constexpr std::string_view kDeviceInfoPath = "deviceinfo";
inline constexpr std::string_view kForceVersionUpdatePath = "forceVersionUpdate";
inline constexpr std::string_view kBadDevicePath = "badDevice";
inline constexpr std::string_view kErrorLogPath = "errorLog";

inline constexpr size_t kRecordNameUnits = 100;        // device name and model
inline constexpr size_t kRecordInstallerUnits = 250;   // installer name
inline constexpr size_t kRecordErrorUnits = 5000;      // the failure's text

// name, model, version, date, installerName, token; the texts are written as given.
HostedFields DeviceRecord_Fields(std::string_view name, std::string_view model, int version, std::string_view date,
                                 std::string_view installerName, std::string_view token);

// name, model, errMsg, version, date, token; name and model cut to 100 units, errMsg to 5000.
HostedFields ErrorRecord_Fields(std::string_view name, std::string_view model, std::string_view errMsg, int version,
                                std::string_view date, std::string_view token);

}  // namespace fs
