// The result table, the match end with its gold award, and the win panel.
//
// At every deal end the result panel opens over the table with one row per seat (name, avatar,
// match total coloured by rank) and one column per deal of the match (each deal's score coloured
// by sign). When the match is over its continue button gives way to the new-game button; a human
// who finished alone on top is paid four times the stake and celebrated: a banner, fireworks,
// confetti, applause, and the win panel counting up to the prize.
//
// Seats are told apart by seat, never by name: names are free text, and a computer seat that
// carries the human's name neither takes the human's colour nor wins the human's gold.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

// Colours of the result table.
namespace result_colors {
inline constexpr eng::Color kRank[4] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0.49803922f, 0, 1}, {1, 0, 0, 1}};
inline constexpr eng::Color kPositive{0.12941177f, 1, 0, 1};
inline constexpr eng::Color kNotPositive{1, 0, 0, 1};
inline constexpr eng::Color kNotPlayed{0, 0, 0, 1};
inline constexpr eng::Color kCellBg{0.12941177f, 1, 0, 1};
}  // namespace result_colors

// A background whose colour is given as the scene's image colour would be: drawn as a rim of
// that colour around a fill that mixes it into the panel's dark ground.
struct TintedBox : ui::Widget {
  eng::Color color{1, 1, 1, 1};
  float fillMix = 0.3f;  // how much of `color` the fill takes
  float radius = 8;
  void Draw(eng::DrawContext& dc, ui::Vec2 origin) const override;
};

inline constexpr int kResultDeals = 6;

class FinishPanel : public eng::Component {
 public:
  static inline FinishPanel* finishPanel = nullptr;
  SelfReference<&finishPanel> self_{this};

  ui::Panel* finishPnl = nullptr;  // scene data

  // Sets the panel-open flag and scales the panel open in 0.2 s.
  void OpenIt();
  // Clears the panel-open flag and scales the panel closed in 0.2 s.
  void CloseIt();
};

class FinishTheGame : public eng::Component {
 public:
  static inline FinishTheGame* finishTheGame = nullptr;
  SelfReference<&finishTheGame> self_{this};

  // Scene data: the result table's rows (index 0 is row 1) and deal cells ([row][deal]).
  std::array<ui::Label*, 4> playerNameTxt{}, playerScoreTxt{};
  std::array<TintedBox*, 4> playerScoreBg{};
  std::array<ui::Image*, 4> avatar{};
  std::array<int, 4> avatarIndex{};  // the picture each row's avatar shows
  std::array<std::array<ui::Label*, kResultDeals>, 4> scoreTxt{};
  std::array<std::array<TintedBox*, kResultDeals>, 4> scoreBg{};
  std::array<ui::Label*, kResultDeals> columnTitle{};
  ui::Button* continueBtn = nullptr;  // next deal
  ui::Button* newAGameBtn = nullptr;  // back to the start panel
  eng::ObjectId player0Bg;            // the winner banner: shown while this object is active
  ui::Label* player0NameTxt = nullptr;
  ui::Image* avatar0 = nullptr;
  int avatar0Index = 0;
  std::vector<ui::Widget*> bannerWidgets;

  eng::ParticleSystem firePs1{eng::Particles_Fireworks(), 101};
  eng::ParticleSystem firePs2{eng::Particles_Fireworks(), 202};
  eng::ParticleSystem confettiPs{eng::Particles_Confetti(), 303};

  std::vector<int> lstPuan;  // the four totals from the highest down, rebuilt by WriteResult
  int awardWon = 0;          // the gold the human won at the last match end

  // Creates the result table, the banner and the two buttons on `panel`.
  void Build(ui::Panel& panel);

  // Fills the table from the standings (PlayManager::winning, seat order).
  void WriteResult();
  // Every deal cell reads "0" on the cell background colour.
  void ResetScores();
  // For a new match: banner hidden, continue shown, new game hidden.
  void StartIt();
  // Ends the match: settles the stake, celebrates a win, swaps the buttons.
  void FinishIt();

  void Update() override;
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 1350; }
  void Draw(eng::DrawContext& dc) const override;

 private:
  eng::Seq PlayFireworks(float after);
  eng::Seq StopEffects(float after);
};

class WinPanel : public eng::Component {
 public:
  static inline WinPanel* winPanel = nullptr;
  SelfReference<&winPanel> self_{this};
  WinPanel();

  ui::Panel* winPnl = nullptr;  // scene data
  ui::Label* winPnlGoldCountTxt = nullptr;
  ui::Button* winPnlDoubleBtnTxt = nullptr;  // the double button, with its label
  std::vector<eng::ParticleSystem> confettiPs;  // seven, around the panel
  float cntFloat = 0;  // the value the counter shows

  // Creates the counter, the double and close buttons and the seven confetti effects on `panel`.
  void Build(ui::Panel& panel);
  // Sets the panel-open flag, counter at 0, scales open in 0.5 s, then counts up to p.
  void OpenIt(int p);
  // With b the confetti and its sound start; then the counter counts to p in 2 s, OutQuad.
  void GoldCountCounter(int p, bool b);
  float GetCnt() const { return cntFloat; }
  void SetCnt(float x);
  // Clears the panel-open flag and scales closed in 0.2 s.
  void CloseIt();

  void Update() override;
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 1450; }
  void Draw(eng::DrawContext& dc) const override;
};

// The avatar picture of a stored avatar index; an index outside the pictures shows the nearest.
int Avatar_Picture(int storedIndex);

}  // namespace fs
