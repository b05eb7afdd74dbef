// The phone's own facilities that the game calls: the two native plugins (the watchdog timer and
// the memory monitor), the app's current activity, the store's in-app review, the list of
// installed applications and the send intent.
//
// This desktop build runs on no phone: the phone in use (Phone_Current) says it is not Android,
// and every facility answers as it does off Android (no activity, nothing installed; a plugin, a
// review or an activity that is asked for all the same fails). The game asks IsAndroid before it
// uses any of them. Tests install a phone of their own (Phone_Install) to drive the Android road.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs::eng {

// The app's current activity, as the platform hands it out; null when there is none.
struct PhoneActivity {
  uint64_t id = 0;
  bool IsNull() const { return id == 0; }
  friend bool operator==(PhoneActivity, PhoneActivity) = default;
};

// The watchdog timer plugin: each call goes through a newly made plugin object.
class WatchdogPlugin {
 public:
  virtual ~WatchdogPlugin() = default;
  // "startTimer" (with the activity), "setItsOk" and "stopTimer" (without). Throws on failure.
  virtual void CallStatic(std::string_view method, const PhoneActivity* activity) = 0;
};

// The memory monitor plugin, made with the current activity.
class MemoryMonitorPlugin {
 public:
  virtual ~MemoryMonitorPlugin() = default;
  // "isMemoryLow": true while the device's memory is low. Throws on failure.
  virtual bool CallBool(std::string_view method) = 0;
};

// An operation of the phone that completes later (a review request, a review flow's launch).
struct PhoneOperation {
  bool done = false;
  std::string error;    // "" on success
  uint64_t ticket = 0;  // a review request's ticket
};

// The store's in-app review.
class StoreReview {
 public:
  virtual ~StoreReview() = default;
  virtual std::shared_ptr<const PhoneOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<const PhoneOperation> LaunchReviewFlow(uint64_t ticket) = 0;
};

// The platform's GET_META_DATA flag for the list of installed applications.
inline constexpr int kPhoneGetMetaData = 0x80;

// A send intent: the action, the type and the extras (by their platform names) it carries.
struct SendIntent {
  std::string action;
  std::string type;
  std::vector<std::pair<std::string, std::string>> extras;
  std::vector<std::string> initialIntents;  // the extra of the targets offered first
};
inline constexpr std::string_view kActionSend = "android.intent.action.SEND";
inline constexpr std::string_view kExtraTitle = "android.intent.extra.TITLE";
inline constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

class Phone {
 public:
  virtual ~Phone() = default;
  virtual bool IsAndroid() const = 0;
  virtual PhoneActivity CurrentActivity() = 0;
  virtual std::unique_ptr<WatchdogPlugin> NewWatchdog() = 0;
  virtual std::unique_ptr<MemoryMonitorPlugin> NewMemoryMonitor(PhoneActivity activity) = 0;
  virtual std::unique_ptr<StoreReview> NewReviewManager() = 0;
  // The package names of the installed applications.
  virtual std::vector<std::string> InstalledApplications(int flags) = 0;
  // Starts an activity with the intent from `from`. Throws when it cannot be started.
  virtual void StartActivity(PhoneActivity from, const SendIntent& intent) = 0;
};

// The phone in use: the one installed, else this machine's (not Android).
Phone& Phone_Current();
// Installs a phone (null: this machine's again); returns the one installed before. The caller
// keeps it alive while it is installed.
Phone* Phone_Install(Phone* phone);

// Whether the game runs on Android (the phone in use says so).
inline bool Platform_IsAndroid() { return Phone_Current().IsAndroid(); }

}  // namespace fs::eng
