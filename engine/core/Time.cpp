/*
 * Forwards each clock call to the current Engine, which holds the values, so an engine must be
 * current; fixedDeltaTime() alone is a constant in the header.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace drev {

float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
double Time::time() { return Engine::Current().time(); }
double Time::unscaledTime() { return Engine::Current().unscaledTime(); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
std::uint64_t Time::frameCount() { return Engine::Current().frameCount(); }

}  // namespace drev
