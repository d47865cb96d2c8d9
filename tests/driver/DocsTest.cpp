#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/driver/DriverSupport.h"
#include "tests/support/DocScenarios.h"

namespace drev::driver {
namespace {

const std::string kPage = std::string(DREV_SOURCE_DIR) + "/docs/scenarios.md";

class DocsTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override { Prepare(true); }
};

// Each whole scenario on the page plays as written, from the splash on a fresh store.
TEST_F(DocsTest, EveryScenarioOnThePagePlaysAsWritten) {
    const auto examples = testing::ReadDocExamples(kPage);
    ASSERT_FALSE(examples.scenarios.empty()) << kPage;
    for (const auto& example : examples.scenarios) {
        SCOPED_TRACE("docs/scenarios.md:" + std::to_string(example.line) + " (" + example.section + ")");
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("drev-docs-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(example.line));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Launch({}, dir / "store.db");  // a file, so that a restart keeps it
        std::ostringstream errors;
        int status = -1;
        try {
            status = RunScript(ParseScript(example.text, "block", vocabulary), *session, errors);
        } catch (const ScriptError& e) {
            errors << "block:" << e.line << ": " << e.what();
        }
        EXPECT_EQ(status, 0) << errors.str() << "\n(block lines count from the line after the opening fence)";
        session.reset();
        std::filesystem::remove_all(dir);
    }
}

// Each one-step example of the tables is a step the driver reads, with names that exist.
TEST_F(DocsTest, EveryExampleInTheTablesIsAValidStep) {
    const auto examples = testing::ReadDocExamples(kPage);
    ASSERT_GT(examples.steps.size(), 30u) << "the tables' examples were not found in " << kPage;
    for (const auto& example : examples.steps) {
        try {
            ParseScript(example.text, "docs", vocabulary);
        } catch (const ScriptError& e) {
            ADD_FAILURE() << "docs/scenarios.md:" << example.line << ": `" << example.text << "`: " << e.what();
        }
    }
}

}  // namespace
}  // namespace drev::driver
