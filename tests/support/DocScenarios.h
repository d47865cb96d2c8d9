/*
 * Reads a Markdown page line by line into two lists: the bodies of fenced blocks marked scenario,
 * and the code spans in the last column of tables whose last heading is "example". ReadDocExamples
 * carries its state from line to line (the kind of block, whether an example table is open, the
 * latest heading) and leaves the splitting of table rows to TableCells.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace drev::testing {

// What docs/scenarios.md shows a reader: whole scenarios (code blocks marked `scenario`) and the one-step
// examples of its tables, each with the line it starts on, so the page cannot drift from the driver.
struct DocExample {
    // Counted from 1. For a scenario it is the first line inside the block, for a step the table
    // row itself.
    int line = 0;
    std::string section;  // the heading above it
    std::string text;
};

struct DocExamples {
    std::vector<DocExample> scenarios, steps;
};

// Skips the row's leading bar and stores a cell at each unescaped bar, so text after the last bar
// is dropped. The row "| a | b\|c |" gives "a" and "b|c".
inline std::vector<std::string> TableCells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    for (auto& c : cells) {
        auto first = c.find_first_not_of(' '), last = c.find_last_not_of(' ');
        c = first == std::string::npos ? "" : c.substr(first, last - first + 1);
    }
    return cells;
}

// A page that cannot be opened gives two empty lists. A scenario is stored only when its closing
// fence is reached.
inline DocExamples ReadDocExamples(const std::string& path) {
    DocExamples out;
    std::ifstream in(path);
    std::string line, section;
    int number = 0;
    bool inScenario = false, inOtherBlock = false, exampleTable = false;
    DocExample current;
    while (std::getline(in, line)) {
        ++number;
        if (inScenario) {
            if (line == "```") {
                out.scenarios.push_back(current);
                inScenario = false;
            } else {
                current.text += line + "\n";
            }
            continue;
        }
        if (line.starts_with("```")) {
            if (line == "```scenario" && !inOtherBlock) {
                inScenario = true;
                current = {number + 1, section, ""};
            } else {
                // Other fences switch the flag on and off whatever language they name, so headings
                // and tables inside such a block are skipped.
                inOtherBlock = !inOtherBlock;
            }
            continue;
        }
        if (inOtherBlock) continue;
        // "## Taps" gives "Taps". With no space, find returns npos, npos + 1 wraps to 0 and the
        // whole line is kept.
        if (line.starts_with("#")) section = line.substr(line.find(' ') + 1);
        if (!line.starts_with("|")) {
            exampleTable = false;
            continue;
        }
        auto cells = TableCells(line);
        if (cells.empty()) continue;
        if (cells.back() == "example") {
            exampleTable = true;
            continue;
        }
        const std::string& last = cells.back();
        // Needs at least one character between the backticks; the dashes of a table's separator
        // row fail the same test.
        if (exampleTable && last.size() > 2 && last.front() == '`' && last.back() == '`')
            out.steps.push_back({number, section, last.substr(1, last.size() - 2)});
    }
    return out;
}

}  // namespace drev::testing
