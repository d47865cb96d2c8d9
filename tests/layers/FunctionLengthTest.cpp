/*
 * Holds the project's own sources to a limit on function length, and pins down how the scanner
 * behind that check reads C++. The first test scans the real source tree and prints what it finds
 * before it fails. The others feed small snippets to Functions, flatten each result to one line of
 * text with Lengths, and compare that with the line the case spells out, so a new case needs only
 * a source and its expected text.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/layers/FunctionLength.h"

namespace drev::lengths {
namespace {

constexpr int kLimit = 100;

// Every production function of the project within the limit: the guard that runs in CI.
TEST(ProjectFunctions, NoneIsOverAHundredLines) {
    const std::vector<LongFunction> found = LongFunctions(DREV_SOURCE_DIR, kLimit);
    // An entry whose line count is zero is printed without one, yet still counts towards the
    // failure below.
    for (const LongFunction& f : found)
        std::cerr << f.where << ": " << f.name << (f.lines ? " is " + std::to_string(f.lines) + " lines" : "") << "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " function(s) over " << kLimit
                               << " lines (or sources that cannot be read), listed above: split them";
}

std::string Lengths(const Reading& r) {
    std::string out;
    for (const Function& f : r.functions)
        out += (out.empty() ? "" : " ") + f.name + "@" + std::to_string(f.line) + ":" + std::to_string(f.lines);
    // The problem follows whatever bodies were read, so with none the text starts with a space, as
    // the last case expects.
    return r.problem.empty() ? out : out + " [" + r.problem + "]";
}

struct Case {
    const char* what;
    const char* source;
    const char* expected;  // name@line:lines of each body, in order
};

class Reads : public ::testing::TestWithParam<Case> {};

TEST_P(Reads, EachBodyFromItsBraceToItsClose) {
    EXPECT_EQ(Lengths(Functions(GetParam().source)), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, Reads,
    ::testing::Values(
        Case{"a function, a method defined out of its class, an operator",
             "int f(int a) {\n  return a;\n}\nvoid Enemy::Update() const {\n}\n"
             "bool operator==(const A& a, const B& b) { return true; }\n",
             "f@1:3 Enemy::Update@4:2 operator==@6:1"},
        Case{"braces in comments, strings, characters and directives count for nothing",
             "// {\nvoid f() {\n  /* } */ const char* s = \"}}\";\n  char c = '{';\n"
             "  auto r = R\"x(}})x\";\n#define OPEN {\n  int n = 1'000;\n}\n",
             "f@2:7"},
        Case{"namespaces, classes and a template's class hold functions of their own; enums and data hold none",
             "namespace a::b {\ntemplate <class T>\nstruct S : Base {\n  enum class K { X, Y };\n"
             "  int n{3};\n  int g() const override {\n    return n;\n  }\n};\nextern \"C\" {\nvoid h() {}\n}\n}\n",
             "g@6:3 h@11:1"},
        Case{"a lambda inside a function is the function's; one in a table is a function of its own",
             "void f() {\n  auto g = [&](int x) {\n    return x;\n  };\n}\n"
             "const Step kSteps[] = {\n  {\"load\", [](Runner& r) {\n    r.Load();\n  }},\n"
             "  {\"wait\", [](Runner& r) -> bool { return r.Wait(); }},\n};\n",
             "f@1:5 lambda@7:3 lambda@10:1"},
        Case{"a constructor's initialiser list, braces and all, comes before its body",
             "Foo::Foo(int a)\n    : a_{a}, b_(std::vector<int>{1, 2}) {\n  Start();\n}\n"
             "template <class T>\nauto Make() -> std::unique_ptr<T> {\n  return {};\n}\n",
             "Foo::Foo@2:3 Make@6:3"},
        Case{"an unclosed body is a problem, not a short function", "void f() {\n  if (x) {\n}\n",
             " [the brace at line 1 is never closed]"}));

}  // namespace
}  // namespace drev::lengths
