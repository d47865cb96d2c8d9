#include <gtest/gtest.h>

#include "engine/net/Picture.h"
#include "engine/net/Xml.h"
#include "tests/support/Pictures.h"

namespace drev {
namespace {

TEST(Picture, PngAndJpegDecodeToRgba) {
    auto png = DecodePicture(testing::Png(5, 3));
    ASSERT_TRUE(png.texture) << png.error;
    EXPECT_EQ(png.texture->width, 5);
    EXPECT_EQ(png.texture->height, 3);
    EXPECT_EQ(png.texture->pixels.size(), 5u * 3 * 4);
    auto jpg = DecodePicture(testing::Jpeg(9, 7));
    ASSERT_TRUE(jpg.texture) << jpg.error;
    EXPECT_EQ(jpg.texture->width, 9);
}

TEST(Picture, RefusesWhatItShouldNotDecode) {
    // A PNG header, then an image chunk whose length claims a whole gigabyte.
    std::string lying = testing::PngHeaderOnly(16, 16) + std::string("\x40\x00\x00\x00IDAT", 8) + std::string(60, 'x');
    struct Case {
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"", "nothing"},
        {"GIF89a\x01\x00\x01\x00", "a GIF"},
        {"BM" + std::string(60, '\0'), "a BMP"},
        {testing::PngHeaderOnly(4096, 16), "wider than allowed"},
        {testing::PngHeaderOnly(16, 2049), "taller than allowed"},
        {testing::PngHeaderOnly(0, 16), "no width"},
        {testing::Png(32, 32).substr(0, 60), "a truncated PNG"},
        {testing::Jpeg(32, 32).substr(0, 100), "a truncated JPEG"},
        {lying, "a chunk length that lies"},
    };
    for (const Case& c : cases) {
        auto p = DecodePicture(c.bytes);
        EXPECT_FALSE(p.texture) << c.why;
        EXPECT_FALSE(p.error.empty()) << c.why;
    }
    EXPECT_NE(DecodePicture(lying).error.find("outofmem"), std::string::npos) << "the memory cap refused it";
}

TEST(Picture, TheDecodeStaysUnderItsMemoryCap) {
    PictureLimits tight;
    tight.maxDecodeBytes = 4096;
    EXPECT_FALSE(DecodePicture(testing::Png(64, 64), tight).texture);
    EXPECT_TRUE(DecodePicture(testing::Png(64, 64)).texture);
}

TEST(Xml, PathsSelectChildrenInDocumentOrder) {
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<?xml version=\"1.0\"?>\n<!-- feed -->\n<games><count id='2'/><game id='1'/>"
                          "<other><game id='9'/></other><count id='3'/><game id='2'/></games>"))
        << doc.error();
    auto counts = doc.Select("games/count");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].Attribute("id"), "2");
    EXPECT_EQ(counts[1].Attribute("id"), "3");
    auto games = doc.Select("games/game");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].Attribute("id"), "2");
    EXPECT_FALSE(games[0].Attribute("name"));
    EXPECT_TRUE(doc.Select("game").empty());
}

TEST(Xml, TextIsEverythingInsideTheFirstChildOfThatName) {
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<games><game><promoText>Sky <b>Ra<i>id</i></b><![CDATA[ & more]]></promoText>"
                          "<promoText>second</promoText><Link/></game></games>"));
    auto game = doc.Select("games/game").at(0);
    EXPECT_EQ(game.Child("promoText").InnerText(), "Sky Raid & more");
    EXPECT_EQ(game.Child("Link").InnerText(), "");
    EXPECT_TRUE(game.Child("Link"));
    EXPECT_FALSE(game.Child("thumbURL"));
    EXPECT_FALSE(game.Child("thumbURL").Child("x"));
}

TEST(Xml, OnlyAWholeWellFormedDocumentParses) {
    const char* bad[] = {
        "",
        "\x89PNG garbage \x01\x02",
        // Cut short: the reader could still build the complete first game, but the document is not whole.
        "<games><count id='1'/><game id='1'><promoText>a</promoText><thumbURL>b</thumbURL><Link>c</Link></game><ga",
        "<games></game>",
        "<games/><games/>",
        "text before <games/>",
        "<games/> text after",
    };
    for (const char* text : bad) {
        XmlDocument doc;
        EXPECT_FALSE(doc.Parse(text)) << text;
        EXPECT_FALSE(doc.error().empty()) << text;
        EXPECT_TRUE(doc.Select("games/game").empty()) << text;
    }
}

TEST(Xml, EntitiesOfTheDocumentAreNotExpanded) {
    XmlDocument doc;
    std::string text = "<!DOCTYPE games [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                       "<games><game id='1'><promoText>&b;&amp;</promoText></game></games>";
    ASSERT_TRUE(doc.Parse(text)) << doc.error();
    EXPECT_EQ(doc.Select("games/game").at(0).Child("promoText").InnerText(), "&b;&");
}

}  // namespace
}  // namespace drev
