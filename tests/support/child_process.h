// Runs a part of a test in a child process of its own: for faults a process cannot undo (a
// file-size limit), and, as root, as the nobody user so that file permissions hold.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/log.h"

namespace fs::test {

// Runs `body` in a child process of its own (its own store, opened after the fork) and returns
// what it found wrong ("" when nothing), or "skip: ..." when the child could not be set up. With
// `asNobody`, a root process drops to the nobody user first, so file permissions hold for the
// child as they do for a player (root ignores them).
inline std::string RunInChild(const std::function<std::string()>& body, bool asNobody) {
  int fds[2];
  if (pipe(fds) != 0) return "skip: no pipe";
  pid_t pid = fork();
  if (pid < 0) return "skip: no fork";
  if (pid == 0) {
    close(fds[0]);
    Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
    std::string found;
    if (asNobody && geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        found = "skip: cannot become the nobody user";
    }
    if (found.empty()) found = body();
    ssize_t written = write(fds[1], found.data(), found.size());
    (void)written;
    _exit(0);
  }
  close(fds[1]);
  std::string found;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) found.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += " (the child ended abnormally)";
  return found;
}

// Makes `folder` unwritable for a child run by RunInChild(..., true): root's folders already are
// for the nobody user; any other user loses its write permission.
inline void MakeFolderUnwritableForChild(const std::filesystem::path& folder) {
  namespace stdfs = std::filesystem;
  if (geteuid() != 0) stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
}

// Lets the nobody user write into a folder root made (for a child run as nobody).
inline void MakeFolderWritableForChild(const std::filesystem::path& folder) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0 && nobody) (void)chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid);
}

}  // namespace fs::test
