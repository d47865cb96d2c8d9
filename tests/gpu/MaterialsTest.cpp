#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gpu/Materials.h"

namespace drev::gpu {
namespace {

// The names the scenes give their shapes: each must find its picture, or the shape silently draws plain.
TEST(MaterialsTest, TheScenesSurfaceNamesFindTheirPicturesAndOthersDrawPlain) {
    for (const char* name :
         {"sand",      "mudbrick", "plaster",  "wood",         "palm_bark", "palm_leaf",   "concrete", "quay_edge",
          "container", "metal",    "water",    "grass",        "bark",      "leaves",      "rock",     "snow",
          "pine",      "ice",      "asphalt",  "road_marking", "building",  "windows_lit", "brick",    "camo",
          "cloth",     "skin",     "gunmetal", "polymer",      "wood_stock"}) {
        const int index = MaterialIndex(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(MaterialAt(static_cast<std::size_t>(index)).name, name);
    }
    for (const char* plain : {"", "Sand", "marble", "sand "}) EXPECT_EQ(MaterialIndex(plain), -1) << plain;
}

// Each picture repeats across large surfaces: it must not be one flat colour, must look the same on every
// load (fixed seeds), must differ from every other, and must meet itself at its edges without a seam (a
// change across the wrap no larger than between neighbours inside it).
TEST(MaterialsTest, EveryPictureIsItsOwnTheSameEachTimeAndTilesWithoutASeam) {
    constexpr int n = kMaterialSide;
    auto lum = [&](const std::vector<std::uint8_t>& p, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y % n) * n + static_cast<std::size_t>(x % n)) * 4;
        return 0.2126f * p[i] + 0.7152f * p[i + 1] + 0.0722f * p[i + 2];
    };
    std::vector<std::vector<std::uint8_t>> pictures;
    for (std::size_t m = 0; m < MaterialCount(); ++m) {
        const std::string name(MaterialAt(m).name);
        SCOPED_TRACE(name);
        auto picture = MaterialPicture(m);
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(n) * n * 4);
        EXPECT_EQ(picture, MaterialPicture(m));
        float mean = 0, inside = 0, wrap = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) mean += lum(picture, x, y) / (n * n);
        float spread = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) spread += std::fabs(lum(picture, x, y) - mean) / (n * n);
        EXPECT_GT(spread, 3.0f) << "one flat colour";
        for (int k = 0; k < n; ++k) {
            wrap += std::fabs(lum(picture, n - 1, k) - lum(picture, 0, k)) +
                    std::fabs(lum(picture, k, n - 1) - lum(picture, k, 0));
            for (int j = n / 4; j < n / 4 + 4; ++j)
                inside += (std::fabs(lum(picture, j, k) - lum(picture, j + 1, k)) +
                           std::fabs(lum(picture, k, j) - lum(picture, k, j + 1))) /
                          4;
        }
        EXPECT_LE(wrap, inside * 2.5f + 2.0f * n) << "a seam where the picture meets itself";
        for (std::size_t other = 0; other < pictures.size(); ++other) {
            long long differ = 0;
            for (std::size_t i = 0; i < picture.size(); ++i) differ += std::abs(picture[i] - pictures[other][i]);
            EXPECT_GT(differ, static_cast<long long>(picture.size()) / 4) << "the same as " << MaterialAt(other).name;
        }
        pictures.push_back(std::move(picture));
    }
}

}  // namespace
}  // namespace drev::gpu
