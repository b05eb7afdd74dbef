// The hosted database: a tree of values by path, shared by the game's start-up check and its
// error log. A location is a slash-separated path ("deviceinfo", "errorLog/<key>"); each leaf
// holds a 64-bit integer or a text.
//
// Two back ends with one layout (platform/hosted_backend.h): by default the embedded file
// "hosted.db" in the data folder, where nothing leaves the machine; or, when a connection string
// is given, a shared PostgreSQL server set up by tools/hosted-db.sql. Which one a run uses is the
// build setting FOURSEAT_HOSTED_DB, overridden by the environment variable of the same name
// (HostedDatabase_ServerSetting).
//
// Nothing here blocks the caller. Opening the file or connecting, reads and writes all run on
// one worker thread of this object, one after another in the order they were asked, each within
// a time limit. Results come back only through DeliverResults, which the owner calls on its own
// (main) thread once per frame: every callback runs there and nowhere else, and never after the
// object is destroyed. A read that fails, is refused or is not answered in time comes back as
// "no result" (nullopt); a sign-in that fails or times out comes back as false. Nothing throws.
//
// Writes are issued and not awaited: UpdateChildren queues the fields and returns. Flush waits,
// up to a limit, for every write issued so far to be committed or to have failed: the program
// calls it before quitting, so that the last record of a failure is not lost.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/hosted_backend.h"

namespace fs {

using HostedValue = eng::HostedValue;  // int64_t or std::string

// The fields of one child, in the order they are written.
using HostedFields = std::vector<std::pair<std::string, HostedValue>>;

// The values stored at a location and below it.
struct HostedTree {
  std::optional<HostedValue> value;                         // a leaf stored at this very path
  std::map<std::string, HostedTree, std::less<>> children;  // by key, in the database's order
                                                            // (byte order of the UTF-8 keys)
  bool Empty() const { return !value && children.empty(); }
};

struct HostedLimits {
  // Opening the file or connecting to the server, sign-in included.
  std::chrono::milliseconds signIn{4000};
  // Each read and each write, counted from the moment it was asked (connecting included when
  // the connection has to be made again).
  std::chrono::milliseconds operation{5000};
};

struct HostedOptions {
  std::filesystem::path dataDir;  // where the embedded file lives (used when `server` is empty)
  std::filesystem::path file;     // the embedded file itself; empty: "hosted.db" in dataDir
  std::string server;             // a libpq connection string or postgresql:// URI; "": embedded
  HostedLimits limits;
};

// The server setting of this run: the environment variable FOURSEAT_HOSTED_DB when it is set
// (even to "", which asks for the embedded file), else the build setting of the same name.
std::string HostedDatabase_ServerSetting();
// The same choice from explicit values (`environment` null: the variable is not set); for tests.
std::string HostedDatabase_ServerSetting(const char* environment, std::string_view buildSetting);

class HostedDatabase {
 public:
  // Starts the worker, which at once opens the file or connects (so that a current user is
  // usually known by the time someone asks). Never fails: a back end that cannot be used makes
  // every sign-in, read and write fail, each with a "HOSTED" log line.
  explicit HostedDatabase(HostedOptions options);
  // Abandons the operation in progress and everything still queued (call Flush first to keep
  // the writes); no callback runs after this.
  ~HostedDatabase();
  HostedDatabase(const HostedDatabase&) = delete;
  HostedDatabase& operator=(const HostedDatabase&) = delete;

  bool UsesServer() const { return usesServer_; }
  // The file's path or the server's address, for log lines; never the password.
  const std::string& Describe() const { return describe_; }

  // The signed-in user's id, "" while nobody is signed in. The embedded file always has one, known
  // once the worker has opened the file; a server's is the role the connection signed in as,
  // known once connected. Either becomes known here through DeliverResults, and stays.
  const std::string& CurrentUser() const { return currentUser_; }
  // Opens the file or connects when that is not done yet; `done(true)` once signed in, `done
  // (false)` when it failed or took longer than the sign-in limit.
  void SignInAnonymously(std::function<void(bool signedIn)> done);

  // Reads the whole tree at `path`; `done(tree)` (an empty tree when nothing is stored there),
  // or `done(nullopt)` when the read failed, was refused or took longer than its limit.
  void ReadTree(std::string_view path, std::function<void(std::optional<HostedTree>)> done);

  // A new child key (eng::HostedBackend_NewKey: time-ordered and unique): "errorLog/" +
  // PushKey() names a new child.
  std::string PushKey() const { return eng::HostedBackend_NewKey(); }

  // Adds the fields as the leaves "<path>/<name>", all in one atomic write: all of them or none.
  // A field already stored makes the whole write fail (records are added, never changed).
  // Issued, not awaited. false when nothing was issued: a path or name that is empty, has an
  // empty part or a "/" in a name, or a name given twice (a "HOSTED" log line says which).
  bool UpdateChildren(std::string_view path, HostedFields fields);

  // Runs the callbacks of every result that has arrived, and answers "no result" to every
  // operation past its limit. Call once per frame on the owner's thread.
  void DeliverResults();
  // Whether an operation with a callback is still unanswered.
  bool HasUnanswered();
  // Waits until an answer can be delivered or none is waiting, at most `limit`; true when then
  // none waits unanswered. Runs on the simulated clock use it, so that game time does not run
  // ahead of the answers.
  bool WaitForAnswer(std::chrono::milliseconds limit);

  // Waits until every write issued before the call has been committed or has failed, at most
  // `limit`. true when that happened in time. Callbacks do not run here.
  bool Flush(std::chrono::milliseconds limit);

 private:
  enum class Kind { Open, SignIn, Read, Write };
  struct Job {
    Kind kind;
    uint64_t id = 0;
    std::string path;
    std::vector<eng::HostedRow> rows;
    std::chrono::steady_clock::time_point deadline;
  };
  struct Done {
    Kind kind;
    uint64_t id = 0;
    std::optional<std::string> user;  // sign-ins: who signed in
    std::optional<HostedTree> tree;   // reads
  };
  struct Waiting {
    Kind kind;
    std::chrono::steady_clock::time_point deadline;
    std::function<void(bool)> signedIn;
    std::function<void(std::optional<HostedTree>)> read;
  };

  uint64_t Queue(Job job);  // under mutex_
  void Work();
  Done Run(Job& job);

  const HostedLimits limits_;
  const bool usesServer_;
  std::unique_ptr<eng::HostedBackend> backend_;  // used on the worker only
  std::string describe_;
  std::string currentUser_;  // main thread

  std::mutex mutex_;
  std::condition_variable workCv_;   // the worker waits for jobs
  std::condition_variable flushCv_;  // Flush waits for finished jobs
  std::deque<Job> queue_;
  std::vector<Done> done_;
  std::map<uint64_t, Waiting> waiting_;  // operations with a callback, by id
  uint64_t nextId_ = 1;
  uint64_t queued_ = 0;    // jobs queued so far
  uint64_t finished_ = 0;  // jobs run or dropped so far
  bool stopping_ = false;
  // Something may be due at the next delivery (an answer, or a limit to watch); written under
  // mutex_, read without it, so an idle frame costs one load.
  std::atomic<bool> answersDue_{false};
  std::atomic<bool> cancel_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread worker_;
};

}  // namespace fs
