// The settings panel of the table screen, with its two tabs.
//
// The settings tab sets the deals per match, the game speed, the game mode, the play mode (a
// card played by a tap or by dragging) and the table background, and carries the privacy-policy
// and terms links; the names tab sets the four seats' names and avatar pictures. Each tab shows
// the stored values when it opens and writes them back only when its save button is pressed; a
// save applies at once to the computer delay, the play mode, the table background and the
// header's names and avatars. Closing the panel drops what was not saved.
//
// A toggle's value is its name: the speed toggles "Fast" and "Normal", the mode toggles "1" to
// "3", the play-mode toggles "1" (tap) and "2" (drag), the background toggles "1" up to their
// number. An avatar picture is named by its index in the avatar list ("0", "1", ...): the names
// tab stores a seat's avatar by reading the name of the picture it shows.
//
// The avatar arrows keep their own position in the list, 0 when the table screen starts: they do
// not follow the stored avatar or the picture the names tab put up, so the first press after an
// opening shows the picture next to where that seat's arrows last were. The first-hand-trump
// toggle is shown and can be switched, but nothing reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

// The number of background choices the settings tab offers. The table and the marks handle ten
// backgrounds; the tab's pre-selection knows only the first nine, so it offers those nine.
inline constexpr int kBackgroundChoices = 9;
inline constexpr int kBackgrounds = 10;

// The web pages of the two links (build settings).
std::string_view Settings_PrivacyPolicyAddress();
std::string_view Settings_TermsAddress();

// What the save makes of a non-empty deals field: parsed as a decimal integer (optional sign,
// white space around it allowed), written back in plain form or as "1" when it does not parse,
// then held to 1..5 with the range message.
struct DealsInput {
  std::string text;           // the field's new text
  bool outOfRange = false;    // the range message is due
  int value = 1;              // what is stored
};
DealsInput Settings_ReadDeals(std::string_view field);

// An avatar picture of the list: its name is its index as decimal text.
struct AvatarPicture {
  std::string name;
  int texture = 0;  // index into the avatar art
};

// An image that shows one avatar picture, or none.
struct AvatarImage : ui::Widget {
  const AvatarPicture* picture = nullptr;
  void Draw(eng::DrawContext& dc, ui::Vec2 origin) const override;
};

// A background choice: a swatch of its felt.
struct BackgroundToggle : ui::Toggle {
  int felt = 0;  // 0-based
  void Draw(eng::DrawContext& dc, ui::Vec2 origin) const override;
};

class SettingsPanel : public eng::Component {
 public:
  static inline SettingsPanel* settingsPanel = nullptr;
  SelfReference<&settingsPanel> self_{this};

  // Scene data (Build).
  ui::Panel* settingsPnl = nullptr;
  ui::Button* settingsBtn = nullptr;  // the two tabs; their colour shows which is active
  ui::Button* namesBtn = nullptr;
  ui::Label* settingsBtnTxt = nullptr;
  ui::Label* namesBtnTxt = nullptr;
  ui::Box* settingsPnl1 = nullptr;  // the two tab pages; each page's widgets show with it
  ui::Box* namesPnl = nullptr;
  ui::Label* deductFromTheNumberTxt = nullptr;
  ui::Label* gameSpeedTxt = nullptr;
  ui::Label* gameModeTxt = nullptr;
  ui::Label* tothrowpaperTxt = nullptr;
  ui::Label* firstHandTrumpTxt = nullptr;
  ui::Label* bgTxt = nullptr;
  ui::TextField* inputNumberOfStart = nullptr;
  ui::Toggle* gameSpeedFastToggle = nullptr;
  ui::Toggle* gameSpeedSlowToggle = nullptr;
  std::array<ui::Toggle*, 3> gameModeToggleGroup{};  // Easy, Normal, Hard
  std::vector<BackgroundToggle*> bgColorLst;         // entry k - 1 for background k
  // The tab pictures; entries 0 (settings, not chosen), 2 (names, not chosen), 3 (settings,
  // chosen) and 5 (names, chosen) are used.
  std::array<eng::Color, 6> spBtnLst{};
  std::array<ui::Toggle*, 2> tothrowpaperToggleGroup{};  // tap, drag
  ui::Toggle* firstHandTrumpToggle = nullptr;
  std::array<ui::Label*, 4> playerNameTxt{};    // player1NameTxt .. player4NameTxt
  std::array<ui::TextField*, 4> inputPlayerName{};  // inputPlayer1Name .. inputPlayer4Name
  std::array<AvatarImage*, 4> avatar{};         // avatar1 .. avatar4
  ui::Label* privacyPolicyTxt = nullptr;
  ui::Button* privacyPolicyLnk = nullptr;
  ui::Button* termsLnk = nullptr;
  ui::Button* termsLnk1 = nullptr;
  std::vector<AvatarPicture> spLst;  // the avatar pictures; a stored avatar index points here
  ui::Panel* settingsButtonBar = nullptr;  // the table's settings button ("settings") stands on it

  // Creates the panel's widgets on `panel` (closed) and binds its buttons.
  void Build(ui::Panel& panel);

  // p true: opens the panel; false: only switches an open panel to its settings tab.
  void OpenIt(bool p);
  void OpenNamePanel();
  void CloseIt();
  void ShowSettings();
  void ShowNames();

  // Which tab is shown: true the settings tab.
  bool SettingsTabShown() const;

 private:
  void ShowPage(bool settingsTab);
  std::vector<ui::Widget*> settingsPage_, namesPage_;
  ui::Button* saveSettingsBtn_ = nullptr;
  ui::Button* saveNamesBtn_ = nullptr;
};

// The table's settings button and the panel's tab and close buttons.
struct SettingsButtonClick {
  static void ClickIt(bool p);
  static void NamesButtonClick();
  static void CloseClick();
};

class SaveSettingsButtonClick : public eng::Component {
 public:
  ui::TextField* inputNumberOfStart = nullptr;
  std::vector<ui::Toggle*> gameSpeedToggleGroup, gameModeToggleGroup, tothrowpaperToggleGroup, bgToggleGroup;
  ui::Toggle* firstHandTrumpToggle = nullptr;  // nothing reads it
  ui::Label* messageTxt = nullptr;   // "Saved"
  ui::Label* messageTxt1 = nullptr;  // the range message

  void SaveIt();
  static void PrivacyPolicyClick();
};

class SaveNamesButtonClick : public eng::Component {
 public:
  std::array<ui::TextField*, 4> inputPlayerName{};
  ui::Label* messageTxt1 = nullptr;
  std::array<AvatarImage*, 4> avatar{};
  std::string n1, n2, n3, n4;  // the names being saved

  void SaveIt();
};

class SetAvatarButtonClick : public eng::Component {
 public:
  const std::vector<AvatarPicture>* spLst = nullptr;
  std::array<AvatarImage*, 4> avatar{};
  std::array<int, 4> spCnt{};  // spCnt1 .. spCnt4: where each seat's arrows are in the list

  void nextBtn1Click() { Step(1, +1); }
  void previousBtn1Click() { Step(1, -1); }
  void nextBtn2Click() { Step(2, +1); }
  void previousBtn2Click() { Step(2, -1); }
  void nextBtn3Click() { Step(3, +1); }
  void previousBtn3Click() { Step(3, -1); }
  void nextBtn4Click() { Step(4, +1); }
  void previousBtn4Click() { Step(4, -1); }

 private:
  void Step(int seat, int step);
};

// The terms link of both tabs.
struct ButtonControl {
  static void TermsClick();
};

// The table's background: one of ten felts, from the stored "background".
class SetBackground : public eng::Component {
 public:
  static inline SetBackground* setBackground = nullptr;
  SelfReference<&setBackground> self_{this};
  int background = 1;  // the felt in use, 1..10

  void Start() override { SetIt(); }
  // Stored 1..10: that felt and its mark; anything else the first.
  void SetIt();
};

// The marks of the settings tab that show which background the table has.
class BgToggleSelect : public eng::Component {
 public:
  static inline BgToggleSelect* bgToggleSelect = nullptr;
  SelfReference<&bgToggleSelect> self_{this};
  std::vector<ui::Widget*> choseBg;  // entry k - 1 for background k

  // Hides every mark, then shows mark i when there is one (1 <= i <= 10).
  void SelectIt(int i);
};

// Adds the settings panel and the table's settings button to the scene.
void SettingsPanel_Add(eng::World& world);

}  // namespace fs
