/*
 * Take opens the folder's lock file, tries the flock and returns an object that owns the
 * descriptor only when its state is Held. Moving passes the descriptor on; closing it, in the
 * destructor or when an assignment replaces it, gives the lock up.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fs::eng {

std::filesystem::path InstanceLock_File(const std::filesystem::path& dataDir) { return dataDir / "fourseat.lock"; }

InstanceLock InstanceLock::Take(const std::filesystem::path& dataDir) {
  InstanceLock lock;
  lock.file_ = InstanceLock_File(dataDir);
  int fd = ::open(lock.file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file this user may not write (another user's) still takes a lock when read-only.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = ::open(lock.file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    lock.error_ = "cannot open " + lock.file_.string() + ": " + std::strerror(errno);
    return lock;
  }
  int rc;
  // Only an interruption by a signal is tried again; a lock held elsewhere comes back at once as
  // EWOULDBLOCK.
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    lock.fd_ = fd;
    lock.state_ = InstanceLockState::Held;
    return lock;
  }
  if (errno == EWOULDBLOCK) {
    lock.state_ = InstanceLockState::HeldElsewhere;
  } else {
    lock.error_ = "cannot lock " + lock.file_.string() + ": " + std::strerror(errno);
  }
  ::close(fd);
  return lock;
}

// The member defaults apply first, so the assignment sees fd_ at -1 and closes nothing.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept { *this = std::move(other); }

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // The source is left with -1, so its destructor cannot close the descriptor now owned here.
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, InstanceLockState::Unavailable);
    file_ = std::move(other.file_);
    error_ = std::move(other.error_);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace fs::eng
