// Every picture of the game, drawn by our own code at start-up: card faces and back, table
// felts, suit icons, player avatars and the particle sprite. No image files.
//
// Shapes are signed-distance functions rasterised with one pixel of anti-aliasing into ARGB
// buffers; letters come from the UI font (Video::RasterizeText). Card pictures are made at about
// the size cards are drawn (Video keeps smaller copies for smaller draws). The pictures are drawn
// on a few worker threads; only the font work and the upload run on the caller's thread.
#pragma once

#include "engine/video.h"

namespace fs::eng {

inline constexpr int kAvatarCount = 12;
inline constexpr int kFeltCount = 10;

// Texture sizes in pixels; cards have the mesh's 5 : 7.2 proportions.
inline constexpr int kCardTextureWidth = 120;
inline constexpr int kCardTextureHeight = 173;
inline constexpr int kFeltTextureWidth = 320;
inline constexpr int kFeltTextureHeight = 180;

struct CardArt {
  TextureId face[4][5];  // [suit index as fs::Suit: Clubs, Spades, Diamonds, Hearts][value index: 11,10,4,3,2]
  TextureId back;
  TextureId felt[kFeltCount];  // table backgrounds 1..10 (index 0..9), drawn over the whole reference area;
                               // ten tints of one shared picture
  TextureId suitIcon[4];       // suit symbols on a transparent ground, with a light rim
  TextureId avatar[kAvatarCount];
  TextureId softDot;           // particle sprite: a white disc fading to transparent
};

// Draws and uploads every picture. False when a texture could not be created (the others are
// still filled in); letters are missing when the fonts are not open.
bool CardArt_Create(Video& video, CardArt& out);

}  // namespace fs::eng
