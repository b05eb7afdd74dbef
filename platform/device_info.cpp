#include "platform/device_info.h"

#include <unistd.h>

#include <climits>
#include <fstream>

namespace fs::eng {
namespace {

std::string Trimmed(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Firmware that was never filled in answers with one of these.
bool IsPlaceholder(const std::string& s) {
  return s.empty() || s == "To be filled by O.E.M." || s == "System Product Name" || s == "Default string" ||
         s == "None";
}

}  // namespace

std::string Device_Name() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string Device_Model(const std::filesystem::path& productNameFile, const std::filesystem::path& cpuInfoFile) {
  {
    std::ifstream f(productNameFile);
    std::string line;
    if (f && std::getline(f, line)) {
      line = Trimmed(line);
      if (!IsPlaceholder(line)) return line;
    }
  }
  std::ifstream cpu(cpuInfoFile);
  for (std::string line; std::getline(cpu, line);) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = Trimmed(line.substr(0, colon));
    // x86 says "model name"; ARM boards often only "Model" or "Hardware".
    if (key == "model name" || key == "Model" || key == "Hardware") {
      std::string value = Trimmed(line.substr(colon + 1));
      if (!value.empty()) return value;
    }
  }
  return {};
}

std::string Device_Model() { return Device_Model("/sys/class/dmi/id/product_name", "/proc/cpuinfo"); }

std::string Device_InstallerName() { return {}; }

std::string Device_Version() { return FOURSEAT_VERSION; }

}  // namespace fs::eng
