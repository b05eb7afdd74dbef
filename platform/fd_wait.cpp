#include "platform/fd_wait.h"

#include <poll.h>

#include <cerrno>

namespace fs::eng {

FdWait FdWait_Readable(int fd, int timeoutMs) {
  if (fd < 0) return FdWait::Failed;
  pollfd p{fd, POLLIN, 0};
  int n = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
  if (n == 0) return FdWait::TimedOut;
  if (n < 0) return errno == EINTR ? FdWait::Readable : FdWait::Failed;
  if (p.revents & POLLNVAL) return FdWait::Failed;
  return FdWait::Readable;  // data, or a hang-up the window system's reader reports
}

}  // namespace fs::eng
