// What the game knows of the machine it runs on, for its start-up check and its error reports:
// the device's name and model, the installer that put the game there, and the game's version.
//
// On this system the name is the host name, the model the machine's product name as the firmware
// reports it (/sys/class/dmi/id/product_name) and, where there is none, the processor's model
// name (/proc/cpuinfo); no installer is known, so its name is empty; the version is the build's.
#pragma once

#include <filesystem>
#include <string>

namespace fs::eng {

std::string Device_Name();
std::string Device_Model();
// The same choice from explicit files (a missing file counts as no answer); for tests.
std::string Device_Model(const std::filesystem::path& productNameFile, const std::filesystem::path& cpuInfoFile);
std::string Device_InstallerName();
// The build's version text, "0.1.0".
std::string Device_Version();

}  // namespace fs::eng
