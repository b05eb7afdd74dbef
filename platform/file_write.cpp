#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace fs::eng {
namespace {

bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

// Writes everything to `fd`, going on after short writes and interruptions.
bool WriteAll(int fd, const char* p, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

bool File_WriteWhole(const std::string& path, const void* data, size_t size, std::string* error) {
  const char* bytes = static_cast<const char*>(data);
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(error, "cannot write " + path, errno);

  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe: there is nothing to rename over; the bytes go straight in.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + path, errno);
    bool ok = WriteAll(fd, bytes, size);
    int writeErr = errno;
    if (::close(fd) != 0 && ok) return Fail(error, "cannot finish writing " + path, errno);
    return ok ? true : Fail(error, "cannot write " + path, writeErr);
  }

  // The file itself, when `path` is a link to one: the link stays a link.
  std::string target = path;
  if (exists) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
  }
  std::string temp = target + ".part-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot write beside " + target, errno);
  auto abandon = [&](const std::string& what, int err) {
    ::unlink(temp.c_str());
    return Fail(error, what, err);
  };
  if (!WriteAll(fd, bytes, size)) {
    int err = errno;
    ::close(fd);
    return abandon("cannot write " + target, err);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    int err = errno;
    ::close(fd);
    return abandon("cannot write " + target, err);
  }
  if (::close(fd) != 0) return abandon("cannot finish writing " + target, errno);
  if (exists) ::chmod(temp.c_str(), st.st_mode & 07777);
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("cannot put " + target + " in place", errno);
  return true;
}

}  // namespace fs::eng
