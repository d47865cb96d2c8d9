/*
 * Places every crest afresh each frame from game time and its index, adding nothing up between
 * frames, so uneven frames cause no drift. Awake must run first, since it reads the resting height
 * that Update swings around.
 */
#include "game/gameplay/Waves.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"

namespace drev::game {

void Waves::Describe(TypeBuilder<Waves>& t) {
    t.field("from", &Waves::from)
        .field("to", &Waves::to)
        .field("speed", &Waves::speed)
        .field("rise", &Waves::rise)
        .field("period", &Waves::period);
}

void Waves::Awake() {
    if (auto first = gameObject()->GetChild(0)) baseY_ = first->transform.localPosition().y;
}

void Waves::Update() {
    const auto& crests = gameObject()->children();
    const float span = to - from;
    if (crests.empty()) return;
    // Written as negations so that NaN is caught too; a zero span or period would otherwise spoil
    // the fmod and division below.
    if (!(std::fabs(span) > 0) || !(period > 0)) {
        if (!warned_)
            Log::Write("Waves on " + gameObject()->name() + ": from and to are one place or period is not above 0; " +
                       "the water stands still");
        warned_ = true;
        return;
    }
    // In double: game time grows without end, and a float of it would step the water.
    const double t = Time::time(), length = std::fabs(span);
    const double n = static_cast<double>(crests.size());
    for (std::size_t i = 0; i < crests.size(); ++i) {
        const double share = static_cast<double>(i) / n;
        // With four crests, from 0 to 10, speed 1 and t = 8, crest 1 has gone 2.5 + 8 = 10.5,
        // which wraps to 0.5.
        const auto along = static_cast<float>(std::fmod(share * length + std::fabs(speed) * t, length));
        const auto phase = static_cast<float>(std::fmod(t / period + share, 1.0));
        Vec3 p = crests[i]->transform.localPosition();
        // The sign of the span sets the direction: from 10 to 0, 3 along gives x = 7.
        p.x = from + std::copysign(along, span);
        p.y = baseY_ + rise * std::sin(2 * std::numbers::pi_v<float> * phase);
        crests[i]->transform.SetLocalPosition(p);
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::Waves);
