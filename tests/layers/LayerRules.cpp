/*
 * Turns the layer table of a markdown document into rules, then judges each source's includes by
 * them and looks for cycles among the folders they link. ParseTable comes first: its rows and
 * problems travel in a Table, and Check starts its findings from those problems. For each source,
 * Check picks the deepest row, resolves the includes to paths under the root, records the folder
 * links and tests each target against the row. Unused exceptions and cycles come last, since they
 * depend on every source having been read.
 */
#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace drev::layers {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // `<=` rather than `<` gives a text that ends in a newline one last empty line, and an empty
    // text a single empty line: "a\n" yields "a" and "". The loop ends because the final piece
    // sets start to size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// The cells of a table row; a '|' inside backticks belongs to its cell.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char c : Trim(row)) {
        if (c == '`') quoted = !quoted;
        if (c == '|' && !quoted) {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(Trim(cell));
    // "| a | b |" splits into "", "a", "b", "": the outer empties are the table's edges.
    if (!cells.empty() && cells.front().empty()) cells.erase(cells.begin());
    // At most one empty cell goes at each end, so a last column left blank survives: "| `low/` |
    // twice | |" keeps three cells, the third empty.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

std::vector<std::string> Quoted(const std::string& cell) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = cell.find('`', at)) != std::string::npos) {
        std::size_t end = cell.find('`', at + 1);
        if (end == std::string::npos) break;
        out.push_back(cell.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return out;
}

bool IsSeparator(const std::vector<std::string>& cells) {
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
    });
}

// A name the table may use: relative to the root, with '/' between segments, never leaving the root.
bool IsProjectName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Segments are compared whole, so "a..b" passes and "a/../b" does not. A trailing '/' adds no
    // empty segment, which lets folder names such as "low/" through.
    std::stringstream segments(name);
    std::string segment;
    while (std::getline(segments, segment, '/'))
        if (segment == ".." || segment == ".") return false;
    return true;
}

// The '/' that ends a folder name is part of the prefix: "low/" covers "low/Low.h" but not
// "lower/Low.h".
bool Covers(const std::string& name, const std::string& path) {
    return name.ends_with('/') ? path.starts_with(name) : path == name;
}

std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "`" : ", `") + n + "`";
    return out.empty() ? "nothing else" : out;
}

bool IsSource(const fs::path& p) {
    static const std::set<std::string> kExtensions{".h", ".hh", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
    return kExtensions.contains(p.extension().string());
}

// Hidden folders and build trees (a CMake cache, or the presets' build/ at the root) hold no sources of ours.
bool Skipped(const fs::path& dir, const fs::path& root) {
    const std::string name = dir.filename().string();
    std::error_code ec;
    return name.starts_with('.') || (dir.parent_path() == root && name == "build") ||
           fs::exists(dir / "CMakeCache.txt", ec);
}

// The name of an `#include "..."` or `#include <...>` line, or empty; `angled` tells which.
std::string IncludedName(const std::string& line, bool& angled) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    if (i >= line.size() || line[i] != '#') return {};
    ++i;
    skipSpace();
    if (line.compare(i, 7, "include") != 0) return {};
    i += 7;
    skipSpace();
    if (i >= line.size() || (line[i] != '"' && line[i] != '<')) return {};
    angled = line[i] == '<';
    std::size_t end = line.find(angled ? '>' : '"', i + 1);
    if (end == std::string::npos) return {};
    return line.substr(i + 1, end - i - 1);
}

// What an include names, as the compiler finds it: a quoted name beside the including file first, then
// from the root.
std::string Resolve(const fs::path& root, const std::string& file, const std::string& name, bool angled) {
    // Candidates are normalised before they are tested, so "../low/Low.h" in mid/Far.cpp becomes
    // low/Low.h and is accepted, while "../../outside.h" still starts with ".." and is dropped
    // before the disk is touched.
    std::vector<fs::path> candidates;
    if (!angled) candidates.push_back((fs::path(file).parent_path() / name).lexically_normal());
    candidates.push_back(fs::path(name).lexically_normal());
    for (const fs::path& c : candidates) {
        const std::string generic = c.generic_string();
        if (!IsProjectName(generic)) continue;
        std::error_code ec;
        if (fs::is_regular_file(root / c, ec)) return generic;
    }
    return {};
}

// The deepest row that covers `path`, or none.
const Rule* RowOf(const Table& table, const std::string& path) {
    // For mid/deep/Deep.h the rows mid/ (4 characters) and mid/deep/ (9) both match, and the
    // longer wins. The strict `>` keeps the first of two rows for the same folder. The result
    // points into table.rules, so the table must outlive it unchanged.
    const Rule* row = nullptr;
    for (const Rule& r : table.rules)
        if (path.starts_with(r.folder) && (!row || r.folder.size() > row->folder.size())) row = &r;
    return row;
}

// An include that leads from one folder to another: where it is ("file:line") and what it names.
struct Step {
    std::string where;
    std::string target;
};

// Between folders (rows of the table): for each folder it includes, the first include that does.
using FolderGraph = std::map<std::string, std::map<std::string, Step>>;

// Tarjan's strongly connected components: each set of folders that all reach one another.
class Knots {
public:
    // All the work happens here; found() only hands out a reference into this object, which must
    // therefore outlive its use.
    explicit Knots(const FolderGraph& graph) : graph_(graph) {
        for (const auto& [folder, targets] : graph_)
            if (!index_.contains(folder)) visit(folder);
    }
    const std::vector<std::vector<std::string>>& found() const { return knots_; }

private:
    // index_ is the order of first visit, low_ the smallest index found reachable through folders
    // still on the stack. A folder whose two numbers stay equal was the first of its knot to be
    // entered, and everything above it on the stack belongs to that knot.
    void visit(const std::string& folder) {
        const int mine = next_++;
        index_[folder] = low_[folder] = mine;
        stack_.push_back(folder);
        onStack_.insert(folder);
        if (auto it = graph_.find(folder); it != graph_.end())
            for (const auto& [target, step] : it->second) {
                if (!index_.contains(target)) {
                    visit(target);
                    low_[folder] = std::min(low_[folder], low_[target]);
                } else if (onStack_.contains(target)) {
                    // Only a folder still on the stack counts. One that has left it belongs to a
                    // finished knot with no way back here, and taking its index would corrupt the
                    // grouping.
                    low_[folder] = std::min(low_[folder], index_[target]);
                }
            }
        // This folder reaches one entered earlier, so it stays on the stack for that one to
        // collect.
        if (low_[folder] != mine) return;
        std::vector<std::string> knot;
        std::string member;
        do {
            member = stack_.back();
            stack_.pop_back();
            onStack_.erase(member);
            knot.push_back(member);
        } while (member != folder);
        // A lone folder is no cycle: Check records no link from a folder to itself.
        if (knot.size() > 1) {
            // Sorting fixes the folder ShortestCycle starts from, whatever order the visits took.
            std::sort(knot.begin(), knot.end());
            knots_.push_back(std::move(knot));
        }
    }

    const FolderGraph& graph_;
    int next_ = 0;
    std::map<std::string, int> index_, low_;
    std::vector<std::string> stack_;
    std::set<std::string> onStack_;
    std::vector<std::vector<std::string>> knots_;
};

// The shortest way round from the knot's first folder back to it, through the knot alone.
std::vector<std::string> ShortestCycle(const FolderGraph& graph, const std::vector<std::string>& knot) {
    const std::set<std::string> inKnot(knot.begin(), knot.end());
    const std::string& start = knot.front();
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> frontier{start};
    // A breadth-first search, so the first way back it finds is a shortest one. start is not
    // entered in cameFrom beforehand, which is what lets the search arrive at it again. The loop
    // goes by index because frontier grows while it is walked.
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        for (const auto& [target, step] : graph.at(frontier[i])) {
            if (!inKnot.contains(target) || cameFrom.contains(target)) continue;
            cameFrom[target] = frontier[i];
            if (target == start) {
                std::vector<std::string> cycle{start};
                // With the links a -> b -> c -> a, the walk back collects a, c, b, a, and the
                // reversal gives a, b, c, a.
                for (std::string at = cameFrom[start]; at != start; at = cameFrom[at]) cycle.push_back(at);
                cycle.push_back(start);
                std::reverse(cycle.begin(), cycle.end());
                return cycle;
            }
            frontier.push_back(target);
        }
    }
    return {};  // never: every folder of a knot lies on a cycle through its first
}

// One finding per knot of folders: where its cycle starts, the cycle, and an include for each step of it.
std::vector<Finding> CycleFindings(const FolderGraph& graph) {
    std::vector<Finding> findings;
    const Knots knots(graph);
    for (const std::vector<std::string>& knot : knots.found()) {
        const std::vector<std::string> cycle = ShortestCycle(graph, knot);
        if (cycle.empty()) continue;
        std::string path, because;
        // The first folder stands at both ends of the cycle, so stopping one short of the end
        // gives each step once. Both `at` calls find their key, because the search followed only
        // links of this graph.
        for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
            path += cycle[i] + " -> ";
            const Step& step = graph.at(cycle[i]).at(cycle[i + 1]);
            because += (i ? "; " : "") + step.where + " includes \"" + step.target + "\"";
        }
        path += cycle.back();
        std::string what = "a cycle between folders: " + path + " (" + because + ")";
        // A cycle of n folders has n + 1 entries. For a knot of low/, mid/ and top/ with the cycle
        // low/, mid/, low/ this is 4 > 3, and top/ is listed as left over.
        if (knot.size() + 1 > cycle.size()) {
            std::vector<std::string> also;
            for (const std::string& f : knot)
                if (std::find(cycle.begin(), cycle.end(), f) == cycle.end()) also.push_back(f);
            what += "; tangled in it too: " + List(also);
        }
        findings.push_back({graph.at(cycle[0]).at(cycle[1]).where, std::move(what)});
    }
    return findings;
}

}  // namespace

Table ParseTable(std::string_view markdown, const std::string& document) {
    Table table;
    const std::vector<std::string> lines = Lines(markdown);
    auto problem = [&](int line, std::string what) {
        table.problems.push_back({document + ":" + std::to_string(line), std::move(what)});
    };

    std::size_t i = 0;
    while (i < lines.size() && Trim(lines[i]) != "## Layers") ++i;
    if (i == lines.size()) {
        // The table returned here has no rows, so Check goes on to report each source as uncovered
        // too.
        problem(1, "there is no \"## Layers\" section");
        return table;
    }
    std::set<std::string> folders, files;
    // The loop header has no step: a line outside a table moves i by one, and a table is consumed
    // whole below. Only headings of level one and two end the section; a "###" heading stays
    // inside it.
    for (++i; i < lines.size() && !lines[i].starts_with("# ") && !lines[i].starts_with("## ");) {
        if (!Trim(lines[i]).starts_with('|')) {
            ++i;
            continue;
        }
        const std::vector<std::string> header = Cells(lines[i]);
        std::size_t key = header.size(), allowed = header.size();
        bool exceptions = false;
        for (std::size_t c = 0; c < header.size(); ++c) {
            const std::string h = Lower(header[c]);
            if (h == "folder" || h == "file") key = c;
            if (h == "may include") allowed = c;
            if (h == "may also include") allowed = c, exceptions = true;
        }
        ++i;
        if (i < lines.size() && IsSeparator(Cells(lines[i]))) ++i;
        for (; i < lines.size() && Trim(lines[i]).starts_with('|'); ++i) {
            if (key == header.size() || allowed == header.size()) continue;  // a table of something else
            const int line = static_cast<int>(i) + 1;
            const std::vector<std::string> cells = Cells(lines[i]);
            // A row may have fewer cells than its header. A missing cell reads as one without
            // names: a problem in the key column, an empty list in the other.
            const std::vector<std::string> names = key < cells.size() ? Quoted(cells[key]) : std::vector<std::string>{};
            if (names.size() != 1 || !IsProjectName(names.front())) {
                problem(line, "a row must name exactly one folder or file of the project in backticks");
                continue;
            }
            std::vector<std::string> may = allowed < cells.size() ? Quoted(cells[allowed]) : std::vector<std::string>{};
            for (const std::string& n : may)
                if (!IsProjectName(n)) problem(line, "`" + n + "` is not a path inside the project");
            // Bad names have been reported by now; the row stays with the names that are left, so
            // its folder is still covered.
            std::erase_if(may, [](const std::string& n) { return !IsProjectName(n); });
            const std::string& name = names.front();
            if (!(exceptions ? files : folders).insert(name).second) problem(line, "`" + name + "` has two rows");
            if (exceptions) {
                table.exceptions.push_back({name, std::move(may), line});
            } else {
                if (!name.ends_with('/')) problem(line, "a folder ends with '/': `" + name + "`");
                table.rules.push_back({name, std::move(may), line});
            }
        }
    }
    if (table.rules.empty()) problem(1, "the \"## Layers\" section has no table with a \"may include\" column");
    return table;
}

std::vector<Finding> Check(const Table& table, const fs::path& rootGiven, const std::string& document) {
    // Normalising can leave a trailing '/'. As paths, "a/b/" and "a/b" compare unequal, and
    // Skipped would then miss build/ at the root.
    fs::path root = rootGiven.lexically_normal();
    if (!root.has_filename()) root = root.parent_path();  // "a/b/" and "a/b" are the same root
    std::vector<Finding> findings = table.problems;
    auto at = [&](int line) { return document + ":" + std::to_string(line); };
    auto exists = [&](const std::string& name) {
        std::error_code ec;
        return name.ends_with('/') ? fs::is_directory(root / name, ec) : fs::is_regular_file(root / name, ec);
    };

    // Names in the table that are not there any more.
    for (const Rule& r : table.rules) {
        if (!exists(r.folder)) findings.push_back({at(r.line), "there is no folder `" + r.folder + "`"});
        for (const std::string& n : r.allowed)
            if (!exists(n)) findings.push_back({at(r.line), "`" + n + "` is not in the project"});
    }
    for (const Exception& e : table.exceptions) {
        if (!exists(e.file)) findings.push_back({at(e.line), "there is no file `" + e.file + "`"});
        for (const std::string& n : e.allowed)
            if (!exists(n)) findings.push_back({at(e.line), "`" + n + "` is not in the project"});
    }

    std::vector<std::string> sources;
    std::error_code ec;
    const fs::recursive_directory_iterator end;
    // A failure to read ends the walk instead of throwing, and becomes a finding below, so a tree
    // scanned only in part does not pass.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) {
            if (Skipped(it->path(), root)) it.disable_recursion_pending();
        } else if (it->is_regular_file(ec) && IsSource(it->path())) {
            sources.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    if (ec) findings.push_back({root.string(), "cannot be read: " + ec.message()});
    // Directory order is unspecified. Sorting keeps the order of the findings, and the include
    // that stands for each folder link, the same from run to run.
    std::sort(sources.begin(), sources.end());

    std::map<std::pair<const Exception*, std::string>, bool> used;
    for (const Exception& e : table.exceptions)
        for (const std::string& n : e.allowed) used[{&e, n}] = false;

    FolderGraph folders;
    for (const std::string& file : sources) {
        const Rule* rule = RowOf(table, file);
        if (!rule) {
            // With no row to judge by, the file's includes are not read: it gets this one finding
            // and adds no links.
            findings.push_back({file, "no row of the layer table covers this file's folder"});
            continue;
        }
        const Exception* exception = nullptr;
        for (const Exception& e : table.exceptions)
            if (e.file == file) exception = &e;

        std::ifstream in(root / file, std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            bool angled = false;
            const std::string name = IncludedName(line, angled);
            if (name.empty()) continue;
            const std::string where = file + ":" + std::to_string(number);
            const std::string target = Resolve(root, file, name, angled);
            if (target.empty()) {
                // <...> is a system or library header unless it names one of ours.
                if (!angled) findings.push_back({where, "includes \"" + name + "\", which is no file of the project"});
                continue;
            }
            // Every include counts for the cycles, allowed or not: a cycle is a fault even where each step of it
            // is allowed.
            const Rule* targetRow = RowOf(table, target);
            // emplace keeps the first include for a pair of folders, which is the first by path
            // and then by line.
            if (targetRow && targetRow != rule) folders[rule->folder].emplace(targetRow->folder, Step{where, target});
            // This also lets a folder include from a deeper row: mid/ may include mid/deep/Deep.h.
            // The reverse needs permission, since mid/Mid.h does not start with mid/deep/.
            if (target.starts_with(rule->folder)) continue;
            if (std::any_of(rule->allowed.begin(), rule->allowed.end(),
                            [&](const std::string& n) { return Covers(n, target); }))
                continue;
            // Reached only when the row itself does not allow the include, so an exception that
            // repeats what the row grants stays unused and is reported. The loop does not stop at
            // a match: a folder and a file inside it are both marked.
            bool excepted = false;
            if (exception)
                for (const std::string& n : exception->allowed)
                    if (Covers(n, target)) used[{exception, n}] = excepted = true;
            if (excepted) continue;
            findings.push_back({where, "includes \"" + target + "\", but `" + rule->folder +
                                           "` may include only its own files and " + List(rule->allowed) +
                                           " (the layer table, " + at(rule->line) + ")"});
        }
    }

    for (const auto& [key, wasUsed] : used) {
        const auto& [exception, name] = key;
        if (!wasUsed)
            findings.push_back({at(exception->line), "`" + exception->file + "` no longer includes anything in `" +
                                                         name + "`: the exception can go"});
    }
    for (Finding& f : CycleFindings(folders)) findings.push_back(std::move(f));
    return findings;
}

}  // namespace drev::layers
