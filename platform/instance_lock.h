// One game per data folder. Two games writing one settings file lose each other's writes (each
// keeps its own copy of the values and writes it back), so the program takes this lock before it
// opens the store and holds it until it ends.
//
// The lock is an exclusive flock on "fourseat.lock" in the data folder, created when missing and
// never written. The system releases it when the process ends in any way (exit, crash, kill), so
// a game that died leaves nothing to clean up. The lock file is opened close-on-exec: a program
// the game starts does not hold it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs::eng {

enum class InstanceLockState : uint8_t {
  Held,           // this process holds the lock
  HeldElsewhere,  // another process holds it: another game runs on the folder
  Unavailable,    // the lock cannot be taken here (a file system without locks, no such folder)
};

class InstanceLock {
 public:
  // Tries once, without waiting, to take the lock of `dataDir`.
  static InstanceLock Take(const std::filesystem::path& dataDir);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();  // releases the lock

  InstanceLockState State() const { return state_; }
  const std::filesystem::path& File() const { return file_; }
  const std::string& Error() const { return error_; }  // why it is Unavailable ("" otherwise)

 private:
  InstanceLock() = default;

  int fd_ = -1;
  InstanceLockState state_ = InstanceLockState::Unavailable;
  std::filesystem::path file_;
  std::string error_;
};

// The lock file of a data folder: "fourseat.lock".
std::filesystem::path InstanceLock_File(const std::filesystem::path& dataDir);

}  // namespace fs::eng
