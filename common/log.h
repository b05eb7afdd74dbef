// The program-wide log. Lines are tagged ("STORE: settings file damaged, kept aside as ...").
// The program registers the sink; by default lines go to stderr. Tests register a sink to
// capture what was said.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fs {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

// Replaces the sink; an empty function restores the stderr sink. Returns the previous sink.
LogSink Log_SetSink(LogSink sink);
void Log_Write(LogLevel level, std::string_view tag, std::string_view message);

inline void Log_Info(std::string_view tag, std::string_view message) { Log_Write(LogLevel::Info, tag, message); }
inline void Log_Warning(std::string_view tag, std::string_view message) {
  Log_Write(LogLevel::Warning, tag, message);
}
inline void Log_Error(std::string_view tag, std::string_view message) { Log_Write(LogLevel::Error, tag, message); }

}  // namespace fs
