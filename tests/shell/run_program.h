// Runs one of the built programs as a user would, for the program tests: its status and
// everything it printed, with faults of the environment made real around it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace fs::testing {

struct ProgramRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

// `env` (may be empty) goes before the program: variables to set, or `env -u NAME` to unset. A run
// that hangs is stopped after 60 s (killed 5 s later if it goes on) and counts as a failure.
inline ProgramRun RunProgram(const std::string& program, const std::string& args, const std::string& env = "") {
  std::string cmd = env + " timeout -k 5 60 " + std::string(FOURSEAT_BINARY_DIR) + "/" + program + " " + args + " 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline std::filesystem::path TempDir(const std::string& name) { return test::FreshFolder("program-" + name); }

// A folder in which no file can be made. Root passes permission checks, so for root it is /proc,
// where no name can be created; for anyone else a folder of its own without write permission.
inline std::filesystem::path ReadOnlyDir(const std::filesystem::path& scratch) {
  if (::geteuid() == 0) return "/proc";
  std::filesystem::path d = scratch / "read-only";
  std::filesystem::create_directories(d);
  std::filesystem::permissions(d, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  return d;
}

// A shell prefix that runs the command with a small file system (64 KiB, too small for a
// screenshot) mounted on `dir`, in a mount namespace of its own so that nothing outlives the run:
// first the shell command `before`, then the program, then `after` (each may be empty; the
// program's status is the run's). Empty where mounting is not allowed.
inline std::string FullDiskAt(const std::filesystem::path& dir, const std::string& before = "",
                              const std::string& after = "") {
  if (std::system("unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") != 0) return "";
  return "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + dir.string() + " || exit 99; " + before +
         (before.empty() ? "" : "; ") + "\"$0\" \"$@\"; s=$?; " + after + (after.empty() ? "" : "; ") + "exit $s' ";
}

}  // namespace fs::testing
