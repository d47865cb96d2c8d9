/*
 * Runs the include check on the real project with its own document, and once per case on a small
 * tree written to a temporary folder. The cases share one set of files and one table, which
 * together give no findings; each then adds or replaces files, or swaps the document. What Check
 * reports must match the case's list in number, order and place, and each text must contain the
 * expected fragment. A change to the shared tree or table must keep it free of findings, or cases
 * built on it fail.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/layers/LayerRules.h"

namespace drev::layers {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. For the layer document that still fails
// the test, as ParseTable then reports a missing "## Layers" section.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The project's own table against the project's own sources: the guard that runs in CI.
TEST(ProjectLayers, EveryIncludeStaysInsideTheLayerTable) {
    const fs::path root = DREV_SOURCE_DIR;
    // Relative to the root, because it serves twice: to open the document and as the prefix of
    // findings about its rows.
    const std::string document = "docs/architecture.md";
    const std::vector<Finding> findings = Check(ParseTable(ReadFile(root / document), document), root, document);
    for (const Finding& f : findings) std::cerr << f.where << ": " << f.what << "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " finding(s) against the layer table of " << document
                                  << ", listed above";
}

// A small project: three layers, a deeper row, an exception (upwards, but closing no cycle), and a section after
// the layers.
const char* const kDocument = "# Architecture\n"
                              "\n"
                              "## Layers\n"
                              "\n"
                              "| folder | what it holds | may include |\n"
                              "|---|---|---|\n"
                              "| `low/` | the bottom | (its own files only) |\n"
                              "| `mid/` | the middle | `low/` |\n"
                              "| `mid/deep/` | a deeper row wins | `low/only.h` |\n"
                              "| `top/` | the top | `mid/`, `low/` |\n"
                              "\n"
                              "| file | may also include | why |\n"
                              "|---|---|---|\n"
                              "| `mid/deep/back.cpp` | `top/Top.h` | a link the design needs |\n"
                              "\n"
                              "## Later\n"
                              "\n"
                              "| folder | may include |\n"
                              "|---|---|\n"
                              "| `later/` | `top/` |\n";

// mid/deep/back.cpp must include top/Top.h, or the exception in kDocument would be reported as
// unused. low/only.h is here because a row names it. mid/deep/ links to top/, top/ to mid/, and
// all three to low/; nothing in mid/ or low/ links back up, so there is no cycle.
const std::vector<std::pair<std::string, std::string>> kTree{
    {"low/Low.h", "#pragma once\n"},
    {"low/only.h", "#pragma once\n"},
    {"mid/deep/back.cpp", "#include \"low/only.h\"\n#include \"top/Top.h\"\n"},
    {"mid/Mid.h", "#pragma once\n#include \"low/Low.h\"\n#include <vector>\n"},
    {"mid/deep/Deep.h", "#pragma once\n#include \"low/only.h\"\n"},
    {"top/Top.h", "#pragma once\n#include \"mid/Mid.h\"\n#include \"low/Low.h\"\n"},
};

// `where` is compared in full, `fragment` only searched for, so a case can quote just the part it
// is about.
struct Expected {
    std::string where;
    std::string fragment;  // a piece of the finding's text
};

// The name also becomes the gtest name and part of a folder name, so it must be unique and hold
// only letters, digits and underscores.
struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // added to (or replacing in) the tree
    std::vector<Expected> expected;
    std::optional<std::string> document = std::nullopt;  // instead of kDocument
};

// Failure messages name a case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

int LineOf(const std::string& text, const std::string& piece) {
    const std::size_t at = text.find(piece);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(text.data(), text.data() + at, '\n'));
}

// Looking lines up spares the cases from renumbering when a table changes. A case with its own
// document must pass that text too if the row it names is new or has moved.
std::string Doc(const std::string& piece, const std::string& text = kDocument) {
    return "docs/architecture.md:" + std::to_string(LineOf(text, piece));
}

std::string WithRow(const std::string& row) {
    std::string doc = kDocument;
    doc.insert(doc.find("| `top/`"), row);
    return doc;
}

// The table with a row for a folder that has gone, and one with rows the check cannot use.
const std::string kStale = WithRow("| `gone/` | a folder since removed | `low/missing.h` |\n");
const std::string kUnreadable = WithRow("| low and mid | two names | `low/` |\n| `low/` | twice | |\n");
// A table that lets every step of a cycle through: an exception back up to the top, and three rows in a ring.
const std::string kUpwards = [] {
    // low/up.cpp is not in kTree: a case with this table must add it, including top/Top.h, or the
    // exception itself is reported.
    std::string doc = kDocument;
    doc.insert(doc.find("| `mid/deep/back.cpp`"), "| `low/up.cpp` | `top/Top.h` | a link that closes a cycle |\n");
    return doc;
}();
// The ring folders too exist only once a case writes files into them. Each row allows the next
// folder, so no single include breaks a rule and only the cycle is left to find.
const std::string kRing = WithRow("| `ring/a/` | one | `ring/b/` |\n| `ring/b/` | two | `ring/c/` |\n"
                                  "| `ring/c/` | three | `ring/a/` |\n");

class LayerRulesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The process id and case name keep test processes that run side by side out of each
        // other's folders. Leftovers under that name go first, because a stray source could add
        // findings.
        root_ = fs::temp_directory_path() / ("drev_layers_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(root_);
        for (const auto& [path, text] : kTree) Write(path, text);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        // Opening for output empties an existing file, which is how a case replaces one from
        // kTree. The stream is a temporary, so the file is closed, and its text written, before
        // Check reads it.
        std::ofstream(root_ / path, std::ios::binary) << text;
    }

    fs::path root_;
};

TEST_P(LayerRulesTest, FindsExactlyWhatBreaksTheTable) {
    const Case& c = GetParam();
    for (const auto& [path, text] : c.files) Write(path, text);
    const std::string document = c.document.value_or(kDocument);
    const std::vector<Finding> found = Check(ParseTable(document, "docs/architecture.md"), root_,
                                             "docs/architecture.md");

    std::string got;
    for (const Finding& f : found) got += "\n  " + f.where + ": " + f.what;
    // An ASSERT, because the loop below uses one index for both lists and would run past the
    // shorter one.
    ASSERT_EQ(found.size(), c.expected.size()) << "found:" << got;
    // Order counts: problems of the document and stale names first, then sources by path and line,
    // then unused exceptions, then cycles.
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].where, c.expected[i].where) << "found:" << got;
        EXPECT_NE(found[i].what.find(c.expected[i].fragment), std::string::npos)
            << "wanted \"" << c.expected[i].fragment << "\"; found:" << got;
    }
}

// With low/Odd.cpp, low/ links to mid/ and top/, and both link back, so all three form one knot.
// The search from low/ takes mid/ before top/ by name, closes through mid/Mid.h:2 and leaves top/
// as tangled. Under kUpwards low/ links to top/ alone, so the cycle runs through top/ and mid/ is
// left over. Where a forbidden include also closes a cycle, as in low/Bad.cpp, the case expects a
// finding for each.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRulesTest,
    ::testing::Values(
        Case{"ATreeThatKeepsToItsRowsPasses", {}, {}},
        Case{"ALowerLayerIncludingAHigherOneIsNamedWithItsRow",
             {{"low/Bad.cpp", "#include \"low/Low.h\"\n\n#include \"mid/Mid.h\"\n"}},
             {{"low/Bad.cpp:3", "includes \"mid/Mid.h\", but `low/` may include only its own files and "
                                "nothing else (the layer table, " +
                                    Doc("| `low/`") + ")"},
              {"low/Bad.cpp:3", "a cycle between folders: low/ -> mid/ -> low/ (low/Bad.cpp:3 includes "
                                "\"mid/Mid.h\"; mid/Mid.h:2 includes \"low/Low.h\")"}}},
        Case{"TheDeepestRowDecidesAndReplacesTheOneAboveIt",
             {{"mid/deep/More.cpp", "#include \"low/only.h\"\n#include \"low/Low.h\"\n#include \"mid/Mid.h\"\n"}},
             {{"mid/deep/More.cpp:2", "`mid/deep/` may include only its own files and `low/only.h`"},
              {"mid/deep/More.cpp:3", "includes \"mid/Mid.h\""}}},
        Case{"AnExceptionOpensOneLinkForOneFileOnly",
             {{"mid/deep/other.cpp", "#include \"top/Top.h\"\n"}},
             {{"mid/deep/other.cpp:1", "includes \"top/Top.h\""}}},
        Case{"AnExceptionNoIncludeUsesAnyMoreIsReported",
             {{"mid/deep/back.cpp", "#include \"low/only.h\"\n"}},
             {{Doc("| `mid/deep/back.cpp`"), "`mid/deep/back.cpp` no longer includes anything in `top/Top.h`"}}},
        Case{"AHeaderBesideTheFileIsFoundByItsBareName",
             {{"low/Near.cpp", "#include \"Low.h\"\n"},
              {"mid/Far.cpp", "#include \"Low.h\"\n#include \"../low/Low.h\"\n#include \"../../outside.h\"\n"}},
             {{"mid/Far.cpp:1", "includes \"Low.h\", which is no file of the project"},
              {"mid/Far.cpp:3", "includes \"../../outside.h\", which is no file of the project"}}},
        Case{"SpacedAndAngledIncludesOfProjectFilesCountSystemOnesDoNot",
             {{"low/Odd.cpp", "  #  include   \"top/Top.h\"\n#include <mid/Mid.h>\n#include <string>\n"
                              "// #include \"top/Top.h\" in a comment\n"}},
             {{"low/Odd.cpp:1", "includes \"top/Top.h\""},
              {"low/Odd.cpp:2", "includes \"mid/Mid.h\""},
              {"low/Odd.cpp:2", "low/ -> mid/ -> low/ (low/Odd.cpp:2 includes \"mid/Mid.h\"; mid/Mid.h:2 includes "
                                "\"low/Low.h\"); tangled in it too: `top/`"}}},
        Case{"ASourceInAFolderWithoutARowIsReported",
             {{"stray/x.cpp", "\n"}, {"Root.cpp", "\n"}},
             {{"Root.cpp", "no row of the layer table covers"}, {"stray/x.cpp", "no row of the layer table covers"}}},
        Case{"RowsOutsideTheLayersSectionDoNotCount",
             {{"later/Later.cpp", "#include \"top/Top.h\"\n"}},
             {{"later/Later.cpp", "no row of the layer table covers"}}},
        Case{"HiddenFoldersAndBuildTreesAreNotScanned",
             {{".git/x.cpp", "#include \"top/Top.h\"\n"},
              {"build/default/gen.cpp", "#include \"top/Top.h\"\n"},
              {"out/CMakeCache.txt", ""},
              {"out/CMakeFiles/probe.cpp", "#include \"top/Top.h\"\n"}},
             {}},
        Case{"FoldersThatIncludeEachOtherAreACycleThoughTheTableAllowsEveryStep",
             {{"low/up.cpp", "#include \"top/Top.h\"\n"}},
             {{"low/up.cpp:1", "a cycle between folders: low/ -> top/ -> low/ (low/up.cpp:1 includes \"top/Top.h\"; "
                               "top/Top.h:3 includes \"low/Low.h\"); tangled in it too: `mid/`"}},
             kUpwards},
        Case{"ARingOfRowsThatAllowEachOtherIsACycle",
             {{"ring/a/A.h", "#include \"ring/b/B.h\"\n"},
              {"ring/b/B.h", "#include \"ring/c/C.h\"\n"},
              {"ring/c/C.h", "#pragma once\n#include \"ring/a/A.h\"\n"}},
             {{"ring/a/A.h:1", "a cycle between folders: ring/a/ -> ring/b/ -> ring/c/ -> ring/a/ (ring/a/A.h:1 "
                               "includes \"ring/b/B.h\"; ring/b/B.h:1 includes \"ring/c/C.h\"; ring/c/C.h:2 includes "
                               "\"ring/a/A.h\")"}},
             kRing},
        Case{"NamesTheTableGivesThatAreNotThereAreStale",
             {},
             {{Doc("| `gone/`", kStale), "there is no folder `gone/`"},
              {Doc("| `gone/`", kStale), "`low/missing.h` is not in the project"}},
             kStale},
        Case{"ARowTheCheckCannotReadIsReported",
             {},
             {{Doc("| low and mid", kUnreadable), "exactly one folder"},
              {Doc("| `low/` | twice", kUnreadable), "`low/` has two rows"}},
             kUnreadable},
        Case{"ADocumentWithoutTheLayersSectionFailsWhole",
             {},
             {{"docs/architecture.md:1", "no \"## Layers\" section"},
              {"low/Low.h", "no row"},
              {"low/only.h", "no row"},
              {"mid/Mid.h", "no row"},
              {"mid/deep/Deep.h", "no row"},
              {"mid/deep/back.cpp", "no row"},
              {"top/Top.h", "no row"}},
             std::string("# Architecture\n\nNo table here.\n")}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace drev::layers
