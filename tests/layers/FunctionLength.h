#pragma once

// The length of every function body in the project's C++ sources, read from the text: a function's length is
// the lines from its opening brace to the matching closing one, both counted. A lambda inside a function is
// part of that function; a lambda outside any function (in a table, say) is a function of its own.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drev::lengths {

struct Function {
    std::string name;  // as written before its parameters ("Enemy::Update", "operator()"), or "lambda"
    int line = 0;      // of the opening brace
    int lines = 0;
};

struct Reading {
    std::vector<Function> functions;  // in the order their bodies open
    // Empty unless the braces do not pair up (an unclosed body, a stray closing brace): the reading of the
    // file cannot then be trusted.
    std::string problem;
};

// Every function body of one source's text. Comments, string and character literals and preprocessor lines
// are read past, so that their braces count for nothing.
Reading Functions(std::string_view source);

struct LongFunction {
    std::string where;  // "path:line", the path relative to the root
    std::string name;
    int lines = 0;
};

// Each function over `limit` lines in the production sources under `root`: every C++ source outside tests/,
// bench/, fuzz/, hidden folders and build trees, in path order. A source whose braces do not pair up is
// listed too, with its problem as the name and no length.
std::vector<LongFunction> LongFunctions(const std::filesystem::path& root, int limit);

}  // namespace drev::lengths
