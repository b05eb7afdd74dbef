// The components' self-references: set while a component lives, and a missing required one is
// reported by the failure trap with its name.
#include "shell/shared/self_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app.h"
#include "engine/trap.h"
#include "table/card_manager.h"

namespace fs {
namespace {

TEST(SelfReference, GivenTwoCardManagers_WhenEachEnds_ThenTheFieldFollowsTheLiveOne) {
  eng::App app;
  eng::World& w = app.world();
  eng::ObjectId first = w.Create("first");
  CardManager& a = w.AddComponent<CardManager>(first);
  EXPECT_EQ(CardManager::cardManager, &a);

  eng::ObjectId second = w.Create("second");
  CardManager& b = w.AddComponent<CardManager>(second);
  EXPECT_EQ(CardManager::cardManager, &b);
  // The older one ending leaves the field to the newer one.
  w.Destroy(first);
  app.Step(0);
  EXPECT_EQ(CardManager::cardManager, &b);
  w.Destroy(second);
  app.Step(0);
  EXPECT_EQ(CardManager::cardManager, nullptr);
}

TEST(SelfReference, GivenNoCardManager_WhenARequiredOneIsReached_ThenTheTrapReportsItByName) {
  ASSERT_EQ(CardManager::cardManager, nullptr);
  std::string reported;
  eng::TrapHandler previous =
      eng::Trap_SetHandler([&](std::string_view, std::string_view what) { reported = std::string(what); });
  bool ran = eng::Trap_Run("test", [] { Required(CardManager::cardManager).TableCardLst.clear(); });
  eng::Trap_SetHandler(previous);
  EXPECT_FALSE(ran);
  EXPECT_NE(reported.find("fs::CardManager"), std::string::npos) << reported;
}

}  // namespace
}  // namespace fs
