// The computer seats' turns. Seats 2, 3 and 4 watch the seat to act every frame; on their turn
// they wait a thinking delay, play the card the computer rule chooses and pass the turn on, or,
// after the fourth card of a trick, start its collection.
#pragma once

#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"

namespace fs {

// The thinking delay before every computer card: 0.5 s with the stored game speed "Fast",
// else 1.0 s.
class StartPlayer : public eng::Component {
 public:
  static inline StartPlayer* startPlayer = nullptr;
  SelfReference<&startPlayer> self_{this};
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
  SelfReference<&player2> self_{this};
  Player2() : ComputerSeat({2, 4.1f, 4.6f}) {}
};

class Player3 : public ComputerSeat {
 public:
  static inline Player3* player3 = nullptr;
  SelfReference<&player3> self_{this};
  Player3() : ComputerSeat({3, 5.0f, 5.5f}) {}
};

class Player4 : public ComputerSeat {
 public:
  static inline Player4* player4 = nullptr;
  SelfReference<&player4> self_{this};
  Player4() : ComputerSeat({4, 3.5f, 4.0f}) {}
};

}  // namespace fs
