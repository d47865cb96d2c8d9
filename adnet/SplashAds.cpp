/*
 * Passes the splash request to the shared mediation's current splash network.
 */
#include "adnet/SplashAds.h"

#include "adnet/Advertisements.h"

namespace drev::adnet {

void SplashAds::Show() { Advertisements::Instance().splashNetwork().ShowSplash(); }

}  // namespace drev::adnet
