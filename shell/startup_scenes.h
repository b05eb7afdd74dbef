// The road from launch to the table: the launch scene (scene 0), whose icon grows for 2 s before
// the check scene loads, and the check scene (scene 2), which checks the device against the
// hosted database before the table screen (scene 1) loads.
//
// The check: an anonymous sign-in, a one-time device record, the forced-update check and the
// incompatible-device check, one after the other; 8 s after it started the table loads anyway
// when a network is reachable, and a try-again button shows when none is. A required version
// above the game's ends the road at the update panel, a listed device at the sorry panel. The
// check scene's texts follow the system language. At every start the check scene stores the open
// time, a day ahead (shell/shared/check_open_time.h), and logs the analytics login event.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/services/hosted_database.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

class Analytics;

struct StartupSceneOptions {
  bool turkish = false;                  // the system language
  HostedDatabase* database = nullptr;    // the program's hosted database
  Analytics* analytics = nullptr;        // may be null: no event is recorded
};

// Network reachability. A failure answers false.
class CheckInternet {
 public:
  bool CheckIt() const;
};

class LaunchScenes : public eng::Component {
 public:
  eng::ObjectId icon1;  // scene data: the icon that grows
  void Start() override;
  // Loads scene `index`; it replaces this one once it is built.
  void LoadScene(int index);
};

class FirebasaAnalyticsManager : public eng::Component {
 public:
  Analytics* analytics = nullptr;  // scene data
  void Start() override { Analytics1(); }
  void Analytics1();
};

class FirebaseDeviceControl : public eng::Component {
 public:
  static inline FirebaseDeviceControl* firebaseDeviceControl = nullptr;
  SelfReference<&firebaseDeviceControl> self_{this};

  // The device as the latest check read it; every error record carries these. They outlive the
  // check scene: empty and 0 until a check has read the device.
  static inline std::string deviceName1;
  static inline std::string deviceModel1;
  static inline int appv = 0;

  // Scene data.
  HostedDatabase* database = nullptr;
  bool turkish = false;
  ui::Panel* loadingPnl = nullptr;
  ui::Panel* sorryPnl = nullptr;
  ui::Panel* forceUpdatePnl = nullptr;
  ui::Button* tryAgainBtn = nullptr;   // its text is tryAgainBtnTxt
  ui::Widget* spinner1 = nullptr;
  ui::Widget* internetImg = nullptr;
  ui::Label* sorryTxt = nullptr;
  ui::Button* closeBtn = nullptr;      // its text is closeBtnTxt
  ui::Label* forceUpdateTxt = nullptr;
  ui::Button* goToGooglePlayBtn = nullptr;  // its text is goToGooglePlayBtnTxt
  ui::Label* loadingPnlTxt = nullptr;
  ui::Button* tryAgainBtn1 = nullptr;  // its text is tryAgainBtnTxt1

  bool badDevice = false;
  std::vector<std::string> versionParts;
  std::string versionParts1;
  std::string version1;
  std::string installerName;
  bool authOk = false, deviceOk = false, versionOk = false, badDeviceOk = false;
  int checkOk = 0;
  int version2 = 0;
  eng::SeqId CreateDeviceCo, VersionCheckCo, BadDeviceCheckCo, CountCo;
  std::optional<CheckInternet> checkInternet;

  void Start() override;
  void Update() override;

  void SetOpenTime();
  // Runs the whole check from the beginning.
  void StartIt();
  void Auth();
  void CreateDevice();
  void VersionCheck();
  void BadDeviceCheck();

  // Buttons.
  void TryAgainBtnClick();
  void TryAgainBtnClick1();
  void CloseApp();
  void UpdateTheGameBtnClick();

  // The tree handlers, on the main thread.
  void OnVersionTree(const std::optional<HostedTree>& tree);
  void OnBadDeviceTree(const std::optional<HostedTree>& tree);

  // Which of the check's texts to show: Turkish or English.
  std::string Text(std::string_view turkish, std::string_view english) const;

 private:
  eng::Seq CreateDeviceEnumerator();
  eng::Seq VersionCheckEnumerator();
  eng::Seq BadDeviceCheckEnumerator();
  eng::Seq CountEnumerator();
  eng::Seq Refresh1();
  void LoadTable();
  // A callback of an earlier run, or of a scene that has ended, finds nothing to change.
  std::function<bool()> StillCurrent();

  uint64_t run_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~FirebaseDeviceControl() override { *alive_ = false; }
};

// The no-network message and the second try-again button (which starts the whole road again from
// scene 0). The consent flow, the check scene's start step, shows it without a network and when
// one of its steps fails; the device check does not start then.
void CheckScene_ShowNoNetwork(FirebaseDeviceControl& control);

// The version number of a version text: its parts without the dots, read as a decimal 32-bit
// integer ("2.10.3" is 2103); 0 when that is not a number or too large.
int DeviceCheck_VersionNumber(const std::string& version, std::vector<std::string>* parts = nullptr,
                              std::string* joined = nullptr);

// Registers the launch and check scenes under their indices.
void StartupScenes_Register(eng::App& app, const StartupSceneOptions& options);
void LaunchScene_Build(eng::App& app);
void CheckScene_Build(eng::App& app, const StartupSceneOptions& options);

// The game's store page, opened by the update panel's button (a build setting).
std::string_view StartupScenes_StorePage();

}  // namespace fs
