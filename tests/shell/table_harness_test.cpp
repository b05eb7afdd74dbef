// The table harness's card check: silent on a sound table, and naming a card lost or doubled.
#include <gtest/gtest.h>

#include "match/match_driver.h"
#include "shell/shared/start_the_game.h"
#include "shell/table_harness.h"
#include "table/card_manager.h"

namespace fs {
namespace {

struct Dealt : TableHarness {
  Dealt() : TableHarness({}) {
    RunUntil(
        [&] {
          MatchDriver_Act(app, 1, 1);
          return StartTheGame::startTheGame->DealsStarted() > 0;
        },
        5);
    Run(0.5f);  // the start panel has closed
  }
};

TEST(TableHarness, GivenADealtTable_ThenTheCardCheckFindsNothing) {
  Dealt t;
  ASSERT_GT(StartTheGame::startTheGame->DealsStarted(), 0);
  for (int i = 0; i < 60; ++i) {
    t.Frame();
    ASSERT_EQ(t.CardProblem(), "");
  }
}

TEST(TableHarness, GivenACardInTwoHands_ThenTheCheckNamesTheSecondList) {
  Dealt t;
  CardManager& cm = *CardManager::cardManager;
  cm.player3Lst.push_back(cm.player2Lst.front());
  EXPECT_EQ(t.CardProblem(), "a card is in two lists (hand 3)");
}

TEST(TableHarness, GivenACardDroppedFromAHand_ThenTheCheckCountsTheRest) {
  Dealt t;
  CardManager& cm = *CardManager::cardManager;
  cm.player4Lst.pop_back();
  EXPECT_EQ(t.CardProblem(), "only 79 of the 80 cards are in the table's lists");
  cm.player4Lst.push_back(cm.player4Lst.front());  // one lost, one doubled: the double is named
  EXPECT_EQ(t.CardProblem(), "a card is in two lists (hand 4)");
}

}  // namespace
}  // namespace fs
