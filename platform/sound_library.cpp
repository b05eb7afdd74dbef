#include "platform/sound_library.h"

#include <dlfcn.h>

namespace fs::eng {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SoundLibrary_Quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  // SDL loads the library by this name when it opens an ALSA device; loaded here first, it is the
  // same library, and it stays loaded so the handler outlives SDL's own loading and unloading.
  void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(::dlsym(lib, "snd_lib_error_set_handler"))) set(&Silent);
}

}  // namespace fs::eng
