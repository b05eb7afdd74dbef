// How the process hands freed memory back to the system.
#pragma once

namespace fs::eng {

// Freed memory goes back to the system once a small amount has gathered at the top of the heap,
// instead of being kept for reuse: the game allocates its pictures, sounds and text once at
// start-up, and what was scratch then should not stay resident. Every thread shares the one
// heap. Called before any thread starts. A no-op where the C library offers no such setting.
void Memory_ReturnFreedPagesEarly();

// Gives back now the freed pages the allocator still holds, in every thread's arena (after a burst
// of work on worker threads, say). A no-op where the C library cannot.
void Memory_ReturnFreedPages();

}  // namespace fs::eng
