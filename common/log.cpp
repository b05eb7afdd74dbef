/*
 * Hands each line to the registered sink, or to stderr while none is set, with one mutex guarding
 * the sink.
 */
#include "common/log.h"

#include <cstdio>
#include <mutex>

namespace fs {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

void WriteToStderr(LogLevel level, std::string_view tag, std::string_view message) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The precision arguments bound each print, since a string_view need not end in a null.
  std::fprintf(stderr, "%.*s: %s%.*s\n", int(tag.size()), tag.data(), prefix, int(message.size()),
               message.data());
}

}  // namespace

LogSink Log_SetSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  LogSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log_Write(LogLevel level, std::string_view tag, std::string_view message) {
  LogSink sink;
  {
    // The sink is copied under the lock and called after its release, so a sink that logs does not
    // deadlock.
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink)
    sink(level, tag, message);
  else
    WriteToStderr(level, tag, message);
}

}  // namespace fs
