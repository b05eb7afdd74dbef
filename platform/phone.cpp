#include "platform/phone.h"

#include <stdexcept>

namespace fs::eng {
namespace {

// This machine: a desktop, no phone. Nothing here is asked for on the game's roads, which test
// IsAndroid first; what is asked all the same fails plainly.
class DesktopPhone final : public Phone {
 public:
  bool IsAndroid() const override { return false; }
  PhoneActivity CurrentActivity() override { return {}; }
  std::unique_ptr<WatchdogPlugin> NewWatchdog() override { throw std::runtime_error("no watchdog plugin on this machine"); }
  std::unique_ptr<MemoryMonitorPlugin> NewMemoryMonitor(PhoneActivity) override {
    throw std::runtime_error("no memory monitor plugin on this machine");
  }
  std::unique_ptr<StoreReview> NewReviewManager() override { throw std::runtime_error("no store review on this machine"); }
  std::vector<std::string> InstalledApplications(int) override { return {}; }
  void StartActivity(PhoneActivity, const SendIntent&) override {
    throw std::runtime_error("no activity can be started on this machine");
  }
};

DesktopPhone& Desktop() {
  static DesktopPhone phone;
  return phone;
}

Phone*& Installed() {
  static Phone* phone = nullptr;
  return phone;
}

}  // namespace

Phone& Phone_Current() {
  Phone* p = Installed();
  return p ? *p : Desktop();
}

Phone* Phone_Install(Phone* phone) {
  Phone* previous = Installed();
  Installed() = phone;
  return previous;
}

}  // namespace fs::eng
