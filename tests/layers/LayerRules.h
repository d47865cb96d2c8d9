#pragma once

// The layer table of docs/architecture.md, read from the document itself, and the check of every quoted
// include of the project's sources against it and of the folders they link for cycles.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drev::layers {

// One row: files under `folder` may include their own folder's files and what `allowed` names. A name that
// ends in '/' is a folder and everything under it; any other name is one file.
struct Rule {
    std::string folder;
    std::vector<std::string> allowed;
    int line = 0;  // in the document
};

// A link the design needs: `file` may also include what `allowed` names.
struct Exception {
    std::string file;
    std::vector<std::string> allowed;
    int line = 0;
};

// Something the check found: where ("path:line") and what is wrong.
struct Finding {
    std::string where;
    std::string what;
};

struct Table {
    std::vector<Rule> rules;
    std::vector<Exception> exceptions;
    std::vector<Finding> problems;  // a document the check cannot trust
};

// Reads the tables of the "## Layers" section: the one whose header has a "may include" column and the
// one with a "may also include" column. Only names in backticks count. `document` names the file in
// findings.
Table ParseTable(std::string_view markdown, const std::string& document);

// Scans every C++ source under `root` (hidden folders and build trees skipped) and reports each include
// ("..." or a <...> that names a project file) that its row does not allow, each source no row covers, each
// quoted include that names no project file, every name in the table that has gone stale (a folder or
// file that is not there, an exception no include uses any more), and every cycle between folders: the
// folders, each the deepest row over its files, linked by the includes that are there, allowed or not.
std::vector<Finding> Check(const Table& table, const std::filesystem::path& root, const std::string& document);

}  // namespace drev::layers
