// Small vector and matrix math for the engine: positions, Euler rotations, the camera.
//
// World axes follow the table scene: x to the right, y up, z away from the viewer. The camera
// stands at negative z and looks along +z, so a smaller z is nearer the camera. Rotations are
// Euler angles in degrees, applied z first, then x, then y (a card turned (0, 180, 0) shows its
// back).
#pragma once

#include <cmath>

namespace fs::eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The shortest signed turn from angle a to angle b, in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color a, Color b) = default;
};

// Column-major 4x4 matrix; m[col][row].
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
  }
  static Mat4 RotationX(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
  }
  static Mat4 RotationY(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
  }
  static Mat4 RotationZ(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
  }
  // Euler angles in degrees: z first, then x, then y.
  static Mat4 Rotation(Vec3 euler) { return RotationY(euler.y) * RotationX(euler.x) * RotationZ(euler.z); }
  static Mat4 TRS(Vec3 t, Vec3 euler, Vec3 s) { return Translation(t) * Rotation(euler) * Scale(s); }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += a.m[k][row] * b.m[c][k];
        r.m[c][row] = v;
      }
    return r;
  }

  Vec3 TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  Vec3 TransformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// A perspective camera looking along +z with y up, drawing into a viewport of the given size.
// Screen coordinates are pixels of that viewport, origin top-left, y down.
struct Camera {
  Vec3 position{0, 2.5f, -10};
  float fovYDegrees = 56.0f;
  float viewportWidth = 1280;
  float viewportHeight = 720;

  float FocalPixels() const { return (viewportHeight * 0.5f) / std::tan(fovYDegrees * 0.5f * kDegToRad); }

  // World point to screen pixel; depth is the distance along +z from the camera (<= 0: behind).
  Vec2 WorldToScreen(Vec3 p, float* depth = nullptr) const {
    Vec3 d = p - position;
    if (depth) *depth = d.z;
    float z = d.z > 1e-4f ? d.z : 1e-4f;
    float f = FocalPixels();
    return {viewportWidth * 0.5f + d.x * f / z, viewportHeight * 0.5f - d.y * f / z};
  }

  // The world point under a screen pixel at the given depth in front of the camera.
  Vec3 ScreenToWorld(Vec2 s, float depth) const {
    float f = FocalPixels();
    return {position.x + (s.x - viewportWidth * 0.5f) * depth / f,
            position.y - (s.y - viewportHeight * 0.5f) * depth / f, position.z + depth};
  }

  Ray ScreenRay(Vec2 s) const {
    Vec3 p = ScreenToWorld(s, 1.0f);
    Vec3 d = p - position;
    float len = Length(d);
    return {position, d * (1.0f / len)};
  }
};

}  // namespace fs::eng
