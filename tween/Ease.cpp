/*
 * Maps a fraction of the way to an eased one by a formula picked by the ease. Evaluate clamps its
 * input first, so the helpers and lambdas can count on values within [0, 1]. Polynomial eases go
 * through Power, and most in-out eases hand their in-ease to InOut. No state is kept, so calls may
 * come in any order.
 */
#include "tween/Ease.h"

#include <cmath>
#include <numbers>

namespace drev::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    // Four parabolic arcs, each lower than the one before, meeting the end at 1.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres the arc on its lowest point: t = 1.5 / 2.75, about 0.545, gives 0.75, and both
        // edges of the arc reach 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Mirrors an in-ease into an in-out ease: the first half eases in, the second eases out.
template <class In>
float InOut(float t, In in) {
    // With a square as the in-ease, 0.25 gives 0.125 and 0.75 gives 0.875. The halves meet at 0.5
    // only if in(1) is 1.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// Repeated multiplication keeps the sign for odd n, which OutBack needs: Power(-0.5, 3) is -0.125.
float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Every comparison with NaN is false, so the negated test catches it where t <= 0 would let it
    // through.
    if (!(t > 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    constexpr float c1 = kBackOvershoot;
    constexpr float c3 = c1 + 1;
    constexpr float c2 = c1 * 1.525f;  // the in-out back overshoot, scaled so each half overshoots alike
    constexpr float elastic = 2 * kPi / 3;
    constexpr float elasticInOut = 2 * kPi / 4.5f;

    // The formula alone gives 2^-10, about 0.001, at 0, so the start is pinned to an exact 0.
    auto inExpo = [](float x) { return x == 0 ? 0.0f : std::exp2(10 * x - 10); };
    auto inCirc = [](float x) { return 1 - std::sqrt(1 - x * x); };
    auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };

    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return Power(t, 2);
        case Ease::OutQuad: return 1 - Power(1 - t, 2);
        case Ease::InOutQuad: return InOut(t, [](float x) { return Power(x, 2); });
        case Ease::InCubic: return Power(t, 3);
        case Ease::OutCubic: return 1 - Power(1 - t, 3);
        case Ease::InOutCubic: return InOut(t, [](float x) { return Power(x, 3); });
        case Ease::InQuart: return Power(t, 4);
        case Ease::OutQuart: return 1 - Power(1 - t, 4);
        case Ease::InOutQuart: return InOut(t, [](float x) { return Power(x, 4); });
        case Ease::InQuint: return Power(t, 5);
        case Ease::OutQuint: return 1 - Power(1 - t, 5);
        case Ease::InOutQuint: return InOut(t, [](float x) { return Power(x, 5); });
        case Ease::InExpo: return inExpo(t);
        case Ease::OutExpo: return t == 1 ? 1.0f : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return InOut(t, inExpo);
        case Ease::InCirc: return inCirc(t);
        case Ease::OutCirc: return std::sqrt(1 - Power(t - 1, 2));
        case Ease::InOutCirc: return InOut(t, inCirc);
        case Ease::InElastic:
            // The wave has not quite died out at 0, where the formula gives about -0.0005, so the
            // ends are returned as they are.
            if (t == 0 || t == 1) return t;
            return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * elastic);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * elastic) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            // Both halves give 0.5 at the middle: the power is 1 there and the sine is -1.
            if (t < 0.5f) return -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2;
            return std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * elasticInOut) / 2 + 1;
        case Ease::InBack: return c3 * Power(t, 3) - c1 * Power(t, 2);
        case Ease::OutBack: return 1 + c3 * Power(t - 1, 3) + c1 * Power(t - 1, 2);
        case Ease::InOutBack:
            if (t < 0.5f) return Power(2 * t, 2) * ((c2 + 1) * 2 * t - c2) / 2;
            return (Power(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, inBounce);
    }
    // Reached only by a number outside the enum, such as 40, since each named ease returns above.
    return t;
}

}  // namespace drev::tween
