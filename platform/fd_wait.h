// Sleeping until a file descriptor has something to read (the window system's connection).
#pragma once

namespace fs::eng {

enum class FdWait { Readable, TimedOut, Failed };

// Waits at most `timeoutMs` milliseconds for `fd` to become readable. A signal ends the wait
// early (Readable: the caller looks at what came); Failed when fd cannot be waited on.
FdWait FdWait_Readable(int fd, int timeoutMs);

}  // namespace fs::eng
