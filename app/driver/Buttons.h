#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace drev::driver {

// The buttons of one scene as it lands (started alone on a fresh store, its first frame run), in scene order,
// with numbered runs written as their ends: `Canvas/mode1/btnLevel1` … `btnLevel20`.
struct SceneButtons {
    std::string scene;
    std::vector<std::string> buttons;  // each in backquotes, toggles marked as such
};

// Every scene's own buttons, and those of the objects kept across loads (the adverts) in a row of their own.
struct ButtonTable {
    std::vector<SceneButtons> scenes;
    std::vector<std::string> kept;
};

ButtonTable CollectButtons(const SceneCatalog& catalog);

// `drevmark --list-buttons`: the table of docs/scenarios.md.
void WriteButtonTable(const ButtonTable& table, std::ostream& out);

// Paths in order, numbered runs of three or more (the same path but for one number counting up) folded into
// "`first` … `last`", the last by its bare name when only the name's number changes. `marks[i]` goes before
// path i ("toggle "); a run keeps the mark of its first path.
std::vector<std::string> FoldRuns(const std::vector<std::string>& paths, const std::vector<std::string>& marks);

}  // namespace drev::driver
