/*
 * Builds, applies, blends and reads back rotations held as quaternions, with angles in degrees
 * outside and radians inside. The formulas expect unit quaternions, and Euler and eulerAngles must
 * keep the same axis order.
 */
#include "engine/core/Math.h"

#include <numbers>

namespace drev {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

Quat Quat::AngleAxis(float deg, const Vec3& axis) {
    Vec3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    float half = deg * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) * AngleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::operator*(const Vec3& v) const {
    Vec3 u{x, y, z};
    // A shorter form of q * v * inverse(q), valid only at unit length. For 90 degrees about y and
    // v = (0, 0, 1), t is (1.414, 0, 0), and the sum gives (1, 0, 0).
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    // A normalised vector has length 1, so less than half means there was no direction to take.
    if (f.magnitude() < 0.5f) return identity();
    Vec3 r = Vec3::Cross(up, f).normalized();
    if (r.magnitude() < 0.5f) r = Vec3::Cross(Vec3::forward(), f).normalized();  // looking straight up or down
    // Recomputed from f and r, so the given up need not be at right angles to forward.
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f, turned into a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is not near zero, since s is four times that
    // component and divides the others. No turn gives trace 3, s = 4 and w = 1; a half turn about
    // y gives trace -1 and takes the m11 branch with y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    Quat end = b;
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one end takes the shorter way round.
    if (cosine < 0) {
        end = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1 - t, wb = t;
    // Close to parallel, sin(angle) nears zero, so the plain linear weights stay. This also keeps
    // a cosine rounded above 1 away from acos.
    if (cosine < 0.9995f) {
        float angle = std::acos(cosine);
        float s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    Quat q{wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 1e-6f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : a;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler(): yaw about y, pitch about x, roll about z.
    float sinPitch = 2.0f * (w * x - y * z);
    // Rounding can push the sine past 1, where asin gives NaN, so pitch is held at 90 degrees with
    // the sine's sign.
    float pitch = std::fabs(sinPitch) >= 1.0f ? std::copysign(90.0f, sinPitch) : std::asin(sinPitch) * kRadToDeg;
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    // Negative angles move up by a full turn: -30 reads as 330.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

}  // namespace drev
