/*
 * Turns the build's settings into two modal panels and carries out what their buttons ask. The
 * settings are parsed once, on first use, into one shared object that later steps read afresh.
 * Adding the panels to the world creates the components that the handlers reach through static
 * fields, so it must come before any opening or click. Opening refreshes texts, raises the shared
 * panel-open flag and scales the panel in. The share button then goes through a sequence to the
 * phone, while a game's button opens a store address directly.
 */
#include "shell/shared/prompt_panels.h"

#include "common/log.h"
#include "engine/url.h"
#include "platform/phone.h"
#include "prompt_build_settings.h"
#include "shell/shared/game_context.h"
#include "shell/shared/shell_components.h"

namespace fs {
namespace {

// Splits the comma list by position, so a blank or rejected entry leaves its own slot empty and
// does not shift the ones after it: "a.b, ,c.d" fills slots 0 and 2. Entries past the sixth are
// dropped without a warning.
PromptSettings BuiltSettings() {
  PromptSettings s;
  s.storePage = FOURSEAT_SHARED_STORE_PAGE_BUILT;
  s.sharePackage = FOURSEAT_SHARE_APP_PACKAGE_BUILT;
  std::string_view list = FOURSEAT_OTHER_GAME_PACKAGES_BUILT;
  for (size_t k = 0; k < size_t(kSiblingCount) && !list.empty(); ++k) {
    size_t comma = list.find(',');
    // With no comma left, `comma` is npos and substr takes the whole rest. The break below must
    // stay ahead of remove_prefix: npos + 1 wraps to 0, so the last entry would be read again into
    // the next slot.
    std::string_view id = list.substr(0, comma);
    while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
    while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
    if (Prompt_IsPackageId(id))
      s.otherGamePackages[k] = std::string(id);
    else if (!id.empty())
      Log_Warning("PROMPT", "entry " + std::to_string(k + 1) + " of the other games is not a package id; left out");
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return s;
}

void Click() { ui::PlayButtonSound(); }

}  // namespace

// The reference is writable. A change made after Build reaches the clicks and the installed check,
// but not the game names already set.
PromptSettings& Prompt_Settings() {
  static PromptSettings settings = BuiltSettings();
  return settings;
}

// The ranges are spelled out, so the locale has no say, and each accepted character can stand in a
// URL query unescaped. A dot inside is not required: "chess" passes, ".chess" and "" do not.
bool Prompt_IsPackageId(std::string_view id) {
  if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
      return false;
  return true;
}

// The id is joined in without escaping, so check it with Prompt_IsPackageId first, as ClickIt
// does.
std::string Prompt_StoreAddress(std::string_view packageId) {
  return "https://play.google.com/store/apps/details?id=" + std::string(packageId) + "&pli=1";
}

// ----- the share panel ----------------------------------------------------------------------

void GiveUsRatePanel::Build(ui::Panel& panel) {
  giveUsRatePnl = &panel;
  panel.rect = {340, 200, 600, 320};
  giveUsRatePnlTxt = &panel.Add<ui::WrappedLabel>("giveUsRatePnlTxt", {50, 50, 500, 130});
  giveUsRatePnlTxt->size = 28;
  giveUsRatePnlTxt->bold = true;
  giveUsRatePnlLaterBtnTxt = &panel.Add<ui::Button>("later", {60, 218, 220, 62});
  giveUsRatePnlLaterBtnTxt->text = Tr("Daha Sonra", "Later");
  giveUsRatePnlLaterBtnTxt->fill = ui::style::kButtonOff;
  giveUsRatePnlBtnTxt = &panel.Add<ui::Button>("share", {320, 218, 220, 62});
  ui::Button& close = ui::Panel_AddCloseButton(panel, 544, nullptr);
  for (ui::Button* b : {giveUsRatePnlLaterBtnTxt, giveUsRatePnlBtnTxt}) b->textSize = 24;
  // The handlers play the click themselves through Click().
  for (ui::Button* b : {giveUsRatePnlLaterBtnTxt, giveUsRatePnlBtnTxt, &close}) b->playSound = false;
  // The component is looked up at the click, not captured here: PromptPanels_Add builds this panel
  // before it adds GiveUsRateButtonClick.
  giveUsRatePnlBtnTxt->onClick = [] { Required(GiveUsRateButtonClick::giveUsRateButtonClick).GotToGooglePlay(); };
  auto closeIt = [] { Required(GiveUsRateButtonClick::giveUsRateButtonClick).CloseGiveUsRatePnlBtnClick(); };
  giveUsRatePnlLaterBtnTxt->onClick = closeIt;
  close.onClick = closeIt;
}

void GiveUsRatePanel::OpenIt() {
  if (giveUsRatePnlTxt)
    giveUsRatePnlTxt->text = Tr("Oyunu paylaş arkadaşların ilk senden duysun!",
                                "Share the game, let your friends hear from you first!");
  if (giveUsRatePnlBtnTxt) giveUsRatePnlBtnTxt->text = Tr("Paylaş", "Share");
  SetPanel::OpenPanel(giveUsRatePnl, 0.2f);
}

void GiveUsRatePanel::CloseIt() { SetPanel::ClosePanel(giveUsRatePnl, 0.2f); }

void GiveUsRateButtonClick::GotToGooglePlay() {
  Click();
  Game_Sequences().Start(ShareAndroidText(Prompt_Settings().storePage), object());
  Required(GiveUsRatePanel::giveUsRatePanel).CloseIt();
}

void GiveUsRateButtonClick::CloseGiveUsRatePnlBtnClick() {
  Click();
  Required(GiveUsRatePanel::giveUsRatePanel).CloseIt();
}

// `lnk` is taken by value so that the coroutine's frame holds its own copy across the wait; a
// reference could outlive the caller's string.
eng::Seq GiveUsRateButtonClick::ShareAndroidText(std::string lnk) {
  co_await eng::Wait(0);
  try {
    eng::SendIntent intent;
    intent.action = std::string(eng::kActionSend);
    intent.type = "text/plain";
    intent.extras = {{std::string(eng::kExtraTitle), "TITLE"}, {std::string(eng::kExtraText), lnk}};
    intent.initialIntents = {Prompt_Settings().sharePackage};
    eng::Phone& phone = eng::Phone_Current();
    phone.StartActivity(phone.CurrentActivity(), intent);
  } catch (...) {
    // Silent: no share targets is all the player sees.
  }
}

// ----- the other-games panel ----------------------------------------------------------------

void OtherOurGamesPanel::Build(ui::Panel& panel) {
  otherOurGamesPnl = &panel;
  panel.rect = {190, 108, 900, 480};  // clear of the table buttons' corner
  otherOurGamesPnlTxt = &panel.Add<ui::Label>("otherOurGamesPnlTxt", {30, 20, 840, 54});
  otherOurGamesPnlTxt->size = 32;
  otherOurGamesPnlTxt->bold = true;
  otherOurGamesPnlTxt->color = ui::style::kTitle;
  const PromptSettings& settings = Prompt_Settings();
  for (int k = 0; k < kSiblingCount; ++k) {
    // Three columns 280 apart and two rows 152 apart: k = 4 is column 1, row 1, so x = 320, y =
    // 244. The last tile ends at x 860, y 380, inside the panel's width of 900 and above the
    // buttons at 406.
    float x = 40 + float(k % 3) * 280, y = 92 + float(k / 3) * 152;
    ui::Box& tile = panel.Add<ui::Box>("sibling" + std::to_string(k + 1), {x, y, 260, 136});
    tile.fill = {1, 1, 1, 0.06f};
    tile.radius = 14;
    ui::Label& name = panel.Add<ui::Label>("siblingName" + std::to_string(k + 1), {x + 10, y + 8, 240, 48});
    const std::string& id = settings.otherGamePackages[size_t(k)];
    size_t dot = id.rfind('.');
    // The last part of the id serves as the name: "com.example.chess" shows "chess". An empty slot
    // shows its number, "Game 3" for k = 2.
    name.text = id.empty() ? std::string(Tr("Oyun ", "Game ")) + std::to_string(k + 1)
                : dot == std::string::npos ? id : id.substr(dot + 1);
    name.size = 24;
    name.bold = true;
    siblingNames[size_t(k)] = &name;
    ui::Button& b = panel.Add<ui::Button>("siblingBtn" + std::to_string(k + 1), {x + 10, y + 66, 240, 56});
    b.textSize = 19;
    b.playSound = false;
    b.onClick = [k] { OtherOurGamesButton::ClickIt(k + 1); };
    siblingBtns[size_t(k)] = &b;
  }
  suggestionNeverTxt = &panel.Add<ui::Button>("never", {200, 406, 230, 56});
  suggestionNeverTxt->fill = ui::style::kButtonAlt;
  suggestionLaterTxt = &panel.Add<ui::Button>("later", {470, 406, 230, 56});
  suggestionLaterTxt->fill = ui::style::kButtonOff;
  for (ui::Button* b : {suggestionNeverTxt, suggestionLaterTxt}) {
    b->textSize = 22;
    b->playSound = false;
    b->onClick = [] { OtherOurGamesButton::CloseOurGamesPnlBtnClick(); };
  }
}

void OtherOurGamesPanel::OpenIt() {
  SetPanel::Open();
  if (otherOurGamesPnlTxt) otherOurGamesPnlTxt->text = Tr("Diğer oyunlarımızı denedinizmi?", "Have you tried our other games?");
  for (ui::Button* b : siblingBtns)
    if (b) b->text = Tr("Google play'e git", "Go to Google play");
  if (suggestionLaterTxt) suggestionLaterTxt->text = Tr("Daha Sonra", "Later");
  if (suggestionNeverTxt) suggestionNeverTxt->text = Tr("Tekrar sorma", "Never ask");
  // Must follow the loop above, which gives each button the store text and would overwrite
  // "Loaded".
  IsPackageInstalled();
  if (otherOurGamesPnl) otherOurGamesPnl->Open(0.2f);
  eng::Redraw_Request();
}

void OtherOurGamesPanel::CloseIt() { SetPanel::ClosePanel(otherOurGamesPnl, 0.2f); }

void OtherOurGamesPanel::IsPackageInstalled() {
  if (!eng::Platform_IsAndroid()) return;
  const auto& packages = Prompt_Settings().otherGamePackages;
  // Ids must match exactly. The inner loop does not stop at a match, so an id listed in two slots
  // marks both buttons.
  for (const std::string& name : eng::Phone_Current().InstalledApplications(eng::kPhoneGetMetaData))
    for (size_t k = 0; k < packages.size(); ++k)
      if (!packages[k].empty() && packages[k] == name && siblingBtns[k]) {
        // Not clickable for the rest of the scene, even if the app is removed before the next opening.
        siblingBtns[k]->interactable = false;
        siblingBtns[k]->text = Tr("Yüklü", "Loaded");
      }
}

void OtherOurGamesButton::ClickIt(int i) {
  Click();
  if (i < 1 || i > kSiblingCount) return;
  const std::string& id = Prompt_Settings().otherGamePackages[size_t(i - 1)];
  // Build makes a button for each of the six slots, set or not, so a press on an empty one ends
  // here with a warning.
  if (!Prompt_IsPackageId(id)) {
    Log_Warning("PROMPT", "entry " + std::to_string(i) + " of the other games has no package id");
    return;
  }
  eng::Url_Open(Prompt_StoreAddress(id));
}

void OtherOurGamesButton::CloseOurGamesPnlBtnClick() {
  Click();
  Required(OtherOurGamesPanel::otherOurGamesPanel).CloseIt();
}

// Each AddComponent sets the class's static field, which is what the handlers' Required calls
// find. OtherOurGamesButton has only static functions and needs no component.
void PromptPanels_Add(eng::World& w) {
  eng::ObjectId share = w.Create("GiveUsRatePanel");
  w.AddComponent<GiveUsRatePanel>(share).Build(ui::Panel_Add(w, share, "giveUsRatePnl", kLayerSharePanel));
  w.AddComponent<GiveUsRateButtonClick>(share);
  eng::ObjectId other = w.Create("OtherOurGamesPanel");
  w.AddComponent<OtherOurGamesPanel>(other).Build(ui::Panel_Add(w, other, "otherOurGamesPnl", kLayerOtherGamesPanel));
}

}  // namespace fs
