// Whether the machine has a graphics device of its own.
#pragma once

namespace fs::eng {

// True when a GPU device node is present (a DRM device, or NVIDIA's own). Without one, an
// OpenGL renderer would rasterize on the CPU, slower than the window's own software drawing.
// True where the platform cannot tell.
bool GraphicsDevice_Present();

}  // namespace fs::eng
