/*
 * Feeds DecodePicture and XmlDocument with input built in memory and checks both what they accept
 * and what they refuse. Pictures of unusual depth, size or interlacing are put together here byte
 * by byte: rows of samples are packed by zlib, wrapped in checksummed chunks and joined behind the
 * PNG signature. A refusal has to leave a null texture or a failed parse together with an error
 * text, so most tests look at both. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>

#include "engine/net/Picture.h"
#include "engine/net/Xml.h"
#include "tests/support/Pictures.h"

namespace drev {
namespace {

// PNG stores its integers with the most significant byte first, whatever the machine does: 2048 is
// 0x00000800 and becomes the bytes 00 00 08 00.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type and the data. An empty
// chunk such as IEND still carries its type and checksum after a length of 0.
std::string Chunk(const std::string& type, const std::string& data) {
    std::string typed = type + data;
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return BigEndian(static_cast<std::uint32_t>(data.size())) + typed + BigEndian(static_cast<std::uint32_t>(crc));
}

// A w x h PNG of 16-bit RGBA samples, all zero, optionally interlaced: the heaviest kind to decode.
std::string Png16(std::uint32_t w, std::uint32_t h, bool interlaced) {
    std::string raw;
    auto rows = [&](std::uint32_t pw, std::uint32_t ph) {
        // A pass without columns has no rows at all, not even their filter bytes; adding those
        // would shift the data of the passes after it.
        if (pw == 0) return;
        for (std::uint32_t y = 0; y < ph; ++y) raw.append(1 + std::size_t{pw} * 8, '\0');  // filter byte, samples
    };
    if (interlaced) {
        struct Pass {
            std::uint32_t x0, y0, dx, dy;
        };
        // The seven Adam7 passes, each with its first column and row and its steps. The divisions
        // round up, so a partly filled step still counts: for 5 x 3 the first pass is 1 x 1, and
        // the third has 2 columns but 0 rows because it starts at row 4.
        for (Pass p :
             {Pass{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}})
            rows(w > p.x0 ? (w - p.x0 + p.dx - 1) / p.dx : 0, h > p.y0 ? (h - p.y0 + p.dy - 1) / p.dy : 0);
    } else {
        rows(w, h);
    }
    // compressBound gives the worst case to allocate; compress2 then overwrites packedSize with
    // the length it really used, and the string is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    // After the size come bit depth 16, colour type 6 (RGBA), and the compression and filter
    // methods, both 0. The explicit length 4 keeps those zero bytes, at which a plain C string
    // would end.
    const std::string header = BigEndian(w) + BigEndian(h) + std::string("\x10\x06\x00\x00", 4) +
                               std::string(1, interlaced ? '\x01' : '\x00');
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", packed) + Chunk("IEND", "");
}

TEST(Picture, PngAndJpegDecodeToRgba) {
    auto png = DecodePicture(testing::Png(5, 3));
    // An ASSERT, because the lines after it dereference the texture.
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
    // The header-only pictures have no image data, so they could not decode whatever their size;
    // 2049 is one row more than the tallest picture that EveryPictureWithinTheSizeCapDecodes
    // expects to succeed.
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
    // The loop would be content if the claimed gigabyte were allocated and the data then ran out.
    // The error text tells a refused allocation from a short read.
    EXPECT_NE(DecodePicture(lying).error.find("outofmem"), std::string::npos) << "the memory cap refused it";
}

// One picture, two limits, so only the cap can make the difference: 64 x 64 RGBA needs 16384 bytes
// for its pixels alone, four times the tight cap.
TEST(Picture, TheDecodeStaysUnderItsMemoryCap) {
    PictureLimits tight;
    tight.maxDecodeBytes = 4096;
    EXPECT_FALSE(DecodePicture(testing::Png(64, 64), tight).texture);
    EXPECT_TRUE(DecodePicture(testing::Png(64, 64)).texture);
}

// What the size cap lets through, the decoder's memory cap lets decode: the largest pictures of the heaviest
// kinds, and one a pixel too tall for the size cap for contrast.
TEST(Picture, EveryPictureWithinTheSizeCapDecodes) {
    struct Case {
        std::uint32_t w, h;
        bool interlaced;
        bool decodes;
    };
    const Case cases[] = {
        {2048, 2048, false, true},
        {2048, 2048, true, true},
        {5, 3, true, true},
        {2048, 2049, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << (c.interlaced ? " interlaced" : ""));
        const std::string png = Png16(c.w, c.h, c.interlaced);
        ASSERT_LT(png.size(), std::size_t{4} << 20) << "it would arrive whole under the download limit";
        auto p = DecodePicture(png);
        ASSERT_EQ(p.texture != nullptr, c.decodes) << p.error;
        if (!p.texture) continue;
        EXPECT_EQ(p.texture->width, static_cast<int>(c.w));
        // The 16-bit samples come out as one byte each, so a pixel shrinks from 8 bytes to 4: 2048
        // x 2048 gives 16777216 bytes.
        EXPECT_EQ(p.texture->pixels.size(), std::size_t{c.w} * c.h * 4);
        EXPECT_EQ(p.texture->pixels.front(), 0);
    }
}

// A path starts at the root element and goes down one level per name. The game with id 9 sits
// under "other" and is left out, and "game" alone finds nothing because the root is "games".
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
    // An empty element and a missing one can both lack text, but only the missing one converts to
    // false. Asking a missing element for a child gives another missing element, so lookups can be
    // chained.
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
        // A failed parse leaves nothing to select, even where the first game was complete before
        // the cut.
        EXPECT_TRUE(doc.Select("games/game").empty()) << text;
    }
}

TEST(Xml, EntitiesOfTheDocumentAreNotExpanded) {
    XmlDocument doc;
    std::string text = "<!DOCTYPE games [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                       "<games><game id='1'><promoText>&b;&amp;</promoText></game></games>";
    ASSERT_TRUE(doc.Parse(text)) << doc.error();
    // Expanded, &b; would be eight times ten letters. It stays as written, while the predefined
    // &amp; still becomes a plain ampersand.
    EXPECT_EQ(doc.Select("games/game").at(0).Child("promoText").InnerText(), "&b;&");
}

}  // namespace
}  // namespace drev
