/*
 * Opens libpq at run time and fills one shared table of function pointers, which Pq() hands out.
 * PqLibrary_Load must have returned true before anything in the table is called, since a failed
 * load can leave pointers null.
 */
#include "platform/pq_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "common/log.h"

namespace fs::eng {
namespace {

PqLibrary g_pq;
bool g_loaded = false;

bool LoadOnce() {
  void* handle = nullptr;
  for (const char* name : {"libpq.so.5", "libpq.so"}) {
    handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle) break;
  }
  if (!handle) {
    const char* why = dlerror();
    Log_Error("HOSTED", std::string("the PostgreSQL client library (libpq) cannot be loaded: ") +
                            (why ? why : "not found") + "; the hosted database's server cannot be reached");
    return false;
  }
  std::string missing;
// A failed lookup does not stop the others, so the log line names every missing function,
// separated by commas.
#define FOURSEAT_PQ_RESOLVE(name)                                                   \
  g_pq.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));            \
  if (!g_pq.name) missing += missing.empty() ? #name : ", " #name;
  FOURSEAT_PQ_FUNCTIONS(FOURSEAT_PQ_RESOLVE)
#undef FOURSEAT_PQ_RESOLVE
  if (!missing.empty()) {
    Log_Error("HOSTED", "the PostgreSQL client library lacks " + missing +
                            "; the hosted database's server cannot be reached");
    return false;
  }
  return true;  // kept loaded for the rest of the run
}

}  // namespace

bool PqLibrary_Load() {
  static std::once_flag once;
  // The first outcome stands for the whole run: a failed load is not tried again, and threads
  // calling meanwhile wait for it.
  std::call_once(once, [] { g_loaded = LoadOnce(); });
  return g_loaded;
}

const PqLibrary& Pq() { return g_pq; }

}  // namespace fs::eng
