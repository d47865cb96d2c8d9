/*
 * Starts each catalogued scene in a session of its own, walks its objects for buttons and toggles,
 * and lists their paths with numbered runs folded to their two ends. The walk fills two parallel
 * lists, paths and marks, matched by index, which FoldRuns takes together. FoldRuns cuts each path
 * into text and number tokens and chains paths that count up by one. Objects kept across loads go
 * into one list shared by the scenes and are folded after the last of them.
 */
#include "app/driver/Buttons.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"

namespace drev::driver {

namespace {

// A path cut into alternating runs of digits and of everything else.
struct Cut {
    std::vector<std::string> tokens;
    std::vector<std::size_t> numbers;  // the tokens that are numbers
};

// `btnLevelm2_1` becomes `btnLevelm`, `2`, `_`, `1`, with `numbers` holding the indices 1 and 3.
// An empty path gives no tokens.
Cut CutPath(const std::string& path) {
    Cut c;
    for (std::size_t i = 0; i < path.size();) {
        // The cast matters: std::isdigit is undefined for a negative char, which a byte of a UTF-8
        // name can be.
        const bool digit = std::isdigit(static_cast<unsigned char>(path[i])) != 0;
        std::size_t j = i;
        while (j < path.size() && (std::isdigit(static_cast<unsigned char>(path[j])) != 0) == digit) ++j;
        // "01" is a name, not a count: the run after it would read "02".
        if (digit && (path[i] != '0' || j - i == 1) && j - i < 9) c.numbers.push_back(c.tokens.size());
        c.tokens.push_back(path.substr(i, j - i));
        i = j;
    }
    return c;
}

// `b` is `a` with token `t` (a number) one higher and nothing else changed.
bool Follows(const Cut& a, const Cut& b, std::size_t t) {
    if (a.tokens.size() != b.tokens.size() || a.numbers != b.numbers) return false;
    for (std::size_t i = 0; i < a.tokens.size(); ++i)
        if (i != t && a.tokens[i] != b.tokens[i]) return false;
    // CutPath admits numbers of at most eight digits, so std::stol and the + 1 stay in range even
    // where long has 32 bits.
    return b.tokens[t] == std::to_string(std::stol(a.tokens[t]) + 1);
}

// Depth first, a parent before its children. An object being destroyed hides its whole subtree.
// One with both components counts as a button.
void Collect(const GameObject& o, std::vector<std::string>& paths, std::vector<std::string>& marks) {
    if (o.isDestroying()) return;
    if (o.GetComponent<Button>()) {
        paths.push_back(o.path());
        marks.emplace_back();
    } else if (o.GetComponent<Toggle>()) {
        paths.push_back(o.path());
        marks.emplace_back("toggle ");
    }
    for (auto& child : o.children()) Collect(*child, paths, marks);
}

}  // namespace

std::vector<std::string> FoldRuns(const std::vector<std::string>& paths, const std::vector<std::string>& marks) {
    std::vector<Cut> cuts;
    for (auto& p : paths) cuts.push_back(CutPath(p));
    std::vector<bool> taken(paths.size(), false);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (taken[i]) continue;
        // The run grows from its latest member: from `a1`, `a2`, `a3`, `a5` it takes the first
        // three, and `a5` starts its own. The search looks forward, so paths that count down are
        // not folded.
        std::vector<std::size_t> run{i};
        // The last number first: `btnLevelm2_1` counts in its `_1`.
        for (auto n = cuts[i].numbers.rbegin(); n != cuts[i].numbers.rend() && run.size() < 3; ++n) {
            // Starts afresh for each number, so that members found through another number do not
            // mix in.
            run = {i};
            for (std::size_t j = i + 1; j < paths.size(); ++j)
                if (!taken[j] && marks[j] == marks[i] && Follows(cuts[run.back()], cuts[j], *n)) run.push_back(j);
        }
        // A pair is not folded: its second path stays untaken and gets an entry of its own.
        if (run.size() < 3) run = {i};
        for (std::size_t j : run) taken[j] = true;
        std::string text = marks[i] + "`" + paths[i] + "`";
        if (run.size() > 1) {
            const std::string& first = paths[i];
            const std::string& last = paths[run.back()];
            const auto slash = first.rfind('/');
            // With `mode1/btn` to `mode3/btn` the number sits in the folder, so the last path is
            // written in full.
            const bool sameFolder = slash != std::string::npos && last.compare(0, slash + 1, first, 0, slash + 1) == 0;
            text += " … `" + (sameFolder ? last.substr(slash + 1) : last) + "`";
        }
        out.push_back(std::move(text));
    }
    return out;
}

ButtonTable CollectButtons(const SceneCatalog& catalog) {
    ButtonTable table;
    std::vector<std::string> keptPaths, keptMarks;
    for (const std::string& name : catalog.Names()) {
        // Each scene as `--scene NAME` starts it: alone, on a store of its own, offline.
        Options options;
        options.scene = name;
        Session session(catalog, options);
        // Set before Launch, so that the first scene to load already gets the offline address.
        UseOfflineFeed(session);
        session.Launch();
        std::vector<std::string> paths, marks, morePaths, moreMarks;
        for (auto& root : session.engine().world().Roots()) {
            if (!root->keptAlive()) {
                Collect(*root, paths, marks);
                continue;
            }
            // The same kept objects are made by every scene that needs them: listed once.
            Collect(*root, morePaths, moreMarks);
            // `morePaths` still holds the earlier roots of this scene; the search by path skips
            // what was already added.
            for (std::size_t i = 0; i < morePaths.size(); ++i)
                if (std::find(keptPaths.begin(), keptPaths.end(), morePaths[i]) == keptPaths.end()) {
                    keptPaths.push_back(morePaths[i]);
                    keptMarks.push_back(moreMarks[i]);
                }
        }
        table.scenes.push_back({name, FoldRuns(paths, marks)});
    }
    table.kept = FoldRuns(keptPaths, keptMarks);
    Log::Clear();
    return table;
}

namespace {
void Row(std::ostream& out, const std::string& label, const std::vector<std::string>& buttons) {
    out << "| " << label << " | ";
    if (buttons.empty()) out << "none";
    for (std::size_t i = 0; i < buttons.size(); ++i) out << (i ? ", " : "") << buttons[i];
    out << " |\n";
}
}  // namespace

void WriteButtonTable(const ButtonTable& table, std::ostream& out) {
    out << "| scene | buttons |\n| --- | --- |\n";
    for (const SceneButtons& s : table.scenes) Row(out, "`" + s.scene + "`", s.buttons);
    Row(out, "(kept across loads)", table.kept);
}

}  // namespace drev::driver
