/*
 * Checks how a list of button paths is shortened for reading: paths that differ only in a number
 * counting up by one are written as the first and the last. The helper joins the parts with
 * commas, so a case compares one string and covers the order of the parts too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver/Buttons.h"

namespace drev::driver {
namespace {

std::string Folded(const std::vector<std::string>& paths, std::vector<std::string> marks = {}) {
    // Paths without a mark of their own get an empty one, which stands for a plain button.
    marks.resize(paths.size());
    std::string s;
    for (const std::string& part : FoldRuns(paths, marks)) s += (s.empty() ? "" : ", ") + part;
    return s;
}

TEST(FoldRuns, RunsOfThreeOrMoreAreWrittenByTheirEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::string folded;
    };
    // The far end drops its folder when that is the same as the first one's, and keeps the full
    // path when the number is in the folder. A run stands where its first member stood, even with
    // other names in between.
    const Case cases[] = {
        {"a run in the name", {"C/b1", "C/b2", "C/b3"}, "`C/b1` … `b3`"},
        {"two are no run", {"C/b1", "C/b2"}, "`C/b1`, `C/b2`"},
        {"a gap ends the run", {"C/b1", "C/b2", "C/b3", "C/b5", "C/b6"}, "`C/b1` … `b3`, `C/b5`, `C/b6`"},
        {"counting down is no run", {"C/b3", "C/b2", "C/b1"}, "`C/b3`, `C/b2`, `C/b1`"},
        {"a run in a folder, interleaved with another",
         {"C/p1/pick", "C/p1/lock/buy", "C/p2/pick", "C/p2/lock/buy", "C/p3/pick", "C/p3/lock/buy"},
         "`C/p1/pick` … `C/p3/pick`, `C/p1/lock/buy` … `C/p3/lock/buy`"},
        {"the last number counts", {"C/m2/l2_1", "C/m2/l2_2", "C/m2/l2_3"}, "`C/m2/l2_1` … `l2_3`"},
        {"an earlier number counts when the last does not",
         {"C/mode1/back", "C/mode2/back", "C/mode3/back"},
         "`C/mode1/back` … `C/mode3/back`"},
        {"a leading zero is a name", {"C/b01", "C/b02", "C/b03"}, "`C/b01`, `C/b02`, `C/b03`"},
        {"past nine", {"C/b9", "C/b10", "C/b11"}, "`C/b9` … `b11`"},
        {"other names in between stay in place", {"C/b1", "C/x", "C/b2", "C/b3"}, "`C/b1` … `b3`, `C/x`"},
        {"no numbers", {"C/yes", "C/no"}, "`C/yes`, `C/no`"},
    };
    for (const Case& c : cases) EXPECT_EQ(Folded(c.paths), c.folded) << c.name;
}

TEST(FoldRuns, TogglesAreMarkedAndNeverFoldedWithButtons) {
    EXPECT_EQ(Folded({"C/t1", "C/t2", "C/t3"}, {"toggle ", "toggle ", "toggle "}), "toggle `C/t1` … `t3`");
    // Taking t2 out leaves t1 and t3, which are neither consecutive nor three, so nothing folds.
    EXPECT_EQ(Folded({"C/t1", "C/t2", "C/t3"}, {"", "toggle ", ""}), "`C/t1`, toggle `C/t2`, `C/t3`");
}

}  // namespace
}  // namespace drev::driver
