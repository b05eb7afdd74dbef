// A phone for the tests of the Android road: it says it is Android, hands out activity 42, and
// records every plugin call, review request, installed-applications question and send intent.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/phone.h"

namespace fs::test {

// Tests set the answer and failure fields, run the code, then read the records. The plugin objects
// handed out keep a bare pointer back to this phone, so it must outlive their use.
struct FakePhone : eng::Phone {
  struct Call {
    std::string method;
    uint64_t activity = 0;  // the activity passed (0: none)
  };
  bool android = true;
  eng::PhoneActivity activity{42};
  std::vector<Call> watchdog;          // every watchdog call, in order
  int watchdogObjects = 0;             // plugin objects made
  bool memoryLow = false;              // what "isMemoryLow" answers
  int memoryChecks = 0;
  int monitorsMade = 0;
  uint64_t monitorActivity = 0;
  bool monitorFails = false;           // making the monitor fails
  std::vector<std::string> installed;  // package names
  int installedAsked = 0;
  // Stays -1 until the first question.
  int installedFlags = -1;
  std::vector<eng::SendIntent> intents;
  uint64_t intentFrom = 0;
  bool intentFails = false;
  // The review service.
  std::string reviewError;             // "" the request succeeds
  // False leaves a request pending; a test can finish it later through reviewRequests, which
  // shares the operation with the caller.
  bool reviewAnswers = true;           // requests complete at once
  std::vector<std::shared_ptr<eng::PhoneOperation>> reviewRequests, reviewLaunches;
  std::vector<uint64_t> launchedTickets;

  eng::Phone* previous = nullptr;
  // Phones nest like a stack: each one puts back the phone it replaced, so they must end in
  // reverse order. If an outer phone ended first, the inner one would later reinstall a pointer to
  // the dead phone.
  FakePhone() { previous = eng::Phone_Install(this); }
  ~FakePhone() override { eng::Phone_Install(previous); }

  int Count(const std::string& method) const {
    int n = 0;
    for (const Call& c : watchdog) n += c.method == method;
    return n;
  }
  // With no call yet this gives an empty text, so a comparison fails cleanly instead of back()
  // being called on an empty vector, which is undefined.
  std::string Last() const { return watchdog.empty() ? std::string() : watchdog.back().method; }

  struct Watchdog : eng::WatchdogPlugin {
    FakePhone* phone;
    explicit Watchdog(FakePhone* p) : phone(p) {}
    void CallStatic(std::string_view method, const eng::PhoneActivity* a) override {
      phone->watchdog.push_back({std::string(method), a ? a->id : 0});
    }
  };
  struct Monitor : eng::MemoryMonitorPlugin {
    FakePhone* phone;
    explicit Monitor(FakePhone* p) : phone(p) {}
    bool CallBool(std::string_view method) override {
      // An unknown method throws before the count, so memoryChecks holds only "isMemoryLow"
      // questions.
      if (method != "isMemoryLow") throw std::runtime_error("no such call");
      ++phone->memoryChecks;
      return phone->memoryLow;
    }
  };
  struct Review : eng::StoreReview {
    FakePhone* phone;
    explicit Review(FakePhone* p) : phone(p) {}
    std::shared_ptr<const eng::PhoneOperation> RequestReviewFlow() override {
      auto op = std::make_shared<eng::PhoneOperation>();
      op->error = phone->reviewError;
      // The size is read before the push: the first request gets ticket 7000, the second 7001, to
      // be matched with launchedTickets.
      op->ticket = 7000 + phone->reviewRequests.size();
      op->done = phone->reviewAnswers;
      phone->reviewRequests.push_back(op);
      return op;
    }
    std::shared_ptr<const eng::PhoneOperation> LaunchReviewFlow(uint64_t ticket) override {
      phone->launchedTickets.push_back(ticket);
      auto op = std::make_shared<eng::PhoneOperation>();
      // A launch completes at once, whatever reviewAnswers says.
      op->done = true;
      phone->reviewLaunches.push_back(op);
      return op;
    }
  };

  bool IsAndroid() const override { return android; }
  eng::PhoneActivity CurrentActivity() override { return activity; }
  std::unique_ptr<eng::WatchdogPlugin> NewWatchdog() override {
    ++watchdogObjects;
    return std::make_unique<Watchdog>(this);
  }
  std::unique_ptr<eng::MemoryMonitorPlugin> NewMemoryMonitor(eng::PhoneActivity a) override {
    // The failure comes before the count, so monitorsMade does not move, and each further try
    // fails too while the field is set.
    if (monitorFails) throw std::runtime_error("the memory monitor is missing");
    ++monitorsMade;
    monitorActivity = a.id;
    return std::make_unique<Monitor>(this);
  }
  std::unique_ptr<eng::StoreReview> NewReviewManager() override { return std::make_unique<Review>(this); }
  std::vector<std::string> InstalledApplications(int flags) override {
    ++installedAsked;
    installedFlags = flags;
    return installed;
  }
  void StartActivity(eng::PhoneActivity from, const eng::SendIntent& intent) override {
    // A refused intent throws before anything is recorded, so `intents` holds only the ones that
    // were started.
    if (intentFails) throw std::runtime_error("no activity handles the intent");
    intentFrom = from.id;
    intents.push_back(intent);
  }
};

}  // namespace fs::test
