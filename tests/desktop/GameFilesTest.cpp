/*
 * Writes files to a temporary directory and checks that ReadGameFile gives back the exact bytes,
 * or fails with an empty buffer for an empty file, a missing one and a directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/window/GameFiles.h"

namespace drev::window {
namespace {

namespace fs = std::filesystem;

TEST(GameFiles, AFileIsReadWholeOrNotAtAll) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("drev-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string bytes(70000, 'x');
    bytes[0] = '\0';  // binary, as a font is
    bytes.back() = 'z';
    // The unnamed stream closes at the end of the statement, so the bytes are on file before they
    // are read.
    std::ofstream(dir / "font.ttf", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.ttf");
    struct Case {
        fs::path file;
        bool read;
    };
    const Case cases[] = {
        {dir / "font.ttf", true}, {dir / "empty.ttf", false}, {dir / "none.ttf", false}, {dir, false}};
    for (const Case& c : cases) {
        // Starts with bytes in it, so that a failed read has to clear the buffer to pass.
        std::vector<std::uint8_t> data{1, 2, 3};
        EXPECT_EQ(ReadGameFile(c.file, data), c.read) << c.file;
        if (c.read) EXPECT_EQ(std::string(data.begin(), data.end()), bytes) << c.file;
        else EXPECT_TRUE(data.empty()) << c.file;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace drev::window
