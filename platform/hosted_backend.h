// The hosted database's two back ends: the embedded file in the data folder, and a shared
// PostgreSQL server. Both keep one layout, a table `nodes(path, value)` with one row per leaf:
// the path slash-separated ("deviceinfo/<key>/name"), the value a 64-bit integer or a text.
//
// A back end is used from one thread at a time (the hosted database's worker) and every call
// blocks that thread, at most until the deadline it is given. Nothing here retries: a call that
// fails says so and the next call starts afresh (opening the file or connecting again when the
// last attempt failed or was abandoned).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fs::eng {

using HostedValue = std::variant<int64_t, std::string>;

struct HostedRow {
  std::string path;
  HostedValue value;
};

// When a call must give up: at `at` on the steady clock, or as soon as `*cancel` turns true
// (the owner is closing).
struct HostedDeadline {
  std::chrono::steady_clock::time_point at;
  const std::atomic<bool>* cancel = nullptr;

  bool Passed() const;
  // Milliseconds left, at least 0 and at most `cap`: a waiting call sleeps in slices no longer
  // than `cap` so that a cancel is seen soon.
  int SliceMs(int cap) const;
  // The earlier of this deadline and `limit` from now.
  HostedDeadline Within(std::chrono::milliseconds limit) const;
};

class HostedBackend {
 public:
  virtual ~HostedBackend() = default;

  // Opens the file or connects to the server when that is not done yet. The signed-in user's
  // id on success; nullopt when the file cannot be used or the server cannot be reached (said
  // in a "HOSTED" log line).
  virtual std::optional<std::string> SignIn(const HostedDeadline& deadline) = 0;
  // Every leaf stored at `path` or below it, in path order (byte order of the UTF-8 paths).
  // nullopt when the read failed, was refused or ran out of time; an empty list when nothing is
  // stored there.
  virtual std::optional<std::vector<HostedRow>> ReadUnder(std::string_view path,
                                                          const HostedDeadline& deadline) = 0;
  // Adds the rows in one atomic step: all of them or none. A row whose path is already stored
  // makes the whole step fail (a record is added, never changed). false when nothing was written.
  virtual bool Insert(const std::vector<HostedRow>& rows, const HostedDeadline& deadline) = 0;
  // Where the data lives, for log lines: the file's path, or the server's user, host, port and
  // database. Never the password.
  virtual std::string Describe() const = 0;
};

// The embedded back end on the SQLite file `file` (WAL journal). A damaged file is moved aside
// (see platform/sqlite_file.h) and a fresh one made; a current user always exists: an anonymous
// id made at the first opening and kept in the file.
std::unique_ptr<HostedBackend> HostedBackend_OpenFile(std::filesystem::path file);

// The server back end: `connection` is a libpq connection string ("host=... dbname=...") or URI
// ("postgresql://user:password@host:port/db"). Nothing connects until SignIn (or the first read
// or write) is called. The password it holds never appears in a log line or in Describe().
std::unique_ptr<HostedBackend> HostedBackend_OpenServer(const std::string& connection);

// A new child key: 8 characters of the time in milliseconds and 12 random ones, from an alphabet
// in ASCII order ("-0-9A-Z_a-z"), so keys sort in the order they were made. Keys made in one
// process are unique and strictly increasing; keys of other processes are unique but for a
// chance of one in 2^72 per millisecond.
std::string HostedBackend_NewKey();

// Replaces every occurrence of `secret` in `text` with "***" (nothing when `secret` is empty).
std::string HostedBackend_Redact(std::string text, std::string_view secret);

}  // namespace fs::eng
