/*
 * Holds the table of first-run preferences and writes those that the store lacks. Each entry
 * carries a kind that says which of its fields counts; DefaultKey_Text turns the non-integer kinds
 * into the string to store, and SetPlayerPrefs_WriteDefaults collects the absent keys in one
 * batch.
 */
#include "shell/set_player_prefs.h"

#include <array>

#include "common/date_text.h"

namespace fs {
namespace {

constexpr DefaultKey Int(std::string_view key, int32_t value) { return {key, DefaultKind::Int, value, {}, {}, 0}; }
constexpr DefaultKey Text(std::string_view key, std::string_view value) {
  return {key, DefaultKind::Text, 0, value, {}, 0};
}
constexpr DefaultKey Name(std::string_view key, std::string_view english, std::string_view turkish) {
  return {key, DefaultKind::Name, 0, english, turkish, 0};
}
// `days` is counted from the time of writing: 0 is that day, 6 is six days later.
constexpr DefaultKey Date(std::string_view key, int days) { return {key, DefaultKind::Date, 0, {}, {}, days}; }

constexpr std::array kDefaults = {
    Text("gameSpeed", "Fast"),
    Int("sound", 1),
    Int("ToTthrowPaper", 1),
    Name("Name", "Player 1", "Oyuncu 1"),
    Name("P2Name", "Player 2", "Oyuncu 2"),
    Name("P3Name", "Player 3", "Oyuncu 3"),
    Name("P4Name", "Player 4", "Oyuncu 4"),
    Int("gameMode", 1),
    Int("numberOfStarts", 5),
    Int("whichPartGame", 0),
    Int("background", 1),
    Int("player1Avatar", 0),
    Int("player2Avatar", 0),
    Int("player3Avatar", 0),
    Int("player4Avatar", 0),
    Int("goldCount", 1000),
    Int("betAmount", 50),
    Int("giveGoldDaily1", 0),
    Date("giveGoldDaily1Dtm", 0),
    Int("giveGoldDaily2", 0),
    Date("giveGoldDaily2Dtm", 1),
    Int("giveGoldDaily3", 0),
    Date("giveGoldDaily3Dtm", 2),
    Int("giveGoldDaily4", 0),
    Date("giveGoldDaily4Dtm", 3),
    Int("giveGoldDaily5", 0),
    Date("giveGoldDaily5Dtm", 4),
    Int("giveGoldDaily6", 0),
    Date("giveGoldDaily6Dtm", 5),
    Int("giveGoldDaily7", 0),
    Date("giveGoldDaily7Dtm", 6),
    Int("gameCount", 0),
    Int("showRatePanel", 2),
    Int("showOtherPanel", 5),
    Int("showSharePanel", 3),
    Int("returnTheGold", 0),
};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const DefaultKey> SetPlayerPrefs_Keys() { return kDefaults; }

// Gives an empty string for an Int entry, whose value is in intValue; the writer below handles
// that kind before it calls this.
std::string DefaultKey_Text(const DefaultKey& key, bool turkish, std::time_t now) {
  switch (key.kind) {
    case DefaultKind::Int:
      return {};
    case DefaultKind::Text:
      return std::string(key.text);
    case DefaultKind::Name:
      return std::string(turkish ? key.textTurkish : key.text);
    case DefaultKind::Date:
      return DateText_Format(DateText_AddDays(now, key.days));
  }
  return {};
}

// All dates of one call come from the same `now`, so the seven daily-gold dates are consecutive
// days even if the call runs across midnight.
int SetPlayerPrefs_WriteDefaults(fs::eng::KvStore& store, bool turkish, std::time_t now) {
  fs::eng::KvStore::Batch batch;
  for (const DefaultKey& key : kDefaults) {
    // A key that exists keeps its value whatever it is, so a second call adds nothing and a newly
    // added table entry still reaches an older store.
    if (store.HasKey(key.key)) continue;
    if (key.kind == DefaultKind::Int)
      batch.SetInt(key.key, key.intValue);
    else
      batch.SetString(key.key, DefaultKey_Text(key, turkish, now));
  }
  store.Apply(batch);
  return int(batch.Size());
}

}  // namespace fs
