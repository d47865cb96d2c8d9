/*
 * Starts the advert mediation from the component's Start; the type registers with no fields or
 * operations.
 */
#include "game/ads/AdsInitializer.h"

#include "adnet/Advertisements.h"
#include "engine/core/TypeImpl.h"

namespace drev::game {

void AdsInitializer::Describe(TypeBuilder<AdsInitializer>&) {}

void AdsInitializer::Start() { adnet::Advertisements::Instance().Initialize(); }

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::AdsInitializer);
