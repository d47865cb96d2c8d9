#pragma once

#include <memory>

namespace drev::game {

// The modes chosen on the selection screen, as the gameplay scene plays them.
struct ChosenModes {
    bool m1 = true, m2 = false, m3 = false;
    bool fromSelection = false;  // false: the mode-1 fallback
};

// What holds the choice: the selection screen, whose flags stay readable after its scene is gone.
class ModeChooser {
public:
    virtual ChosenModes chosenModes() const = 0;

protected:
    ~ModeChooser() = default;
};

// The chosen mode on its way to the gameplay scene. The selection screen names itself here when it wakes and
// is held, so that it answers after its scene is gone, until the next one wakes or the game relaunches.
void ChooseModesWith(std::shared_ptr<const ModeChooser> chooser);

// What the chooser that woke last holds; with none woken in this run (a gameplay scene started directly),
// mode 1.
ChosenModes CurrentModes();

}  // namespace drev::game
