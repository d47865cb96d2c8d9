/*
 * Initialises the shared advert service from Start, and registers no fields or operations.
 */
#include "game/ads/AdsInitializer.h"

#include "adnet/Advertisements.h"

namespace drev::game {

void AdsInitializer::Describe(TypeBuilder<AdsInitializer>&) {}

void AdsInitializer::Start() { adnet::Advertisements::Instance().Initialize(); }

}  // namespace drev::game
