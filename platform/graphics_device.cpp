#include "platform/graphics_device.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs::eng {

bool GraphicsDevice_Present() {
#ifdef __linux__
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

}  // namespace fs::eng
