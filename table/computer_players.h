// The computer seats' turns. Seats 2, 3 and 4 watch the seat to act every frame; on their turn
// they wait a thinking delay, play the card the computer rule chooses and pass the turn on, or,
// after the fourth card of a trick, start its collection.
#pragma once

#include "engine/scene.h"
#include "engine/sequence.h"

namespace fs {

// The thinking delay before every computer card: 0.5 s with the stored game speed "Fast",
// else 1.0 s.
class StartPlayer : public eng::Component {
 public:
  static inline StartPlayer* startPlayer = nullptr;
  StartPlayer() { startPlayer = this; }
  ~StartPlayer() override {
    if (startPlayer == this) startPlayer = nullptr;
  }
  float delay = 1.0f;
  void Start() override { SetGameSpeed(); }
  void SetGameSpeed();
};

// One computer seat; Player2, Player3 and Player4 differ only in their constants.
class ComputerSeat : public eng::Component {
 public:
  struct Def {
    int seat;
    float heightLo, heightHi;  // the landing height range (world y), both ends included
  };
  explicit ComputerSeat(Def def) : def_(def) {}

  eng::ObjectId WpDiscarded;  // x is this seat's spot on the table
  eng::ObjectId go;           // the card being played
  int rnd = 0;                // its landing tilt in degrees
  float rnd1 = 0;             // its landing height
  bool bl = false;            // the card has been placed on the table

  void Update() override;
  int Seat() const { return def_.seat; }

 private:
  eng::Seq enumerator();
  eng::Seq enumerator1();
  Def def_;
};

class Player2 : public ComputerSeat {
 public:
  static inline Player2* player2 = nullptr;
  Player2() : ComputerSeat({2, 4.1f, 4.6f}) { player2 = this; }
  ~Player2() override {
    if (player2 == this) player2 = nullptr;
  }
};

class Player3 : public ComputerSeat {
 public:
  static inline Player3* player3 = nullptr;
  Player3() : ComputerSeat({3, 5.0f, 5.5f}) { player3 = this; }
  ~Player3() override {
    if (player3 == this) player3 = nullptr;
  }
};

class Player4 : public ComputerSeat {
 public:
  static inline Player4* player4 = nullptr;
  Player4() : ComputerSeat({4, 3.5f, 4.0f}) { player4 = this; }
  ~Player4() override {
    if (player4 == this) player4 = nullptr;
  }
};

}  // namespace fs
