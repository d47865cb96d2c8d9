#include "game/menus/ShowCoins.h"

#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

void showcoins::Start() { Show(); }
void showcoins::Update() { Show(); }

void showcoins::Show() {
    auto text = GetComponent<Text>();
    if (!text) {
        if (!warned_) LogMissing(*this, "the text on its object");
        warned_ = true;
        return;
    }
    text->text = std::to_string(PlayerPrefs::GetInt("Coins", 0));
}

}  // namespace drev::game
