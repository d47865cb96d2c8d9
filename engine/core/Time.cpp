/*
 * Forwards each static Time call to the running engine's clock, fetched afresh through
 * CurrentClock each time, so no time is cached here and a changed scale shows at the next read.
 */
#include "engine/core/Time.h"

#include "engine/core/Current.h"

namespace drev {

Clock& CurrentClock() { return CurrentSlot<Clock>::Get(); }

float Time::deltaTime() { return CurrentClock().deltaTime(); }
float Time::unscaledDeltaTime() { return CurrentClock().unscaledDelta; }
double Time::time() { return CurrentClock().time; }
double Time::unscaledTime() { return CurrentClock().unscaledTime; }
float Time::timeScale() { return CurrentClock().scale; }
void Time::SetTimeScale(float scale) { CurrentClock().SetScale(scale); }
std::uint64_t Time::frameCount() { return CurrentClock().frame; }

}  // namespace drev
