/*
 * Builds and runs the two scenes before the table: the launch scene with its growing icon, then
 * the check scene. There the consent flow calls StartIt, and four steps follow: sign-in, device
 * record, version check and device list. Each step's sequence waits for the flag the step before
 * it sets, and each passed step adds one to checkOk; at 4 the table loads. A time-out started
 * along with them decides when an answer stays away. Database answers arrive through callbacks
 * that first ask whether their run is still the current one.
 */
#include "shell/startup_scenes.h"

#include <charconv>
#include <cmath>

#include "common/log.h"
#include "engine/card_art.h"
#include "engine/trap.h"
#include "engine/url.h"
#include "engine/video.h"
#include "platform/device_info.h"
#include "platform/network.h"
#include "shell/consent_flow.h"
#include "shell/error_log.h"
#include "shell/services/analytics.h"
#include "shell/services/hosted_records.h"
#include "shell/services/record_date.h"
#include "shell/services/text_units.h"
#include "shell/shared/check_open_time.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/scene_index.h"
#include "startup_build_settings.h"

namespace fs {
namespace {

using eng::Align;
using eng::Color;
using eng::Rect;
using eng::Vec2;

constexpr float kIconSeconds = 2.0f;
constexpr float kCheckTimeout = 8.0f;
constexpr float kRefreshSeconds = 3.0f;
// The launch tween takes the scale from 1 to 4, so the icon grows from 72 to 288 pixels.
constexpr float kIconSize = 72;  // reference pixels at scale 1
constexpr Vec2 kIconCentre{640, 318};

// The felt of table background 1, behind the start-up scenes.
class StartupFeltView : public eng::Component {
 public:
  bool Draws() const override { return true; }
  // Below the start-up panels, which AddPanel puts on layer 1100.
  int DrawLayer() const override { return -100; }
  void Draw(eng::DrawContext& dc) const override {
    dc.video.DrawUiTexture({0, 0, eng::Video::kRefWidth, eng::Video::kRefHeight}, dc.art.felt[0]);
  }
};

// The game's icon: the four suits on a gold-rimmed plate of `size` reference pixels.
void DrawIcon(eng::DrawContext& dc, Vec2 centre, float size) {
  Rect plate{centre.x - size / 2, centre.y - size / 2, size, size};
  // The rim scales with the icon but stays at least 1 pixel wide, so a tiny icon keeps its gold
  // edge.
  float rim = std::max(1.0f, size * 0.035f);
  dc.video.DrawUiRect(plate, ui::style::kPanelBorder, size * 0.18f);
  dc.video.DrawUiRect({plate.x + rim, plate.y + rim, plate.w - 2 * rim, plate.h - 2 * rim},
                      Color{0.07f, 0.22f, 0.13f, 1}, size * 0.16f);
  // Two cells and the gap take 0.77 of the plate, which leaves an even border around the suits.
  float cell = size * 0.36f;
  const float gap = size * 0.05f;
  // Spades and hearts on top, clubs and diamonds below (suit index: Clubs, Spades, Diamonds, Hearts).
  const int order[4] = {1, 3, 0, 2};
  for (int i = 0; i < 4; ++i) {
    // The column comes from i % 2 and the row from i < 2, so the order array reads left to right,
    // top to bottom.
    float x = centre.x + (i % 2 == 0 ? -cell - gap / 2 : gap / 2);
    float y = centre.y + (i < 2 ? -cell - gap / 2 : gap / 2);
    dc.video.DrawUiTexture({x, y, cell, cell}, dc.art.suitIcon[order[i]]);
  }
}

// The launch scene: the icon at the scale of `icon`, the game's name fading in under it.
class LaunchView : public eng::Component {
 public:
  eng::ObjectId icon;
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 1000; }
  void Draw(eng::DrawContext& dc) const override {
    // The scale is the only link to LaunchScenes, which tweens this same object; the view keeps no
    // time of its own.
    float s = world().LocalScale(icon).x;
    if (s <= 0.001f) return;
    DrawIcon(dc, kIconCentre, kIconSize * s);
    // The name is invisible at scale 1, half visible at 2.5 and solid at 4, when the tween ends.
    float alpha = std::clamp((s - 1.0f) / 3.0f, 0.0f, 1.0f);
    dc.video.DrawUiText("fourseat", {640, 540}, 56, Color{0.98f, 0.86f, 0.45f, alpha}, Align::Center, Align::Center,
                        true);
  }
};

// A label whose text is broken into lines that fit its width, centred in its box; with a
// backing, on a dark plate while it has a text.
struct WrapLabel : ui::Label {
  std::optional<Color> backing;
  void Draw(eng::DrawContext& dc, Vec2 o) const override {
    if (backing && !text.empty())
      dc.video.DrawUiRect({o.x + rect.x - 24, o.y + rect.y - 12, rect.w + 48, rect.h + 24}, *backing, 14);
    std::string lines, line;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(' ', start);
      std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::string tried = line.empty() ? word : line + " " + word;
      // A word wider than the box gets a line of its own; without the check for an empty line a
      // blank line would come before it.
      if (!line.empty() && dc.video.MeasureText(tried, size, bold).x > rect.w) {
        lines += line + "\n";
        line = word;
      } else {
        line = tried;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    lines += line;
    if (lines.empty()) return;
    // The lines go out as one text joined by '\n', so the whole block is centred in the box in a
    // single call.
    dc.video.DrawUiText(lines, {o.x + rect.x + rect.w / 2, o.y + rect.y + rect.h / 2}, size, color, Align::Center,
                        Align::Center, bold);
  }
};

// Twelve dots turning in a ring, the brightest leading.
struct Spinner : ui::Widget {
  void Draw(eng::DrawContext& dc, Vec2 o) const override {
    // Unscaled time keeps the ring turning whatever the game's time scale is. Without an app it
    // stands still.
    double t = eng::App::Current() ? eng::App::Current()->clock().unscaledTime : 0.0;
    // Twelve steps a second over twelve dots make one full turn per second.
    int lead = int(std::fmod(t * 12.0, 12.0));
    Vec2 c{o.x + rect.x + rect.w / 2, o.y + rect.y + rect.h / 2};
    float radius = rect.w * 0.38f, dot = rect.w * 0.12f;
    for (int i = 0; i < 12; ++i) {
      float a = float(i) * 3.14159265f / 6.0f;
      // How many steps ago the dot was the leader; adding 12 keeps it from going negative. With
      // the lead at 2, dot 11 has age 3 and an alpha of about 0.77. The oldest dot, age 11, keeps
      // about 0.15.
      int age = (lead - i + 12) % 12;
      Color col = ui::style::kTitle;
      col.a = 1.0f - float(age) / 13.0f;
      // Sine for x and minus cosine for y put dot 0 at the top and run clockwise, as y grows
      // downwards.
      dc.video.DrawUiRect({c.x + std::sin(a) * radius - dot / 2, c.y - std::cos(a) * radius - dot / 2, dot, dot}, col,
                          dot / 2);
    }
  }
};

// No connection: four signal bars, greyed, under a red cross.
struct NoNetworkPicture : ui::Widget {
  void Draw(eng::DrawContext& dc, Vec2 o) const override {
    float bw = rect.w / 10;
    for (int i = 0; i < 4; ++i) {
      // The bars rise from 0.3 of the height to practically all of it and end at 0.64 of the
      // width, which leaves the right side to the cross.
      float h = rect.h * (0.3f + 0.2333f * float(i));
      dc.video.DrawUiRect({o.x + rect.x + bw * (0.3f + 1.7f * float(i)), o.y + rect.y + rect.h - h, bw, h},
                          Color{0.55f, 0.58f, 0.56f, 1}, bw * 0.25f);
    }
    dc.video.DrawUiText("\xC3\x97", {o.x + rect.x + rect.w * 0.85f, o.y + rect.y + rect.h * 0.22f}, rect.h * 0.6f,
                        Color{0.90f, 0.22f, 0.18f, 1}, Align::Center, Align::Center, true);
  }
};

// The whole text must be one decimal number that fits 32 bits: "12a", " 12", "+12" and an
// overflowing number all fail. On failure *out may already have been written (12 for "12a"), so
// use it only after true.
bool ReadInt32(std::string_view text, int32_t* out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Brings both kinds of leaf to text, so a number stored as 12 and one stored as "12" are treated
// alike.
std::string LeafText(const HostedValue& v) {
  if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return std::get<std::string>(v);
}

}  // namespace

// ----- small objects --------------------------------------------------------------------------

bool CheckInternet::CheckIt() const {
  // Stays false unless the query finishes, so a failed query counts as no network.
  bool reachable = false;
  eng::Trap_RunAs(eng::TrapVariant::Silent, "CheckInternet", [&] { reachable = eng::Network_IsReachable(); });
  return reachable;
}

std::string_view StartupScenes_StorePage() { return FOURSEAT_STORE_PAGE_BUILT; }

// Joins the parts between the dots and reads them as one number: "1.4.2" gives the parts 1, 4 and
// 2, the text "142" and the number 142. An empty version, a part with a letter or a result beyond
// 32 bits gives 0. Either output pointer may be null.
int DeviceCheck_VersionNumber(const std::string& version, std::vector<std::string>* parts, std::string* joined) {
  std::vector<std::string> split;
  std::string all;
  int number = 0;
  if (!version.empty()) {
    // Ends at the last part and not at the end of the text, so a trailing dot adds an empty part.
    for (size_t start = 0;;) {
      size_t dot = version.find('.', start);
      split.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    for (const std::string& p : split) all += p;
    int32_t value = 0;
    if (!all.empty() && ReadInt32(all, &value)) number = value;
  }
  if (parts) *parts = std::move(split);
  if (joined) *joined = std::move(all);
  return number;
}

// ----- launch scene ---------------------------------------------------------------------------

void LaunchScenes::Start() {
  eng::TweenId grow = Game_Tweens().Scale(icon1, {4, 4, 1}, kIconSeconds);
  Game_Tweens().SetEase(grow, eng::Ease::OutQuad);
  // The check scene is loaded by the end of the tween, so changing kIconSeconds also moves the
  // scene change.
  Game_Tweens().OnComplete(grow, [this] { LoadScene(kSceneCheck); });
}

void LaunchScenes::LoadScene(int index) { Game_App().LoadScene(index); }

// ----- analytics ------------------------------------------------------------------------------

void FirebasaAnalyticsManager::Analytics1() {
  if (analytics) analytics->LogEvent(kAnalyticsLogin);
}

// ----- the device check -----------------------------------------------------------------------

std::string FirebaseDeviceControl::Text(std::string_view tr, std::string_view en) const {
  return std::string(turkish ? tr : en);
}

// Makes the test a database callback runs before it touches this object. It remembers the run
// number of the moment it was made, so an answer to a request from before a retry is dropped.
std::function<bool()> FirebaseDeviceControl::StillCurrent() {
  return [alive = std::weak_ptr<bool>(alive_), run = run_, this] {
    // The order matters: run_ is read through this, so the alive flag has to be checked first.
    auto a = alive.lock();
    return a && *a && run == run_;
  };
}

// Does not begin the check; the consent flow does that through StartIt.
void FirebaseDeviceControl::Start() {
  checkInternet.emplace();
  SetOpenTime();
}

void FirebaseDeviceControl::Update() {
  // The spinner's picture depends on time alone, so a new frame has to be asked for on every
  // update while it shows.
  if (spinner1 && spinner1->visible && loadingPnl && loadingPnl->IsShown()) eng::Redraw_Request();
}

void FirebaseDeviceControl::SetOpenTime() {
  eng::Trap_RunAs(eng::TrapVariant::Silent, "FirebaseDeviceControl::SetOpenTime", [] {
    std::optional<std::string> next = OpenTime_Next(OpenTime_Now());
    // Without a next value the stored one stays as it is.
    if (!next) return;
    Prefs_SetString(keys::kSetOpenTime, *next);
    Prefs().Save();
  });
}

// Starts the whole check from zero, for the first run and for each retry: old sequences stopped,
// flags and counter cleared, only the loading panel shown.
void FirebaseDeviceControl::StartIt() {
  // Raised before any new request is made, so callbacks of the previous run no longer count as
  // current.
  ++run_;
  eng::Sequences& seqs = Game_Sequences();
  for (eng::SeqId id : {CreateDeviceCo, VersionCheckCo, BadDeviceCheckCo, CountCo}) seqs.Stop(id);
  loadingPnlTxt->text.clear();
  tryAgainBtn->visible = false;
  spinner1->visible = true;
  badDevice = authOk = deviceOk = versionOk = badDeviceOk = false;
  appv = checkOk = version2 = 0;
  loadingPnl->SetShown(true);
  sorryPnl->SetShown(false);
  forceUpdatePnl->SetShown(false);
  deviceName1 = eng::Device_Name();
  deviceModel1 = eng::Device_Model();
  version1 = eng::Device_Version();
  installerName = eng::Device_InstallerName();
  // Must come before the steps start: the device record and the version comparison both use appv.
  eng::Trap_RunAs(eng::TrapVariant::Silent, "version number",
                  [&] { appv = DeviceCheck_VersionNumber(version1, &versionParts, &versionParts1); });
  Auth();
  // All the steps start together but wait on each other's flags, so they run one after another.
  // CountCo starts with them, and its limit therefore covers the whole chain.
  CreateDeviceCo = seqs.Start(CreateDeviceEnumerator(), object());
  VersionCheckCo = seqs.Start(VersionCheckEnumerator(), object());
  BadDeviceCheckCo = seqs.Start(BadDeviceCheckEnumerator(), object());
  CountCo = seqs.Start(CountEnumerator(), object());
  eng::Redraw_Request();
}

void FirebaseDeviceControl::Auth() {
  eng::Trap_RunAs(eng::TrapVariant::QuitWithoutRecord, "FirebaseDeviceControl::Auth", [&] {
    HostedDatabase& db = Required(database);
    // A user who is already signed in passes at once, without a request.
    if (!db.CurrentUser().empty()) {
      authOk = true;
      ++checkOk;
      return;
    }
    db.SignInAnonymously([this, current = StillCurrent()](bool signedIn) {
      // A refused sign-in leaves the flag false, so the later steps keep waiting until the
      // time-out. Testing authOk keeps the step from being counted twice.
      if (!current() || !signedIn || authOk) return;
      authOk = true;
      ++checkOk;
    });
  });
}

eng::Seq FirebaseDeviceControl::CreateDeviceEnumerator() {
  co_await eng::WaitUntil([this] { return authOk; });
  CreateDevice();
}

void FirebaseDeviceControl::CreateDevice() {
  // The stored key marks a device that has already been recorded; the step then passes without
  // sending anything.
  if (!Prefs().HasKey(keys::kDeviceInfo1)) {
    deviceName1 = TextUnits_Cut(deviceName1, kRecordNameUnits);
    deviceModel1 = TextUnits_Cut(deviceModel1, kRecordNameUnits);
    installerName = TextUnits_Cut(installerName, kRecordInstallerUnits);
    HostedDatabase& db = Required(database);
    db.UpdateChildren(std::string(kDeviceInfoPath) + "/" + db.PushKey(),
                      DeviceRecord_Fields(deviceName1, deviceModel1, appv,
                                          RecordDate_Format(std::chrono::system_clock::now()), installerName,
                                          ErrorLog_WriteToken()));
    deviceOk = true;
    ++checkOk;
    Prefs_SetInt(keys::kDeviceInfo1, 1);
  } else {
    deviceOk = true;
    ++checkOk;
  }
}

eng::Seq FirebaseDeviceControl::VersionCheckEnumerator() {
  co_await eng::WaitUntil([this] { return deviceOk; });
  VersionCheck();
}

void FirebaseDeviceControl::VersionCheck() {
  // The answer comes later through the callback, so this step's sequence ends before the result is
  // known; versionOk is what lets the next step go on.
  Required(database).ReadTree(kForceVersionUpdatePath,
                              [this, current = StillCurrent()](std::optional<HostedTree> tree) {
                                if (current()) OnVersionTree(tree);
                              });
}

void FirebaseDeviceControl::OnVersionTree(const std::optional<HostedTree>& tree) {
  if (!tree) return;  // no result: the time-out decides
  // Every leaf two levels down holds a required version; the last one read wins. A leaf that is
  // not a 32-bit decimal integer, or a deeper tree, ends the step without a result.
  for (const auto& [key, child] : tree->children) {
    for (const auto& [key2, leaf] : child.children) {
      int32_t value = 0;
      if (!leaf.value || !ReadInt32(LeafText(*leaf.value), &value)) return;
      version2 = value;
    }
  }
  // An equal version passes: with 143 required, 142 is stopped and 143 goes on. version2 starts at
  // 0, so a tree without entries stops nobody whose number is 0 or more.
  if (appv < version2) {
    loadingPnl->SetShown(false);
    sorryPnl->SetShown(false);
    forceUpdatePnl->SetShown(true);
    // Otherwise the time-out would still fire and act over the update panel. versionOk stays
    // false, so the device-list step does not run either.
    Game_Sequences().Stop(CountCo);
    forceUpdateTxt->text = Text(
        "Bu oyun güncel olmadığından dolayı açılamıyor, oyunu güncellemek için aşağıdaki butona basarak google "
        "play'e gidebilirsiniz.",
        "This game cannot be opened because it is out of date, you can go to google play by clicking the button "
        "below to update the game.");
    goToGooglePlayBtn->text = Text("Google play'e git", "Go to the google play");
    eng::Redraw_Request();
    return;
  }
  versionOk = true;
  ++checkOk;
}

eng::Seq FirebaseDeviceControl::BadDeviceCheckEnumerator() {
  co_await eng::WaitUntil([this] { return versionOk; });
  BadDeviceCheck();
}

void FirebaseDeviceControl::BadDeviceCheck() {
  Required(database).ReadTree(kBadDevicePath, [this, current = StillCurrent()](std::optional<HostedTree> tree) {
    if (current()) OnBadDeviceTree(tree);
  });
}

void FirebaseDeviceControl::OnBadDeviceTree(const std::optional<HostedTree>& tree) {
  if (!tree) return;
  for (const auto& [key, child] : tree->children) {
    for (const auto& [key2, leaf] : child.children) {
      if (!leaf.value) continue;  // not a leaf: names nothing
      std::string text = LeafText(*leaf.value);
      // The whole text has to equal the model or the name, with upper and lower case told apart.
      if (text == deviceModel1 || text == deviceName1) {
        badDevice = true;
        // Leaves only the inner loop. The remaining groups are still read, but nothing sets
        // badDevice back.
        break;
      }
    }
  }
  if (badDevice) {
    loadingPnl->SetShown(false);
    forceUpdatePnl->SetShown(false);
    sorryPnl->SetShown(true);
    // Keeps the time-out from replacing this panel with the table or the retry message.
    Game_Sequences().Stop(CountCo);
    sorryTxt->text = Text(
        "Sizi kaybettiğimiz için üzgünüz ancak Bu oyun sizin cihazınız ile uyumlu olmadığından açılamıyor.",
        "We are sorry to lose you, but this game cannot be opened because it is not compatible with your device.");
    closeBtn->text = Text("Kapat", "Close");
    eng::Redraw_Request();
    return;
  }
  badDeviceOk = true;
  ++checkOk;
  // The four are sign-in, device record, version and this step, one count each. The time-out is
  // stopped first so that it cannot load the table a second time.
  if (badDeviceOk && checkOk == 4) {
    Game_Sequences().Stop(CountCo);
    LoadTable();
  }
}

void FirebaseDeviceControl::LoadTable() { Game_App().LoadScene(kSceneTable); }

eng::Seq FirebaseDeviceControl::CountEnumerator() {
  // The wait runs from StartIt, so all the steps share these 8 seconds.
  co_await eng::Wait(kCheckTimeout);
  eng::Trap_RunAs(eng::TrapVariant::QuitWithoutRecord, "device check time-out", [&] {
    if (checkOk == 4) return;
    eng::Sequences& seqs = Game_Sequences();
    // The waiting steps end here, before the choice between the table and the retry message.
    for (eng::SeqId id : {CreateDeviceCo, VersionCheckCo, BadDeviceCheckCo}) seqs.Stop(id);
    // With a reachable network the table loads although steps are still open; without one the
    // player gets the message and the retry button.
    if (Required(checkInternet ? &*checkInternet : nullptr).CheckIt()) {
      LoadTable();
      return;
    }
    spinner1->visible = false;
    tryAgainBtn->visible = true;
    loadingPnlTxt->text = Text(
        "Bilgiler alınamadı lütfen internet bağlantınızı kontrol ettikten sonra yeniden deneyin.",
        "Failed to retrieve information, please try again after checking your internet connection.");
    tryAgainBtn->text = Text("Yeniden Dene", "Try Again");
    eng::Redraw_Request();
  });
}

void FirebaseDeviceControl::TryAgainBtnClick() {
  spinner1->visible = true;
  loadingPnlTxt->text.clear();
  tryAgainBtn->visible = false;
  StartIt();
}

// The retry of the no-network message. That message comes from the consent flow, before any check
// has run, so this goes back to the launch scene after 3 seconds instead of calling StartIt, and
// consent is taken up again from there.
void FirebaseDeviceControl::TryAgainBtnClick1() {
  internetImg->visible = false;
  spinner1->visible = true;
  loadingPnlTxt->text.clear();
  tryAgainBtn1->visible = false;
  Game_Sequences().Start(Refresh1(), object());
  eng::Redraw_Request();
}

eng::Seq FirebaseDeviceControl::Refresh1() {
  co_await eng::Wait(kRefreshSeconds);
  Game_App().LoadScene(kSceneLaunch);
}

void FirebaseDeviceControl::CloseApp() { Game_App().Quit(); }

void FirebaseDeviceControl::UpdateTheGameBtnClick() { eng::Url_Open(StartupScenes_StorePage()); }

// Uses the second retry button, whose handler reloads the start-up; the first one restarts only
// the device check. Hiding the spinner also ends the redraw requests made in Update.
void CheckScene_ShowNoNetwork(FirebaseDeviceControl& control) {
  control.internetImg->visible = true;
  control.spinner1->visible = false;
  control.tryAgainBtn1->visible = true;
  control.loadingPnlTxt->text = control.Text(
      "Bilgiler alınamadı lütfen internet bağlantınızı kontrol ettikten sonra yeniden deneyin.",
      "Failed to retrieve information, please try again after checking your internet connection.");
  control.tryAgainBtn1->text = control.Text("Yeniden Dene", "Try Again");
  eng::Redraw_Request();
}

// ----- the scenes -----------------------------------------------------------------------------

namespace {

ui::Panel& AddPanel(eng::World& w, const char* name, Rect rect) {
  eng::ObjectId o = w.Create(name);
  ui::Panel& p = w.AddComponent<ui::Panel>(o, "", rect, 1100, true);
  // Without a shade the felt stays at full brightness, and the modal panel takes only the events
  // on its own rectangle.
  p.shade = false;
  return p;
}

}  // namespace

void LaunchScene_Build(eng::App& app) {
  Game_SetApp(&app);
  eng::World& w = app.world();
  eng::ObjectId launch = w.Create("LaunchScenes");
  // An object without a picture of its own: LaunchScenes tweens its scale and LaunchView reads it,
  // so both must be given the same id.
  eng::ObjectId icon = w.Create("icon1");
  w.SetLocalScale(icon, {1, 1, 1});
  w.AddComponent<StartupFeltView>(launch);
  w.AddComponent<LaunchView>(launch).icon = icon;
  w.AddComponent<LaunchScenes>(launch).icon1 = icon;
}

void CheckScene_Build(eng::App& app, const StartupSceneOptions& options) {
  Game_SetApp(&app);
  eng::World& w = app.world();
  eng::ObjectId root = w.Create("FirebaseDeviceControl");
  w.AddComponent<StartupFeltView>(root);

  // The loading panel covers the screen: the spinner (or the no-network picture) in the middle,
  // the message and the try-again buttons under it.
  ui::Panel& loading = AddPanel(w, "loadingPnl", {0, 0, 1280, 720});
  loading.drawFrame = false;
  ui::Panel& sorry = AddPanel(w, "sorryPnl", {290, 170, 700, 380});
  ui::Panel& update = AddPanel(w, "forceUpdatePnl", {290, 170, 700, 380});
  // The panels are 700 wide, so 350 is their middle. The 76-pixel icon reaches from 26 to 102,
  // just above the text that begins at 118.
  for (ui::Panel* p : {&sorry, &update})
    p->drawExtra = [](eng::DrawContext& dc, Vec2 o) { DrawIcon(dc, {o.x + 350, o.y + 64}, 76); };

  // The handlers below capture this component by reference, so it has to live as long as the
  // panels' buttons; all of them belong to the same world.
  FirebaseDeviceControl& c = w.AddComponent<FirebaseDeviceControl>(root);
  c.database = options.database;
  c.turkish = options.turkish;
  c.loadingPnl = &loading;
  c.sorryPnl = &sorry;
  c.forceUpdatePnl = &update;

  // The spinner and the no-network picture are both centred on x = 640 and take the same place;
  // the code shows one and hides the other.
  c.spinner1 = &loading.Add<Spinner>("spinner1", {584, 250, 112, 112});
  c.internetImg = &loading.Add<NoNetworkPicture>("internetImg", {580, 240, 120, 106});
  c.internetImg->visible = false;
  WrapLabel& loadingText = loading.Add<WrapLabel>("loadingPnlTxt", {330, 392, 620, 72});
  loadingText.size = 24;
  loadingText.backing = ui::style::kPanel;
  c.loadingPnlTxt = &loadingText;
  c.tryAgainBtn = &loading.Add<ui::Button>("tryAgainBtn", {530, 504, 220, 56});
  c.tryAgainBtn->visible = false;
  c.tryAgainBtn->onClick = [&c] { c.TryAgainBtnClick(); };
  // Lies exactly over tryAgainBtn, so the two must not be visible together: being added later,
  // this one would take the press.
  c.tryAgainBtn1 = &loading.Add<ui::Button>("tryAgainBtn1", {530, 504, 220, 56});
  c.tryAgainBtn1->visible = false;
  c.tryAgainBtn1->onClick = [&c] { c.TryAgainBtnClick1(); };
  // The panel has not started yet, so this only sets its open flag; Panel::Start gives it the full
  // scale.
  loading.SetShown(true);

  WrapLabel& sorryText = sorry.Add<WrapLabel>("sorryTxt", {70, 118, 560, 150});
  sorryText.size = 24;
  c.sorryTxt = &sorryText;
  c.closeBtn = &sorry.Add<ui::Button>("closeBtn", {250, 292, 200, 56});
  c.closeBtn->fill = ui::style::kButtonAlt;
  c.closeBtn->onClick = [&c] { c.CloseApp(); };
  sorry.SetShown(false);

  WrapLabel& updateText = update.Add<WrapLabel>("forceUpdateTxt", {70, 118, 560, 150});
  updateText.size = 24;
  c.forceUpdateTxt = &updateText;
  c.goToGooglePlayBtn = &update.Add<ui::Button>("goToGooglePlayBtn", {200, 292, 300, 56});
  c.goToGooglePlayBtn->onClick = [&c] { c.UpdateTheGameBtnClick(); };
  update.SetShown(false);

  w.AddComponent<FirebasaAnalyticsManager>(root).analytics = options.analytics;
  // The start step, after the device control has started: the consent flow, which starts the
  // device check once consent is settled, or shows the no-network message.
  ConsentFlowHost host;
  host.checkInternet = [&c] {
    // The consent flow may ask before the control's Start has created the checker.
    if (!c.checkInternet) c.checkInternet.emplace();
    return c.checkInternet->CheckIt();
  };
  host.startDeviceCheck = [&c] { c.StartIt(); };
  host.showNoNetwork = [&c] { CheckScene_ShowNoNetwork(c); };
  ConsentFlow_Add(w, std::move(host), options.turkish);
}

void StartupScenes_Register(eng::App& app, const StartupSceneOptions& options) {
  app.RegisterScene(kSceneLaunch, [](eng::App& a) { LaunchScene_Build(a); });
  // The options are copied into the builder, because it runs later and again on each return to
  // this scene, when the caller's object may be gone. The database and analytics they point to
  // must outlive those builds.
  app.RegisterScene(kSceneCheck, [options](eng::App& a) { CheckScene_Build(a, options); });
}

}  // namespace fs
