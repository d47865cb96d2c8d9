/*
 * Builds an engine with default options, runs one frame and checks the frame count.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Smoke, FrameRuns) {
    drev::Engine e({});
    e.Frame(1.0 / 60);
    EXPECT_EQ(e.frameCount(), 1u);
}
