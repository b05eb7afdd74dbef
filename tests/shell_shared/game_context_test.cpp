// The game's app: reached while it lives, gone with it.
#include "shell/shared/game_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace fs {
namespace {

TEST(GameContext, GivenTheGameOnAnApp_WhenThatAppEnds_ThenTheGameHasNoApp) {
  auto app = std::make_unique<eng::App>();
  Game_SetApp(app.get());
  ASSERT_TRUE(Game_HasApp());
  EXPECT_EQ(&Game_App(), app.get());

  app.reset();
  EXPECT_FALSE(Game_HasApp());
  EXPECT_THROW(Game_App(), std::logic_error);
  eng::Redraw_Request();  // with no app, asks nobody
}

TEST(GameContext, GivenTheGameOnOneAppOfTwo_WhenTheOtherEnds_ThenTheGameKeepsItsApp) {
  eng::App game;
  Game_SetApp(&game);
  { eng::App other; }
  ASSERT_TRUE(Game_HasApp());
  EXPECT_EQ(&Game_App(), &game);
}

}  // namespace
}  // namespace fs
