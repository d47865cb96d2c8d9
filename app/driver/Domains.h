#pragma once

#include "app/driver/Script.h"
#include "app/driver/Session.h"

namespace drev::driver {

// Adds every feature's own steps and expectations to the language. Each feature keeps its steps in a file of
// its own (app/driver/<Feature>Steps.cpp) with an Add<Feature>Steps function that this calls.
void AddDomainSteps(Vocabulary& vocabulary);

// The promotion feed: `feed serve FILE`, `feed fail`, `feed url ADDRESS`, `expect promo KIND shows TEXT`,
// `expect promo KIND hidden`, `expect feed requests N` (FeedSteps.cpp).
void AddFeedSteps(Vocabulary& vocabulary);
// Headless runs fetch no promotion feed from outside: until a scenario says `feed serve` or `feed url`, the
// promotions of every scene loaded get a loopback address that refuses connections.
void UseOfflineFeed(Session& session);
// `ads ready|none|finish|skip`, `expect ads ...`, `expect opened ADDRESS`, `expect opened-count N`.
void AddAdsSteps(Vocabulary& vocabulary);
void AddKitSteps(Vocabulary& vocabulary);
void AddGameplaySteps(Vocabulary& vocabulary);
// `expect coins-in-flight N`.
void AddRewardsSteps(Vocabulary& vocabulary);
// `expect share TITLE`, `expect shares N`, `expect java CALL`, `expect clipboard TEXT`.
void AddShareSteps(Vocabulary& vocabulary);
// `touch down ID X Y`, `touch move ID X Y`, `touch up ID`, `touch cancel ID`: fingers on the screen.
void AddTouchSteps(Vocabulary& vocabulary);
// `app background|foreground|low-memory|terminating`: the platform's reports of the app's life;
// `expect store saved|pending` (AppSteps.cpp).
void AddAppSteps(Vocabulary& vocabulary);
// `drag PATH DX DY FRAMES`: a pointer drag on a model.
void AddLoadoutSteps(Vocabulary& vocabulary);

}  // namespace drev::driver
