// The names of the stored settings. Settings files written by earlier runs hold these names, so
// they never change. The seats' deal scores and match totals are named by Score_SlotKey and
// Score_TotalKey (match/rules/scoring.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "match/rules/scoring.h"

namespace fs::keys {

inline constexpr std::string_view kGameSpeed = "gameSpeed";            // text: "Fast" or not
inline constexpr std::string_view kSound = "sound";                    // 1 on, anything else off
inline constexpr std::string_view kToTthrowPaper = "ToTthrowPaper";    // 1 tap, anything else drag
inline constexpr std::string_view kGameMode = "gameMode";              // 1 Easy, 2 Normal, 3 Hard
inline constexpr std::string_view kNumberOfStarts = "numberOfStarts";  // deals per match
inline constexpr std::string_view kWhichPartGame = "whichPartGame";    // deals scored in the match
inline constexpr std::string_view kBackground = "background";          // table background 1..10
inline constexpr std::string_view kGoldCount = "goldCount";            // the gold balance
inline constexpr std::string_view kBetAmount = "betAmount";            // the next match's stake
inline constexpr std::string_view kGameCount = "gameCount";            // matches finished
inline constexpr std::string_view kShowRatePanel = "showRatePanel";
inline constexpr std::string_view kShowOtherPanel = "showOtherPanel";
inline constexpr std::string_view kShowSharePanel = "showSharePanel";
inline constexpr std::string_view kReturnTheGold = "returnTheGold";    // the running match's stake
// Gold the settings file lacks: a payout or charge it refused, paid into "goldCount" at the next
// table start. No first-run default; absent when nothing is owed.
inline constexpr std::string_view kGoldOwed = "goldOwed";
inline constexpr std::string_view kSetOpenTime = "SetOpenTime";
inline constexpr std::string_view kDeviceInfo1 = "deviceinfo1";

// Seat 1..4's name ("Name" is the human's) and avatar index.
inline constexpr std::array<std::string_view, 4> kNames = {"Name", "P2Name", "P3Name", "P4Name"};
inline constexpr std::array<std::string_view, 4> kAvatars = {"player1Avatar", "player2Avatar", "player3Avatar",
                                                             "player4Avatar"};
constexpr std::string_view Name(int seat) { return kNames[size_t(seat - 1)]; }
constexpr std::string_view Avatar(int seat) { return kAvatars[size_t(seat - 1)]; }

// Day 1..7 of the daily gift: taken (1) or not, and its date.
inline constexpr std::array<std::string_view, 7> kGiveGoldDaily = {
    "giveGoldDaily1", "giveGoldDaily2", "giveGoldDaily3", "giveGoldDaily4",
    "giveGoldDaily5", "giveGoldDaily6", "giveGoldDaily7"};
inline constexpr std::array<std::string_view, 7> kGiveGoldDailyDtm = {
    "giveGoldDaily1Dtm", "giveGoldDaily2Dtm", "giveGoldDaily3Dtm", "giveGoldDaily4Dtm",
    "giveGoldDaily5Dtm", "giveGoldDaily6Dtm", "giveGoldDaily7Dtm"};

}  // namespace fs::keys
