// The seven-day gift on the real table scene: a real settings file in a temp folder, the local
// clock set by hand (never the machine's), and the gold button, the day buttons and the close
// button pressed through real pointer events.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "common/date_text.h"
#include "common/log.h"
#include "match/give_gold_daily_panel.h"
#include "match_test_support.h"
#include "platform/local_clock.h"
#include "shell/shared/prefs_keys.h"
#include "tests/support/scoped_time_zone.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

std::time_t At(const char* text) {
  std::optional<std::time_t> t = DateText_Parse(text);
  EXPECT_TRUE(t.has_value()) << text;
  return t.value_or(0);
}

// A window of stored day dates and flags, written before the table starts.
struct Window {
  std::array<std::string, 7> dates;
  std::array<int32_t, 7> taken{};
  void Store(eng::KvStore& s) const {
    for (size_t i = 0; i < 7; ++i) {
      s.SetString(keys::kGiveGoldDailyDtm[i], dates[i]);
      s.SetInt(keys::kGiveGoldDaily[i], taken[i]);
    }
  }
};
// Seven days from `day1` on, at its time of day.
Window Days7(const char* day1, std::array<int32_t, 7> taken = {}) {
  Window w{{}, taken};
  for (int k = 0; k < 7; ++k) w.dates[size_t(k)] = DateText_Format(DateText_AddDays(At(day1), k));
  return w;
}

class DailyGift : public ::testing::Test {
 protected:
  test::ScopedTimeZone utc{"UTC0"};
  std::filesystem::path folder =
      test::TempFolder(std::string("gift-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = folder / "settings.db";

  ~DailyGift() override {
    eng::LocalClock_UseMachine();
    std::filesystem::remove_all(folder);
  }

  // A table start at the hand-set moment `now`, on the test's settings file; the stake panel's
  // first count has ended.
  std::unique_ptr<Table> Start(const char* now, std::function<void(eng::KvStore&)> before = {}, bool turkish = false) {
    eng::LocalClock_Set(At(now));
    TableOptions o;
    o.storeFile = file;
    o.before = std::move(before);
    o.turkish = turkish;
    auto t = std::make_unique<Table>(o);
    t->Run(1.2f);
    return t;
  }

  static GiveGoldDailyPanel& Gift() { return *GiveGoldDailyPanel::giveGoldDailyPanel; }
  static ui::Panel& Pnl() { return *Gift().giveGoldDailyPnl; }
  static GoldManager& Gm() { return *GoldManager::goldManager; }

  static void Press(Table& t, ui::Vec2 p) {
    t.app.InjectPointer(eng::PointerPhase::Began, p);
    t.app.InjectPointer(eng::PointerPhase::Ended, p);
  }
  // The gold button, pressed with the clock at `now`; true once the panel is fully open.
  static bool Open(Table& t, const char* now = nullptr) {
    if (now) eng::LocalClock_Set(At(now));
    eng::Rect badge = GoldManager::BadgeRect();
    Press(t, {badge.x + badge.w * 0.5f, badge.y + badge.h * 0.5f});
    t.Run(0.25f);
    return Pnl().IsOpen();
  }
  static void Take(Table& t, int day) {
    t.PressOn(Pnl(), "giveGoldDailyPnlBtn" + std::to_string(day));
    t.Frame();
  }
  static void Close(Table& t) {
    t.PressOn(Pnl(), "close");
    t.Run(0.25f);
  }
  // The days whose button can be pressed.
  static std::vector<int> Takeable() {
    std::vector<int> days;
    for (int k = 1; k <= 7; ++k)
      if (Gift().giveGoldDailyPnlBtn[size_t(k - 1)]->interactable) days.push_back(k);
    return days;
  }
  static std::string Amount(int day) { return Gift().giveGoldDailyPnlCounttTxt[size_t(day - 1)]->text; }
  static std::string ButtonText(int day) { return Gift().giveGoldDailyPnlBtnTxt[size_t(day - 1)]->text; }
  static std::string PanelGold() { return Gift().giveGoldDailyPnlGoldCountTxt->text; }
  static int Flag(Table& t, int day) { return t.store().GetInt(keys::kGiveGoldDaily[size_t(day - 1)]); }
  static std::string Date(Table& t, int day) { return t.store().GetString(keys::kGiveGoldDailyDtm[size_t(day - 1)]); }

  // Runs `child` in a forked process and returns once it has called its `tell` (the child then
  // goes on until it is killed). The child exits with status 3 when `child` returns false.
  static pid_t Fork(const std::function<bool(const std::function<void()>& tell)>& child) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
      auto tell = [&] {
        char byte = 1;
        if (write(fds[1], &byte, 1) != 1) _exit(4);
      };
      if (!child(tell)) _exit(3);
      for (;;) pause();
    }
    close(fds[1]);
    char byte = 0;
    bool told = pid > 0 && read(fds[0], &byte, 1) == 1;
    close(fds[0]);
    EXPECT_TRUE(told) << "the child stopped before it got there";
    return pid;
  }
  // SIGKILL, and the child reaped.
  static void Kill(pid_t pid) {
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
  }
};

using Days = std::vector<int>;

TEST_F(DailyGift, GivenTheFirstStart_ThenItsWindowBeginsThatMomentAndDay1IsTakeableAtOnce) {
  // Even in the first second after midnight: the first start's window has no second taken off.
  auto t = Start("05.03.2026 00:00:00");
  EXPECT_EQ(Date(*t, 1), "05.03.2026 00:00:00");
  EXPECT_EQ(Date(*t, 7), "11.03.2026 00:00:00");
  ASSERT_TRUE(Open(*t));
  EXPECT_TRUE(SetPanel::openPnl);
  EXPECT_EQ(Takeable(), Days{1});
  EXPECT_EQ(PanelGold(), "1000");
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(Gift().giveGoldDailyPnlTitleTxt[size_t(k - 1)]->text, std::to_string(k) + ". DAY");
    EXPECT_EQ(Amount(k), "1000");
    EXPECT_EQ(ButtonText(k), "TAKE");
  }
  Close(*t);
  EXPECT_FALSE(Pnl().IsShown());
  EXPECT_FALSE(SetPanel::openPnl);
}

TEST_F(DailyGift, GivenDay3Taken_ThenTheBalanceGrows1000ItsAmountCountsDownAndItStaysTaken) {
  auto t = Start("05.01.2026 10:00:00");
  ASSERT_TRUE(Open(*t, "07.01.2026 15:00:00"));
  ASSERT_EQ(Takeable(), Days{3});
  Take(*t, 3);
  // Stored at once, with the day's mark; the table's gold jumps, the panel's counts up.
  EXPECT_EQ(t->Gold(), 2000);
  EXPECT_EQ(Flag(*t, 3), 1);
  EXPECT_EQ(Gm().goldTxt, "2000");
  EXPECT_EQ(ButtonText(3), "TAKEN");
  EXPECT_EQ(Takeable(), Days{});
  t->Run(1.0f);
  int amount = std::stoi(Amount(3)), shown = std::stoi(PanelGold());
  EXPECT_GT(amount, 0);
  EXPECT_LT(amount, 1000);
  EXPECT_GT(shown, 1000);
  EXPECT_LT(shown, 2000);
  t->Run(1.05f);
  EXPECT_EQ(Amount(3), "0");
  EXPECT_EQ(PanelGold(), "2000");

  // A second press on the disabled button pays nothing.
  Take(*t, 3);
  EXPECT_EQ(t->Gold(), 2000);
  Close(*t);
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Takeable(), Days{});
  EXPECT_EQ(Amount(3), "0");
  EXPECT_EQ(ButtonText(3), "TAKEN");
  t.reset();
  // The next table start, the same day.
  t = Start("07.01.2026 18:00:00");
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Takeable(), Days{});
  EXPECT_EQ(t->Gold(), 2000);
}

TEST_F(DailyGift, GivenAWindowStartedMonday10_ThenDay7IsTakeableSundayBefore10AndANewWindowStartsJustAfter) {
  auto t = Start("05.01.2026 10:00:00");  // a Monday
  ASSERT_TRUE(Open(*t));
  Take(*t, 1);
  Close(*t);
  ASSERT_TRUE(Open(*t, "11.01.2026 09:59:00"));
  EXPECT_EQ(Takeable(), Days{7});
  EXPECT_EQ(Flag(*t, 1), 1);
  EXPECT_EQ(ButtonText(1), "TAKEN");
  Close(*t);

  ASSERT_TRUE(Open(*t, "11.01.2026 10:00:05"));
  EXPECT_EQ(Date(*t, 1), "11.01.2026 10:00:04");
  EXPECT_EQ(Date(*t, 2), "12.01.2026 10:00:05");
  EXPECT_EQ(Date(*t, 7), "17.01.2026 10:00:05");
  EXPECT_EQ(Takeable(), Days{1});
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(Flag(*t, k), 0);
    EXPECT_EQ(ButtonText(k), "TAKE");
  }
  EXPECT_EQ(t->Gold(), 2000);
}

TEST_F(DailyGift, GivenANewWindowInTheFirstSecondAfterMidnight_ThenNothingIsTakeableThatDateAndDay2TheNext) {
  auto t = Start("04.03.2026 12:00:00", [](eng::KvStore& s) {
    Days7("20.02.2026 09:00:00").Store(s);
  });
  ASSERT_TRUE(Open(*t, "05.03.2026 00:00:00"));
  EXPECT_EQ(Date(*t, 1), "04.03.2026 23:59:59");
  EXPECT_EQ(Takeable(), Days{});
  Close(*t);
  ASSERT_TRUE(Open(*t, "05.03.2026 23:59:59"));
  EXPECT_EQ(Takeable(), Days{});
  Close(*t);
  ASSERT_TRUE(Open(*t, "06.03.2026 09:00:00"));
  EXPECT_EQ(Takeable(), Days{2});
  EXPECT_EQ(Date(*t, 1), "04.03.2026 23:59:59");  // the same window
}

TEST_F(DailyGift, GivenAllSevenDaysAcrossAMonthsEnd_ThenThe7000BonusIsStoredWithDay7AndShown2Point1SecondsLater) {
  auto t = Start("29.01.2026 10:00:00");
  const char* days[7] = {"29.01.2026 12:00:00", "30.01.2026 12:00:00", "31.01.2026 12:00:00", "01.02.2026 12:00:00",
                         "02.02.2026 12:00:00", "03.02.2026 12:00:00", "04.02.2026 09:00:00"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("day " + std::to_string(k));
    ASSERT_TRUE(Open(*t, days[k - 1]));
    ASSERT_EQ(Takeable(), Days{k});
    Take(*t, k);
    t->Run(2.5f);
    EXPECT_EQ(Gift().BannerScale(), 0.0f);
    Close(*t);
  }
  EXPECT_EQ(t->Gold(), 7000);
  ASSERT_TRUE(Open(*t, days[6]));
  ASSERT_EQ(Takeable(), Days{7});
  Take(*t, 7);
  // The day's 1000 and the bonus are in the file with day 7's mark at once...
  EXPECT_EQ(t->Gold(), 15000);
  EXPECT_EQ(Flag(*t, 7), 1);
  // ...and shown the way the player expects: first the day, the bonus 2.1 s later.
  EXPECT_EQ(Gm().goldTxt, "8000");
  t->Run(2.05f);
  EXPECT_EQ(PanelGold(), "8000");
  EXPECT_EQ(Gm().goldTxt, "8000");
  EXPECT_EQ(Gift().BannerScale(), 0.0f);
  t->Run(0.1f);
  EXPECT_EQ(Gm().goldTxt, "15000");
  t->Run(0.2f);
  EXPECT_FLOAT_EQ(Gift().BannerScale(), 1.0f);
  t->Run(2.0f);
  EXPECT_EQ(PanelGold(), "15000");
  EXPECT_TRUE(Gm().isAllDone());
  Close(*t);
  // The stake panel's counter counts to the whole balance too.
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(PanelGold(), "15000");
}

TEST_F(DailyGift, GivenTheSeventhDayTakenWithAnEarlierDayMissed_ThenNoBonus) {
  auto t = Start("05.01.2026 10:00:00", [](eng::KvStore& s) {
    Days7("05.01.2026 10:00:00", {1, 1, 0, 1, 1, 1, 0}).Store(s);
  });
  ASSERT_TRUE(Open(*t, "11.01.2026 08:00:00"));
  Take(*t, 7);
  t->Run(3.0f);
  EXPECT_EQ(t->Gold(), 2000);
  EXPECT_EQ(Gm().goldTxt, "2000");
  EXPECT_EQ(Gift().BannerScale(), 0.0f);
  EXPECT_FALSE(Gm().isAllDone());
}

TEST_F(DailyGift, GivenAWindowOf1To7JanuaryAndTheClockOn3December_ThenDay3IsTakeable) {
  auto t = Start("03.12.2025 08:00:00", [](eng::KvStore& s) {
    Days7("01.01.2026 10:00:00").Store(s);
  });
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Takeable(), Days{3});
  Take(*t, 3);
  EXPECT_EQ(t->Gold(), 2000);
  EXPECT_EQ(Date(*t, 1), "01.01.2026 10:00:00");
}

TEST_F(DailyGift, GivenADayDateThatCannotBeRead_ThenThatDayIsNotTakeableAndTheWindowAndItsTakenDaysStay) {
  auto t = Start("07.01.2026 12:00:00", [](eng::KvStore& s) {
    Window w = Days7("05.01.2026 10:00:00", {1, 1, 0, 0, 0, 0, 0});
    w.dates[2] = "1/7/2026 10:00:00 AM";  // day 3's date in another form
    w.Store(s);
    s.SetInt(keys::kGiveGoldDailyDtm[3], 8);  // day 4's date not a text at all
  });
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Takeable(), Days{});
  ASSERT_TRUE(Open(*t, "08.01.2026 12:00:00"));
  EXPECT_EQ(Takeable(), Days{});
  ASSERT_TRUE(Open(*t, "09.01.2026 12:00:00"));
  EXPECT_EQ(Takeable(), Days{5});
  EXPECT_EQ(Flag(*t, 1), 1);
  EXPECT_EQ(Flag(*t, 2), 1);
  EXPECT_EQ(Date(*t, 3), "1/7/2026 10:00:00 AM");
  EXPECT_EQ(ButtonText(1), "TAKEN");
}

TEST_F(DailyGift, GivenDay7sDateThatCannotBeRead_ThenANewWindowStartsAtTheOpening) {
  auto t = Start("07.01.2026 12:00:00", [](eng::KvStore& s) {
    Window w = Days7("05.01.2026 10:00:00", {1, 1, 0, 0, 0, 0, 0});
    w.dates[6] = "2026-01-11 10:00:00";
    w.Store(s);
  });
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Date(*t, 1), "07.01.2026 11:59:59");
  EXPECT_EQ(Date(*t, 7), "13.01.2026 12:00:00");
  EXPECT_EQ(Takeable(), Days{1});
  EXPECT_EQ(Flag(*t, 1), 0);
  EXPECT_EQ(Flag(*t, 2), 0);
}

TEST_F(DailyGift, GivenTurkish_ThenTheDaysAndButtonsSpeakTurkish) {
  auto t = Start("05.01.2026 10:00:00", {}, true);
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Gift().giveGoldDailyPnlTitleTxt[0]->text, "1. GÜN");
  EXPECT_EQ(Gift().giveGoldDailyPnlTitleTxt[6]->text, "7. GÜN");
  EXPECT_EQ(ButtonText(2), "AL");
  Take(*t, 1);
  EXPECT_EQ(ButtonText(1), "ALINDI");
}

TEST_F(DailyGift, GivenTrickPlay_ThenTheGoldButtonOpensTheGiftAndTheHandIsHeldWhileItIsOpen) {
  auto t = Start("05.01.2026 10:00:00");
  ASSERT_TRUE(t->StartMatch());
  ASSERT_TRUE(t->ToTrickPlay());
  ASSERT_TRUE(Open(*t));
  EXPECT_TRUE(SetPanel::openPnl);
  Take(*t, 1);
  EXPECT_EQ(t->Gold(), 2000 - t->rec.starts.back().stake);
  Close(*t);
  EXPECT_FALSE(SetPanel::openPnl);
  EXPECT_TRUE(t->PlayToDealEnd());
}

// An integer of the settings file as another program reads it, -1 when absent.
int FileInt(sqlite3* db, std::string_view key) {
  sqlite3_stmt* st = nullptr;
  int value = -1;
  if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) return -2;
  sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return value;
}

TEST_F(DailyGift, GivenTheSettingsFileLockedByAnotherProgram_ThenTheDayIsPaidAtOnceAndReachesTheFileWithItsMark) {
  LogSink previous = Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
  auto t = Start("05.01.2026 10:00:00");
  ASSERT_TRUE(t->store().WaitUntilStored(std::chrono::seconds(5)));
  ASSERT_TRUE(Open(*t));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Take(*t, 1);
  // The game goes on at once...
  EXPECT_EQ(t->Gold(), 2000);
  EXPECT_EQ(Flag(*t, 1), 1);
  EXPECT_EQ(Gm().goldTxt, "2000");
  EXPECT_EQ(Takeable(), Days{});
  t->Run(0.5f);
  // ...while the file, busy, holds neither the day's gold nor its mark.
  EXPECT_FALSE(t->store().AllStored());
  EXPECT_EQ(FileInt(other, keys::kGoldCount), 1000);
  EXPECT_EQ(FileInt(other, keys::kGiveGoldDaily[0]), 0);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // Free again: both arrive together.
  EXPECT_TRUE(t->store().WaitUntilStored(std::chrono::seconds(5)));
  EXPECT_EQ(FileInt(other, keys::kGoldCount), 2000);
  EXPECT_EQ(FileInt(other, keys::kGiveGoldDaily[0]), 1);
  sqlite3_close(other);
  Log_SetSink(previous);
}

// A kill during the 2.1 s wait before the bonus is shown: the bonus is already in the file.
TEST_F(DailyGift, GivenThePlayerKilledRightAfterTakingTheSeventhDay_ThenTheBonusIsKeptAndNothingIsPaidTwice) {
  // The window's first six days taken.
  {
    auto t = Start("05.01.2026 10:00:00", [](eng::KvStore& s) {
      Days7("05.01.2026 10:00:00", {1, 1, 1, 1, 1, 1, 0}).Store(s);
    });
  }
  pid_t pid = Fork([&](const std::function<void()>& tell) {
    auto t = Start("11.01.2026 08:00:00");
    if (!Open(*t) || Takeable() != Days{7}) return false;
    Take(*t, 7);
    t->Run(1.0f);  // into the wait before the bonus is shown
    if (!t->store().WaitUntilStored(std::chrono::seconds(5))) return false;  // long since, for a player
    tell();
    return true;
  });
  Kill(pid);

  auto t = Start("11.01.2026 08:05:00");
  EXPECT_EQ(t->Gold(), 1000 + 1000 + 7000);
  EXPECT_EQ(Flag(*t, 7), 1);
  ASSERT_TRUE(Open(*t));
  EXPECT_EQ(Takeable(), Days{});
  EXPECT_EQ(PanelGold(), "9000");
}

// A child takes the seven days of one window on a real file and is killed at random moments: the
// balance in the file always agrees with the days marked taken, never one without the other.
TEST_F(DailyGift, GivenAPlayerKilledAtRandomMomentsWhileTakingDays_ThenEveryDayMarkedIsPaidOnceAndNoOtherIs) {
  constexpr int kRounds = 30;
  Rng rng(20261230);
  // The days the child knows to be in the file.
  void* mem = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* stored = new (mem) std::atomic<int>(0);
  int killedMidWindow = 0, killedAfterBonus = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(folder);  // the file with its journal
    std::filesystem::create_directories(folder);
    {
      auto first = Start("05.01.2026 10:00:00");
    }
    stored->store(0);
    pid_t pid = Fork([&](const std::function<void()>& tell) {
      auto t = Start("05.01.2026 10:00:30");
      if (!t->store().WaitUntilStored(std::chrono::seconds(5))) return false;
      tell();  // the table stands: the days are taken from now on
      for (int k = 1; k <= 7; ++k) {
        // Each day in the morning, before the hour the window started.
        eng::LocalClock_Set(k == 1 ? At("05.01.2026 10:01:00") : At("05.01.2026 06:00:00") + (k - 1) * 86400);
        if (!Open(*t) || Takeable() != Days{k}) return false;
        Take(*t, k);
        t->Run(2.2f);
        Close(*t);
        if (!t->store().WaitUntilStored(std::chrono::seconds(5))) return false;
        stored->store(k);
      }
      return true;
    });
    // Once the child has some days in the file, at a random moment of the next.
    int after = rng.Range(0, 7);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stored->load() < after && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    // A day takes the child some tens of microseconds: too short to sleep, so wait by spinning.
    auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(rng.Range(0, 80));
    while (std::chrono::steady_clock::now() < at) {
    }
    Kill(pid);

    eng::StoreOpenReport report;
    auto store = eng::KvStore::Open(file, &report);
    ASSERT_TRUE(store && report.ok) << report.error;
    int marked = 0;
    for (std::string_view key : keys::kGiveGoldDaily) marked += store->GetInt(key) != 0;
    int expected = 1000 + 1000 * marked + (marked == 7 ? 7000 : 0);
    EXPECT_EQ(store->GetInt(keys::kGoldCount), expected) << marked << " days marked";
    if (marked > 0 && marked < 7) ++killedMidWindow;
    if (marked == 7) ++killedAfterBonus;
  }
  std::printf("daily gift kill test: %d kills, %d mid-window, %d after the seventh day\n", kRounds, killedMidWindow,
              killedAfterBonus);
  EXPECT_GT(killedMidWindow, 0) << "no kill landed between two days";
  munmap(mem, sizeof(std::atomic<int>));
}

}  // namespace
}  // namespace fs
