// One game per data folder: the lock itself between processes, then the real program started
// twice on one folder (and the autoplay tool on it), and after a kill.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "common/log.h"
#include "engine/kv_store.h"
#include "tests/support/temp_folder.h"

namespace fs::eng {
namespace {

namespace stdfs = std::filesystem;

using TempFolder = test::ScopedFolder;

// Waits for a bounded while until `done` holds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// A child process that takes the lock, says so through a pipe, and waits to be killed.
pid_t ForkHolder(const stdfs::path& dir) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    InstanceLock lock = InstanceLock::Take(dir);
    char held = lock.State() == InstanceLockState::Held ? 'y' : 'n';
    if (write(fds[1], &held, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(fds[1]);
  char held = 0;
  bool ok = read(fds[0], &held, 1) == 1 && held == 'y';
  close(fds[0]);
  if (!ok) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

TEST(InstanceLock, GivenOneProcessHoldingTheLock_ThenAnotherCannotTakeItUntilTheHolderIsKilled) {
  TempFolder dir("processes");
  pid_t holder = ForkHolder(dir.path());
  ASSERT_GT(holder, 0);
  {
    InstanceLock second = InstanceLock::Take(dir.path());
    EXPECT_EQ(second.State(), InstanceLockState::HeldElsewhere);
    EXPECT_EQ(second.File(), dir.path() / "fourseat.lock");
  }
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  InstanceLock after = InstanceLock::Take(dir.path());
  EXPECT_EQ(after.State(), InstanceLockState::Held);
}

TEST(InstanceLock, GivenTheLockTakenAndReleasedInOneProcess_ThenASecondTakeWaitsForTheRelease) {
  TempFolder dir("released");
  auto first = std::make_unique<InstanceLock>(InstanceLock::Take(dir.path()));
  ASSERT_EQ(first->State(), InstanceLockState::Held);
  EXPECT_EQ(InstanceLock::Take(dir.path()).State(), InstanceLockState::HeldElsewhere);
  InstanceLock moved = std::move(*first);  // a moved lock is still held
  first.reset();
  EXPECT_EQ(InstanceLock::Take(dir.path()).State(), InstanceLockState::HeldElsewhere);
  moved = InstanceLock::Take(dir.path() / "elsewhere-that-is-missing");  // releases the first one
  EXPECT_EQ(moved.State(), InstanceLockState::Unavailable);
  EXPECT_NE(moved.Error().find("fourseat.lock"), std::string::npos) << moved.Error();
  EXPECT_EQ(InstanceLock::Take(dir.path()).State(), InstanceLockState::Held);
}

// ---------------------------------------------------------------------------------------------
// The program

struct Program {
  pid_t pid = -1;
  stdfs::path output;
};

// Starts the real program (the game, or another of the build) with `args`, its stdout and
// stderr into `output`.
Program Start(const std::vector<std::string>& args, const stdfs::path& output, const char* name = "fourseat") {
  Program p;
  p.output = output;
  const std::string program = std::string(FOURSEAT_BINARY_DIR) + "/" + name;
  p.pid = fork();
  if (p.pid == 0) {
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return p;
}

int Finish(const Program& p) {
  int status = 0;
  if (waitpid(p.pid, &status, 0) != p.pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const stdfs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every file of the folder with its size and last change, to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const stdfs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : stdfs::directory_iterator(dir)) {
    std::error_code ec;
    auto size = stdfs::file_size(e.path(), ec);
    auto changed = stdfs::last_write_time(e.path(), ec).time_since_epoch().count();
    files[e.path().filename().string()] = std::to_string(size) + " bytes, changed " + std::to_string(changed);
  }
  return files;
}

// The balance the settings file holds, read without writing anything; -1 while there is none.
int StoredGold(const stdfs::path& file) {
  sqlite3* db = nullptr;
  int gold = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'goldCount'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      gold = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return gold;
}

// The data folder's state once the first game has reached the table, written its first-run
// settings and gone quiet.
std::map<std::string, std::string> SettledSnapshot(const stdfs::path& dir) {
  WaitFor([&] { return StoredGold(dir / "settings.db") >= 0; });
  std::map<std::string, std::string> last;
  WaitFor([&] {
    auto now = Snapshot(dir);
    bool same = now == last && now.count("settings.db") > 0;
    last = now;
    if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return same;
  });
  return last;
}

TEST(InstanceLock, GivenAGameRunningOnADataFolder_WhenASecondStartsOnIt_ThenTheSecondStopsAndTheFirstGoesOn) {
  TempFolder data("program"), logs("program-logs");
  // A first game that runs far longer than the test: it is killed at the end.
  Program first = Start({"--headless", "--seconds", "1000000", "--data", data.path().string()}, logs.path() / "first");
  ASSERT_GT(first.pid, 0);
  // The game takes the lock before it opens the settings: once they exist, it holds it.
  ASSERT_TRUE(WaitFor([&] { return stdfs::exists(data.path() / "settings.db") || !Running(first.pid); }));
  ASSERT_TRUE(Running(first.pid)) << ReadText(first.output);
  const auto before = SettledSnapshot(data.path());
  EXPECT_EQ(before.count("fourseat.lock"), 1u);

  Program second = Start({"--headless", "--seconds", "1", "--data", data.path().string()}, logs.path() / "second");
  EXPECT_EQ(Finish(second), 1);
  const std::string said = ReadText(second.output);
  EXPECT_EQ(said, "fourseat: another fourseat is already running on the data folder " + data.path().string() + "\n");
  EXPECT_TRUE(Running(first.pid)) << "the first game stopped: " << ReadText(first.output);
  EXPECT_EQ(Snapshot(data.path()), before) << "the second game touched the data folder";

  // The autoplay tool on the folder is a second game too.
  Program autoplay = Start({"--deals", "1", "--seed", "1", "--data", data.path().string()}, logs.path() / "autoplay",
                           "autoplay");
  EXPECT_EQ(Finish(autoplay), 1);
  EXPECT_EQ(ReadText(autoplay.output),
            "autoplay: another fourseat is already running on the data folder " + data.path().string() + "\n");
  EXPECT_TRUE(Running(first.pid));
  EXPECT_EQ(Snapshot(data.path()), before) << "autoplay touched the data folder";

  // Killed, the first game leaves its lock behind for nobody: the next game starts.
  ASSERT_EQ(kill(first.pid, SIGKILL), 0);
  EXPECT_EQ(Finish(first), 128 + SIGKILL);
  {
    Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
    StoreOpenReport report;
    auto store = KvStore::Open(data.path() / "settings.db", &report);
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_EQ(store->GetInt("goldCount"), 1000);  // the first game's first-run settings are whole
    Log_SetSink({});
  }
  Program third = Start({"--headless", "--seconds", "0.5", "--data", data.path().string()}, logs.path() / "third");
  EXPECT_EQ(Finish(third), 0) << ReadText(third.output);
}

}  // namespace
}  // namespace fs::eng
