// The analytics layer. Events are recorded on this machine only, in "analytics.db" in the data
// folder (the hosted database's embedded layout: one child under "events" per event, with its
// name and date), and never sent anywhere. Recording runs on a worker; nothing here blocks.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

#include "shell/services/hosted_database.h"

namespace fs {

inline constexpr std::string_view kAnalyticsLogin = "login";  // the predefined login event
inline constexpr std::string_view kAnalyticsEventsPath = "events";

class Analytics {
 public:
  explicit Analytics(std::filesystem::path dataDir);
  ~Analytics();

  // Records one event, without parameters. The file is opened at the first event; with no data
  // folder nothing is recorded.
  void LogEvent(std::string_view name);
  void DeliverResults();
  // Waits, at most `limit`, until every event logged so far is recorded (or has failed).
  bool Flush(std::chrono::milliseconds limit);
  static std::filesystem::path File(const std::filesystem::path& dataDir);

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<HostedDatabase> store_;
};

}  // namespace fs
