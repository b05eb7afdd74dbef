// The SDL layer on the dummy video driver: a table frame saved and read back, which side of a
// card shows, the letterbox, input translation, the text cache, the UI transform, and frames
// drawn only where they changed.
#include "engine/video.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/card.h"
#include "engine/card_art.h"
#include "tests/support/picture.h"

namespace fs::eng {
namespace {

using test::Picture;
using test::Rgb;
using test::IsRedInk;
using test::IsDarkInk;
using test::IsCream;
using test::IsFeltGreen;

std::string TempPng(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("fourseat_" + name + "_" + std::to_string(getpid()) + ".png")).string();
}

class HeadlessVideo : public ::testing::Test {
 protected:
  void SetUp() override { Open(1280, 720); }
  void Open(int w, int h) {
    video_ = std::make_unique<Video>();
    VideoConfig config;
    config.headless = true;
    config.width = w;
    config.height = h;
    std::string error;
    ASSERT_TRUE(video_->Init(config, &error)) << error;
  }
  // A solid picture, or two colours side by side (left half, right half).
  TextureId Solid(uint32_t left, uint32_t right, int w = 16, int h = 16) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = x < w / 2 ? left : right;
    return video_->CreateTexture(w, h, px.data());
  }
  std::unique_ptr<Video> video_;
};

Mat4 CardModel(Vec3 pos, Vec3 euler) { return Mat4::TRS(pos, euler, {0.2f, 0.18f, 1}); }
constexpr float kCardW = 5, kCardH = 7.2f;

TEST_F(HeadlessVideo, GivenATableFrame_WhenSavedAndReadBack_ThenCardsPanelAndTextShowTheirColours) {
  CardArt art;
  ASSERT_TRUE(CardArt_Create(*video_, art));
  Camera camera;
  const Vec3 faceUp{-3, 2.5f, 0}, faceDown{0, 2.5f, 0}, tilted{3, 2.5f, 0};
  const int hearts = int(fs::Suit::Hearts), spades = int(fs::Suit::Spades), ace = 0;

  video_->BeginFrame({0, 0, 0, 1});
  video_->DrawUiTexture({0, 0, Video::kRefWidth, Video::kRefHeight}, art.felt[0]);
  video_->DrawWorldQuad(camera, CardModel(faceUp, {0, 0, 0}), kCardW, kCardH, art.face[hearts][ace], art.back);
  video_->DrawWorldQuad(camera, CardModel(faceDown, {0, 180, 0}), kCardW, kCardH, art.face[hearts][ace], art.back);
  video_->DrawWorldQuad(camera, CardModel(tilted, {50, 0, 0}), kCardW, kCardH, art.face[spades][ace], art.back);
  video_->DrawUiRect({400, 540, 480, 140}, {0.08f, 0.08f, 0.12f, 1}, 16);
  video_->DrawUiText("İhale Şanslı ğüöçı ♠♥♦♣", {640, 610}, 30, {1, 1, 1, 1}, Align::Center, Align::Center);
  std::string path = TempPng("video_smoke");
  ASSERT_TRUE(video_->SavePng(path));
  video_->Present();

  Picture png(path);
  ASSERT_TRUE(png.Loaded()) << IMG_GetError();
  EXPECT_EQ(png.Width(), 1280);
  EXPECT_EQ(png.Height(), 720);

  // The face-up ace of hearts: a red pip in the middle, card stock to the side of it.
  Vec2 a = camera.WorldToScreen(faceUp);
  float cardPx = camera.FocalPixels() / 10.0f;  // one world unit at the table's depth
  EXPECT_TRUE(IsRedInk(png.Mean(int(a.x), int(a.y))));
  EXPECT_TRUE(IsCream(png.Mean(int(a.x - 0.4f * cardPx), int(a.y))));
  // The turned card shows the back: deep red, neither stock nor felt, all over.
  Vec2 b = camera.WorldToScreen(faceDown);
  for (float dy : {-0.4f, 0.0f, 0.4f}) {
    Rgb p = png.Mean(int(b.x - 0.3f * cardPx), int(b.y + dy * cardPx));
    SCOPED_TRACE(dy);
    EXPECT_GT(p.r, p.g + 40);
    EXPECT_FALSE(IsCream(p));
  }
  // The card tilted about x is drawn foreshortened, its centre still on the spade.
  Vec2 c = camera.WorldToScreen(tilted);
  EXPECT_TRUE(IsDarkInk(png.Mean(int(c.x), int(c.y))));
  EXPECT_TRUE(IsFeltGreen(png.Mean(int(c.x), int(c.y - 0.6f * cardPx))));  // above its shortened top
  // The panel: dark inside, white glyphs in the middle, felt beyond its rounded corner.
  EXPECT_LT(png.Mean(410, 660).r, 40);
  int bright = 0;
  for (int x = 420; x < 860; ++x) bright += png.At(x, 610).r > 200 ? 1 : 0;
  EXPECT_GT(bright, 20);
  EXPECT_TRUE(IsFeltGreen(png.At(400, 540)));
  std::filesystem::remove(path);
}

TEST_F(HeadlessVideo, GivenCardArt_ThenEveryPictureExistsAtItsSize) {
  CardArt art;
  ASSERT_TRUE(CardArt_Create(*video_, art));
  std::vector<TextureId> all;
  for (auto& suit : art.face)
    for (TextureId t : suit) {
      EXPECT_EQ(video_->TextureSize(t), (Vec2{kCardTextureWidth, kCardTextureHeight}));
      all.push_back(t);
    }
  EXPECT_EQ(video_->TextureSize(art.back), (Vec2{kCardTextureWidth, kCardTextureHeight}));
  for (TextureId t : art.felt) EXPECT_EQ(video_->TextureSize(t), (Vec2{kFeltTextureWidth, kFeltTextureHeight}));
  all.push_back(art.back);
  all.insert(all.end(), std::begin(art.felt), std::end(art.felt));
  all.insert(all.end(), std::begin(art.suitIcon), std::end(art.suitIcon));
  all.insert(all.end(), std::begin(art.avatar), std::end(art.avatar));
  all.push_back(art.softDot);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(all[i].IsValid()) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]);
  }
}

char Classify(Rgb p) {
  if (p.r > 200 && p.g > 200 && p.b < 60) return 'y';
  if (p.r > 200 && p.g < 60 && p.b < 60) return 'r';
  if (p.g > 200 && p.r < 60 && p.b < 60) return 'g';
  if (p.b > 200 && p.r < 60 && p.g < 60) return 'b';
  return '?';
}

// Which picture covers the quad for a given turn, and which of its halves lies on the screen's
// left. Front: red | green; back: blue | yellow. Turned about y the back reads left to right
// like the front; turned about x it is upside down (a half turn), never mirrored.
TEST_F(HeadlessVideo, GivenQuadTurns_ThenFrontOrBackShowsUnmirrored) {
  TextureId front = Solid(0xFFFF0000, 0xFF00FF00), back = Solid(0xFF0000FF, 0xFFFFFF00);
  struct Case {
    const char* name;
    Vec3 euler;
    char left, right;
  } cases[] = {
      {"unturned", {0, 0, 0}, 'r', 'g'},
      {"turned about y", {0, 180, 0}, 'b', 'y'},
      {"nearly turned", {0, 170, 0}, 'b', 'y'},
      {"turned part way", {0, 80, 0}, 'r', 'g'},
      {"turned about x", {180, 0, 0}, 'y', 'b'},
      {"tilted about z", {0, 0, 30}, 'r', 'g'},
      {"turned and tilted", {0, 180, 20}, 'b', 'y'},
  };
  Camera camera;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    video_->BeginFrame({0, 0, 0, 1});
    Vec3 pos{0, 2.5f, 0};
    video_->DrawWorldQuad(camera, Mat4::TRS(pos, k.euler, {1, 1, 1}), 2, 2, front, back);
    std::string path = TempPng("video_turn");
    ASSERT_TRUE(video_->SavePng(path));
    Picture png(path);
    ASSERT_TRUE(png.Loaded());
    Vec2 c = camera.WorldToScreen(pos);
    // A little less than halfway into each half of the drawn quad.
    float offset = std::fabs(std::cos(k.euler.y * kDegToRad)) * camera.FocalPixels() / 10.0f * 0.4f;
    EXPECT_EQ(Classify(png.Mean(int(c.x - offset), int(c.y), 1)), k.left);
    EXPECT_EQ(Classify(png.Mean(int(c.x + offset), int(c.y), 1)), k.right);
    std::filesystem::remove(path);
  }
}

TEST_F(HeadlessVideo, GivenDegenerateQuads_ThenTheyAreSkipped) {
  TextureId t = Solid(0xFFFFFFFF, 0xFFFFFFFF);
  Camera camera;
  video_->BeginFrame({0, 0, 0, 1});
  uint64_t skipped = video_->Stats().worldQuadsSkipped;
  video_->DrawWorldQuad(camera, Mat4::TRS({0, 0, 0}, {}, {0, 0, 0}), 5, 7.2f, t, t);        // scale 0
  video_->DrawWorldQuad(camera, Mat4::TRS({0, 0, -12}, {}, {1, 1, 1}), 5, 7.2f, t, t);      // behind
  video_->DrawWorldQuad(camera, Mat4::TRS({0, 0, -10}, {}, {1, 1, 1}), 5, 7.2f, t, t);      // straddles
  video_->DrawWorldQuad(camera, Mat4::TRS({0, 0, 0}, {0, 180, 0}, {1, 1, 1}), 5, 7.2f, t, {});  // no back
  EXPECT_EQ(video_->Stats().worldQuadsSkipped, skipped + 4);
}

TEST_F(HeadlessVideo, GivenASquareWindow_ThenTheReferenceAreaIsLetterboxedAndPointerMapsBack) {
  Open(1000, 1000);
  EXPECT_FLOAT_EQ(video_->PixelScale(), 1000.0f / 1280.0f);
  Rect view = video_->Viewport();
  EXPECT_FLOAT_EQ(view.x, 0);
  EXPECT_FLOAT_EQ(view.y, (1000 - 562.5f) / 2);
  video_->BeginFrame({1, 0, 0, 1});
  video_->DrawUiRect({1180, 620, 300, 300}, {0, 0, 1, 1});  // runs past the corner: clipped to the area
  std::string path = TempPng("video_letterbox");
  ASSERT_TRUE(video_->SavePng(path));
  Picture png(path);
  ASSERT_TRUE(png.Loaded());
  EXPECT_EQ(png.Width(), 1000);
  EXPECT_EQ(png.Height(), 1000);
  EXPECT_EQ(png.At(500, 100).r, 0);  // bar
  EXPECT_EQ(png.At(500, 950).r, 0);  // bar
  EXPECT_GT(png.At(500, 500).r, 250);
  EXPECT_GT(png.At(990, 770).b, 250);  // the blue rectangle's visible part
  EXPECT_EQ(png.At(990, 790).b, 0);    // below the area: still bar
  std::filesystem::remove(path);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 500;
  e.button.y = 500;
  SDL_PushEvent(&e);
  std::vector<InputEvent> events;
  video_->PollEvents(events);
  // The window's own events (shown, exposed) ask for a redraw; only the press is a pointer.
  std::erase_if(events, [](const InputEvent& ev) { return ev.type != InputEvent::Type::Pointer; });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(events[0].pos.x, 640, 0.01);
  EXPECT_NEAR(events[0].pos.y, 360, 0.01);
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

TEST_F(HeadlessVideo, GivenMouseEvents_ThenTheyBecomeOneTouch) {
  std::vector<InputEvent> flush;
  video_->PollEvents(flush);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  SDL_Event repeat = key;
  repeat.key.repeat = 1;
  const SDL_Event sent[] = {
      Mouse(SDL_MOUSEMOTION, 5, 5),                    // not pressed: nothing
      Mouse(SDL_MOUSEBUTTONDOWN, 100, 200),            // Began
      Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT),  // other buttons: nothing
      Mouse(SDL_MOUSEMOTION, 110, 210),                // Moved
      Mouse(SDL_MOUSEBUTTONUP, 120, 220),              // Ended
      Mouse(SDL_MOUSEBUTTONUP, 120, 220),              // not pressed any more: nothing
      Mouse(SDL_MOUSEBUTTONDOWN, 300, 300),            // Began
      focus,                                           // Canceled where it was
      key,
      repeat,                                          // auto-repeat: nothing
  };
  for (SDL_Event e : sent) SDL_PushEvent(&e);
  std::vector<InputEvent> got;
  EXPECT_TRUE(video_->PollEvents(got));
  struct Expected {
    InputEvent::Type type;
    PointerPhase phase;
    Vec2 pos;
  } want[] = {
      {InputEvent::Type::Pointer, PointerPhase::Began, {100, 200}},
      {InputEvent::Type::Pointer, PointerPhase::Moved, {110, 210}},
      {InputEvent::Type::Pointer, PointerPhase::Ended, {120, 220}},
      {InputEvent::Type::Pointer, PointerPhase::Began, {300, 300}},
      {InputEvent::Type::Pointer, PointerPhase::Canceled, {300, 300}},
      {InputEvent::Type::Key, PointerPhase::Began, {}},
  };
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, want[i].type);
    if (want[i].type != InputEvent::Type::Pointer) continue;
    EXPECT_EQ(got[i].phase, want[i].phase);
    EXPECT_EQ(got[i].pos, want[i].pos);
  }
  EXPECT_EQ(got.back().key, kKeyF12);
}

TEST_F(HeadlessVideo, GivenAQuitRequest_ThenPollReportsItOnceAndStaysFalse) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::vector<InputEvent> got;
  EXPECT_FALSE(video_->PollEvents(got));
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().type, InputEvent::Type::Quit);
  SDL_PushEvent(&quit);
  std::vector<InputEvent> again;
  EXPECT_FALSE(video_->PollEvents(again));
  for (const InputEvent& e : again) EXPECT_NE(e.type, InputEvent::Type::Quit);
}

TEST_F(HeadlessVideo, GivenUnchangedLabels_ThenLaterFramesCostNoFontWork) {
  const Color white{1, 1, 1, 1};
  auto frame = [&] {
    video_->BeginFrame({0, 0, 0, 1});
    video_->DrawUiText("TOPLAM", {10, 10}, 24, white);
    video_->DrawUiText("İHALE", {10, 40}, 24, white, Align::Start, Align::Start, true);
    video_->DrawUiText("KOZ", {10, 70}, 24, {1, 1, 1, 0.5f});  // alpha does not make a new entry
  };
  frame();
  uint64_t renders = video_->Stats().textRenders;
  frame();
  frame();
  EXPECT_EQ(video_->Stats().textRenders, renders);
  video_->DrawUiText("TOPLAM", {10, 10}, 24, {1, 0, 0, 1});  // another colour is another picture
  EXPECT_EQ(video_->Stats().textRenders, renders + 1);
  video_->DrawUiText("TOPLAM", {10, 10}, 30, white);  // and another size
  EXPECT_EQ(video_->Stats().textRenders, renders + 2);
}

TEST_F(HeadlessVideo, GivenMoreLabelsThanTheCacheHolds_ThenTheLeastRecentlyUsedGo) {
  const Color white{1, 1, 1, 1};
  video_->BeginFrame({0, 0, 0, 1});
  video_->DrawUiText("first", {0, 0}, 20, white);
  video_->DrawUiText("kept", {0, 0}, 20, white);
  for (int i = 0; i < Video::kTextCacheCapacity + 40; ++i) {
    video_->DrawUiText("label " + std::to_string(i), {0, 0}, 20, white);
    video_->DrawUiText("kept", {0, 0}, 20, white);  // used all along
  }
  EXPECT_LE(video_->Stats().textCacheEntries, Video::kTextCacheCapacity);
  uint64_t renders = video_->Stats().textRenders;
  video_->DrawUiText("kept", {0, 0}, 20, white);
  EXPECT_EQ(video_->Stats().textRenders, renders);
  video_->DrawUiText("first", {0, 0}, 20, white);
  EXPECT_EQ(video_->Stats().textRenders, renders + 1);
}

TEST_F(HeadlessVideo, GivenText_ThenMeasuresGrowWithSizeWeightAndLines) {
  Vec2 small = video_->MeasureText("Şanslı oyuncu", 20);
  Vec2 big = video_->MeasureText("Şanslı oyuncu", 40);
  Vec2 bold = video_->MeasureText("Şanslı oyuncu", 20, true);
  Vec2 twoLines = video_->MeasureText("Şanslı\noyuncu", 20);
  EXPECT_GT(small.x, 50);
  EXPECT_NEAR(big.x / small.x, 2.0f, 0.15f);
  EXPECT_GT(bold.x, small.x);
  EXPECT_LT(twoLines.x, small.x);
  EXPECT_GT(twoLines.y, small.y * 1.8f);
  EXPECT_EQ(video_->MeasureText("", 20), (Vec2{}));
}

TEST_F(HeadlessVideo, GivenTextsOfAnyLength_ThenTheyAreCutToTheWidthAtTheEndOrTheStart) {
  const std::string ellipsis = "\u2026";
  std::string huge = "\u00c7" + std::string(99998, 'W') + "\u015f";  // a name edited outside the game
  std::string umlauts;
  for (int i = 0; i < 3000; ++i) umlauts += "\u00c4";
  struct Case {
    const char* name;
    std::string text;
    float width;
    bool whole;
  };
  const Case cases[] = {
      {"fits", "Ayşe", 200, true},
      {"just too long", "Oyuncu Bir Numara", 90, false},
      {"100,000 characters", huge, 250, false},
      {"two-byte letters", umlauts, 180, false},
      {"a second line", "Ali\nVeli", 200, false},
      {"room for nothing", "Ali", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string fitted = video_->FitText(c.text, 24, true, c.width);
    EXPECT_LE(video_->MeasureText(fitted, 24, true).x, c.width + 0.5f) << fitted;
    if (c.whole) {
      EXPECT_EQ(fitted, c.text);
    } else if (c.width > 10) {
      ASSERT_GE(fitted.size(), ellipsis.size() + 1);
      EXPECT_EQ(fitted.substr(fitted.size() - ellipsis.size()), ellipsis);
      EXPECT_EQ(c.text.rfind(fitted.substr(0, fitted.size() - ellipsis.size()), 0), 0u);  // a head of the text
    }
    // A text field's view: the end that fits, no ellipsis.
    std::string end = video_->FitTextEnd(c.text, 24, false, c.width);
    EXPECT_LE(video_->MeasureText(end, 24).x, c.width + 0.5f) << end;
    EXPECT_EQ(c.text.substr(c.text.size() - end.size()), end);
    if (c.whole) EXPECT_EQ(end, c.text);
    if (!c.whole && c.width > 60 && c.text.find('\n') == std::string::npos) EXPECT_GT(video_->MeasureText(end, 24).x, c.width - 40);
  }
  EXPECT_EQ(video_->FitText("", 24, true, 100), "");
}

TEST_F(HeadlessVideo, GivenAHugeNameDrawnEveryFrame_ThenItIsRenderedOnce) {
  const Color white{1, 1, 1, 1};
  std::string huge(100000, 'W');
  video_->BeginFrame({0, 0, 0, 1});
  video_->DrawUiText(video_->FitText(huge, 18, true, 200), {10, 10}, 18, white, Align::Start, Align::Start, true);
  uint64_t renders = video_->Stats().textRenders;
  for (int i = 0; i < 30; ++i) {
    video_->BeginFrame({0, 0, 0, 1});
    video_->DrawUiText(video_->FitText(huge, 18, true, 200), {10, 10}, 18, white, Align::Start, Align::Start, true);
  }
  EXPECT_EQ(video_->Stats().textRenders, renders);
  // Even a text over the cache's whole budget on its own is kept once rendered.
  std::string wide(5000, 'M');
  video_->DrawUiText(wide, {0, 0}, 40, white);
  renders = video_->Stats().textRenders;
  for (int i = 0; i < 5; ++i) video_->DrawUiText(wide, {0, 0}, 40, white);
  EXPECT_EQ(video_->Stats().textRenders, renders);
}

TEST(Fonts, GivenTheUiFonts_ThenTurkishLettersAndSuitsHaveGlyphs) {
  ASSERT_EQ(TTF_Init(), 0);
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    TTF_Font* font = TTF_OpenFont(path, 20);
    ASSERT_NE(font, nullptr) << path;
    for (Uint32 ch : {0x130u, 0x131u, 0x15Fu, 0x15Eu, 0x11Fu, 0x11Eu, 0xFCu, 0xF6u, 0xE7u, 0xC7u, 0x2660u, 0x2665u,
                      0x2666u, 0x2663u}) {
      SCOPED_TRACE(ch);
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << path;
    }
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

TEST_F(HeadlessVideo, GivenNestedUiTransforms_ThenDrawsScaleAboutTheirPivots) {
  video_->BeginFrame({0, 0, 0, 1});
  video_->PushUiTransform({0, 0}, 0.5f);
  video_->PushUiTransform({640, 360}, 0.5f);
  video_->DrawUiRect({0, 0, 1280, 720}, {1, 0, 0, 1});
  video_->PopUiTransform();
  video_->DrawUiRect({1280, 0, 1280, 720}, {0, 0, 1, 1});  // after one pop: half size, from (640, 0)
  video_->PopUiTransform();
  video_->PopUiTransform();  // one too many: ignored
  video_->DrawUiRect({0, 700, 10, 10}, {0, 1, 0, 1});
  std::string path = TempPng("video_transform");
  ASSERT_TRUE(video_->SavePng(path));
  Picture png(path);
  ASSERT_TRUE(png.Loaded());
  EXPECT_GT(png.At(300, 200).r, 250);   // inside (160..480, 90..270)
  EXPECT_EQ(png.At(500, 200).r, 0);
  EXPECT_EQ(png.At(150, 200).r, 0);
  EXPECT_GT(png.At(900, 100).b, 250);   // inside (640..1280, 0..360)
  EXPECT_EQ(png.At(900, 400).b, 0);
  EXPECT_GT(png.At(5, 705).g, 250);     // no transform left
  std::filesystem::remove(path);
}

TEST_F(HeadlessVideo, GivenSprites_ThenSolidAndTexturedQuadsLandWhereAsked) {
  TextureId white = Solid(0xFFFFFFFF, 0xFFFFFFFF, 32, 32);
  video_->BeginFrame({0, 0, 0, 1});
  const Sprite solid[] = {{{100, 100}, {20, 10}, 0, {1, 0, 0, 1}}, {{200, 100}, {20, 10}, 90, {0, 1, 0, 1}}};
  video_->DrawSprites(solid, TextureId{});
  const Sprite dots[] = {{{300, 100}, {16, 16}, 0, {0, 0, 1, 1}}};
  video_->DrawSprites(dots, white, true);
  std::string path = TempPng("video_sprites");
  ASSERT_TRUE(video_->SavePng(path));
  Picture png(path);
  ASSERT_TRUE(png.Loaded());
  EXPECT_GT(png.At(108, 100).r, 250);
  EXPECT_EQ(png.At(100, 108).r, 0);    // only 10 tall
  EXPECT_GT(png.At(200, 108).g, 250);  // turned a quarter: now 20 tall
  EXPECT_EQ(png.At(208, 100).g, 0);
  EXPECT_GT(png.At(300, 100).b, 250);
  std::filesystem::remove(path);
}

// A picture with something in every pixel: a gradient with a checker over it.
std::vector<uint32_t> Pattern(int w, int h, uint32_t seed) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t r = (x * 255 / w + seed * 40) & 0xFF, g = (y * 255 / h + seed * 90) & 0xFF;
      uint32_t b = ((x / 4 + y / 4) % 2) ? 220 : 40, a = (x + y) % 7 == 0 ? 128 : 255;
      px[size_t(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return px;
}

// Frame k of a scene in which some things move, some change and most stay: the felt, a still
// card, a still panel and a still picture drawn enlarged; a card flying, one turning, a panel
// opening, a label that changes once, sparks, a turned picture, and a picture dropped halfway.
void DrawMovingScene(Video& video, int k, const std::vector<TextureId>& pics, TextureId& dropped) {
  Camera camera;
  video.BeginFrame({0.02f, 0.1f, 0.05f, 1});
  video.DrawUiTexture({0, 0, Video::kRefWidth, Video::kRefHeight}, pics[0]);
  video.DrawWorldQuad(camera, CardModel({-4, -2, 0}, {0, 0, 0}), kCardW, kCardH, pics[1], pics[2]);
  video.DrawWorldQuad(camera, CardModel({-4 + 0.7f * float(k), 2 - 0.3f * float(k), 0}, {0, 0, 12.0f * float(k)}),
                      kCardW, kCardH, pics[1], pics[2]);
  video.DrawWorldQuad(camera, CardModel({3, -1, 0}, {0, 15.0f * float(k), 0}), kCardW, kCardH, pics[1], pics[2]);
  video.DrawUiRect({60, 480, 300, 180}, {0.1f, 0.1f, 0.15f, 0.85f}, 18);
  video.DrawUiText(k < 5 ? "Score 10" : "Score 120", {210, 570}, 28, {1, 1, 1, 1}, Align::Center, Align::Center, true);
  video.PushUiTransform({900, 300}, std::min(1.0f, 0.15f * float(k)));
  video.DrawUiRect({780, 200, 240, 200}, {0.9f, 0.85f, 0.7f, 1}, 22);
  video.DrawUiText("Bid", {900, 300}, 36, {0.1f, 0.1f, 0.1f, 1}, Align::Center, Align::Center, true);
  video.PopUiTransform();
  video.DrawUiTexture({1100, 80, 90, 60}, pics[3], {1, 1, 1, 0.9f}, 7.0f * float(k));
  video.DrawUiTexture({250, 90, 130, 130}, pics[3]);  // still, scaled, under the sparks
  if (dropped.IsValid()) {
    video.DrawUiTexture({500, 60, 64, 64}, dropped);
    if (k == 6) {
      video.DestroyTexture(dropped);  // after its draw, within the frame
      dropped = {};
    }
  }
  std::vector<Sprite> sparks;
  for (int i = 0; i < 12; ++i)
    sparks.push_back({{200.0f + 60.0f * float(i), 120.0f + 9.0f * float(k * (i % 3))}, {10, 10}, float(i * 15),
                      {1, 0.6f, 0.2f, 0.8f}});
  video.DrawSprites(sparks, pics[3], true);
  const Sprite dust[] = {{{640, 650}, {30.0f + 4.0f * float(k), 12}, 0, {0.5f, 0.5f, 0.5f, 0.5f}}};
  video.DrawSprites(dust, TextureId{});
}

TEST(PartialRedraw, GivenFramesThatChangeInPlaces_WhenDrawnOnlyThere_ThenEachFrameIsTheFrameDrawnWhole) {
  constexpr int kFrames = 10;
  auto drawAll = [&](bool partial, std::vector<ImageLevel>& frames, std::vector<int64_t>& redrawn) {
    Video video;
    VideoConfig config;
    config.headless = true;
    config.width = 640;
    config.height = 400;  // letterboxed: bars above and below
    config.partialRedraw = partial;
    std::string error;
    ASSERT_TRUE(video.Init(config, &error)) << error;
    std::vector<TextureId> pics;
    const int sizes[][2] = {{64, 36}, {50, 72}, {50, 72}, {24, 24}};
    for (uint32_t i = 0; i < 4; ++i) {
      std::vector<uint32_t> px = Pattern(sizes[i][0], sizes[i][1], i);
      pics.push_back(video.CreateTexture(sizes[i][0], sizes[i][1], px.data()));
    }
    std::vector<uint32_t> px = Pattern(32, 32, 7);
    TextureId dropped = video.CreateTexture(32, 32, px.data());
    std::string path = TempPng(partial ? "partial" : "whole");
    // Frames 7 and 8 are the same: the second changes nothing.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 7, 8}) {
      DrawMovingScene(video, k, pics, dropped);
      ASSERT_TRUE(video.SavePng(path));
      video.Present();
      redrawn.push_back(video.Stats().pixelsRedrawn);
      if (k == 4) video.WaitForEvent(30);  // a pause longer than a frame: the picture at rest
      frames.emplace_back();
      ASSERT_TRUE(Image_LoadPng(path, frames.back()));
    }
    std::filesystem::remove(path);
    if (partial) {
      EXPECT_GT(video.Stats().partialFrames, 0u);
    }
  };
  std::vector<ImageLevel> whole, partial;
  std::vector<int64_t> wholePixels, partialPixels;
  drawAll(false, whole, wholePixels);
  drawAll(true, partial, partialPixels);
  ASSERT_EQ(whole.size(), size_t(kFrames));
  ASSERT_EQ(partial.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(partial[i].w, whole[i].w);
    ASSERT_EQ(partial[i].h, whole[i].h);
    int differ = 0;
    for (size_t p = 0; p < whole[i].px.size(); ++p) differ += partial[i].px[p] != whole[i].px[p] ? 1 : 0;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(wholePixels[i], 640 * 400);
  }
  EXPECT_EQ(partialPixels[0], 640 * 400);  // the first frame is drawn whole
  EXPECT_LT(partialPixels[6], 640 * 400 / 2);
  EXPECT_EQ(partialPixels[8], 0);  // the same frame again: nothing is drawn
}

}  // namespace
}  // namespace fs::eng
