/*
 * Implements the longer colour, quaternion and matrix operations. Rotations are built from half
 * angles, combined by the quaternion product and applied to vectors; TRS turns a rotation, scale
 * and position into matrix columns. In both kinds of product the right operand acts first.
 */
#include "engine/core/Math.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

bool Color::FromHex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        char pair[3] = {text[2 * i], text[2 * i + 1], 0};
        // strtoul alone would accept a sign or leading space, as in "+F". The cast matters because
        // isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return false;
        v[i] = static_cast<unsigned>(std::strtoul(pair, nullptr, 16));
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// 90 degrees about z gives roughly (0, 0, 0.707, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Applied to a vector: z rotation first, then x, then y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Needs a unit quaternion. Turning (1, 0, 0) by 90 degrees about z gives t = (0, 1.414, 0), and
// the sum is (0, 1, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of the z-x-y composition above.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
    float ex, ey, ez;
    // Near x = ±90 degrees the y and z turns share an axis, so z is set to 0 and y takes the whole
    // turn.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    auto clean = [](float a) {
        float r = Mathf::Repeat360(a);
        // Tiny negative angles wrap to just under 360; they are reported as 0 instead.
        if (r > 359.9995f) r = 0;
        return r;
    };
    return {clean(ex), clean(ey), clean(ez)};
}

Matrix4x3 Matrix4x3::TRS(Vector3 pos, const Quaternion& rot, Vector3 scale) {
    Matrix4x3 m;
    m.c0 = rot * Vector3{scale.x, 0, 0};
    m.c1 = rot * Vector3{0, scale.y, 0};
    m.c2 = rot * Vector3{0, 0, scale.z};
    m.t = pos;
    return m;
}

Matrix4x3 Matrix4x3::operator*(const Matrix4x3& o) const {
    Matrix4x3 m;
    m.c0 = MultiplyVector(o.c0);
    m.c1 = MultiplyVector(o.c1);
    m.c2 = MultiplyVector(o.c2);
    m.t = MultiplyPoint(o.t);
    return m;
}

Matrix4x3 Matrix4x3::Inverse() const {
    // Rows of the inverse are the cross products of the columns divided by the determinant.
    Vector3 r0 = Vector3::Cross(c1, c2);
    Vector3 r1 = Vector3::Cross(c2, c0);
    Vector3 r2 = Vector3::Cross(c0, c1);
    float det = Vector3::Dot(c0, r0);
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    r0 *= inv;
    r1 *= inv;
    r2 *= inv;
    Matrix4x3 m;
    // r0 to r2 are rows, so each column gathers one component from all three.
    m.c0 = {r0.x, r1.x, r2.x};
    m.c1 = {r0.y, r1.y, r2.y};
    m.c2 = {r0.z, r1.z, r2.z};
    // Undoing p -> M*p + t needs the translation -(inverse M * t), so the new columns must be
    // ready first.
    m.t = -(m.c0 * t.x + m.c1 * t.y + m.c2 * t.z);
    return m;
}

}  // namespace engine
