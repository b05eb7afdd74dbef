// What the game reads of the machine: the model from the firmware's product name or else the
// processor, the name and version, and the network's reachability with its fake.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/device_info.h"
#include "platform/network.h"

namespace fs::eng {
namespace {

namespace stdfs = std::filesystem;

TEST(DeviceInfo, GivenTheFirmwaresProductNameOrOnlyTheProcessor_ThenTheModelIsTheFirstThatSaysSomething) {
  // The process id in the folder name keeps two runs of the tests on one machine from sharing
  // files.
  stdfs::path d = stdfs::temp_directory_path() / ("fourseat-device-" + std::to_string(getpid()));
  stdfs::create_directories(d);
  // The temporary stream closes at the end of its statement, so the text is in the file before the
  // path is returned and read. Writing the same name again replaces the old text.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(d / name) << text;
    return d / name;
  };
  stdfs::path cpu = write("cpuinfo", "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 5800X\n");
  struct Case {
    const char* name;
    // Without a value, the case passes a path that is never created, which differs from a file
    // holding only a newline.
    std::optional<std::string> product;
    std::string expected;
  } cases[] = {
      {"a product name", "ThinkPad X1 Carbon\n", "ThinkPad X1 Carbon"},
      {"a placeholder", "To be filled by O.E.M.\n", "AMD Ryzen 7 5800X"},
      {"an empty one", "\n", "AMD Ryzen 7 5800X"},
      {"none at all", std::nullopt, "AMD Ryzen 7 5800X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::path product = c.product ? write("product_name", *c.product) : d / "missing";
    EXPECT_EQ(Device_Model(product, cpu), c.expected);
  }
  // There is no "model name" line here, so the Hardware value must be chosen, even though a Model
  // line follows it.
  EXPECT_EQ(Device_Model(d / "missing", write("arm", "Hardware\t: BCM2835\nModel\t: Raspberry Pi 4 Model B\n")),
            "BCM2835");
  EXPECT_EQ(Device_Model(d / "missing", d / "missing"), "");
  stdfs::remove_all(d);

  char host[256] = {};
  // One byte less than the zeroed buffer is offered, so a terminator remains even if the host name
  // is cut off.
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(Device_Name(), host);
  EXPECT_EQ(Device_InstallerName(), "");
  EXPECT_EQ(Device_Version(), FOURSEAT_VERSION);
}

TEST(Network, GivenAFake_ThenItAnswersUntilTheSystemsAnswerIsRestored) {
  bool system = Network_IsReachable();
  // The returned probe is kept so that the fake can be undone below; otherwise it would go on
  // answering for later tests.
  NetworkProbe previous = Network_SetProbe([] { return false; });
  EXPECT_FALSE(Network_IsReachable());
  Network_SetProbe([] { return true; });
  EXPECT_TRUE(Network_IsReachable());
  Network_SetProbe(previous);
  EXPECT_EQ(Network_IsReachable(), system);
}

}  // namespace
}  // namespace fs::eng
