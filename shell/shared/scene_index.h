// The game's scenes by index: the launch scene, the table screen and the device check.
#pragma once

namespace fs {

inline constexpr int kSceneLaunch = 0;
inline constexpr int kSceneTable = 1;
inline constexpr int kSceneCheck = 2;

}  // namespace fs
