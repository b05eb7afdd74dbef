// Writing a whole file so that a failure is never silent and never leaves a part behind.
#pragma once

#include <cstddef>
#include <string>

namespace fs::eng {

// Writes `size` bytes as the whole content of `path`. A regular file, or a name not yet taken, is
// written under a temporary name beside it and renamed over it once complete and on disk: a
// reader sees the old file or the whole new one, never a part (a link to a regular file: beside
// the file it points to). Anything else (a device, a pipe) is written directly. Every write and
// the close are checked. False when anything failed, with `error` (may be null) saying what; a
// temporary file is then removed.
bool File_WriteWhole(const std::string& path, const void* data, size_t size, std::string* error);

}  // namespace fs::eng
