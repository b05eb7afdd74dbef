#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fs::eng {

void Memory_ReturnFreedPagesEarly() {
#ifdef __GLIBC__
  // Blocks of 128 KiB and more always get pages of their own, returned when freed (by default the
  // threshold grows with every such block freed, and later ones then stay in the heap).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);  // = 128 KiB free at the top of the heap is given back
  // One heap for every thread: the worker threads (store writer, hosted database, analytics)
  // allocate little, and each arena of their own would keep its pages (about 1 MB at the table).
  mallopt(M_ARENA_MAX, 1);
#endif
}

void Memory_ReturnFreedPages() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace fs::eng
