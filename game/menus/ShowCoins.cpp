/*
 * Start and Update run the same refresh: it reads the stored integer, writes it as text and, if
 * asked, sizes the box by an estimate from the character count.
 */
#include "game/menus/ShowCoins.h"

#include <string>

#include "engine/core/TypeImpl.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

void showcoins::Describe(TypeBuilder<showcoins>& t) { t.field("fitWidth", &showcoins::fitWidth); }

void showcoins::Start() { Show(); }
void showcoins::Update() { Show(); }

// Four characters at size 50 give 0.64 * 50 * 4 = 128.
float showcoins::FigureWidth(std::string_view figure, int fontSize) {
    return 0.64f * static_cast<float>(fontSize) * static_cast<float>(figure.size());
}

void showcoins::Show() {
    auto text = GetComponent<Text>();
    if (!text) {
        // Show runs every frame, so the flag keeps a missing text to one log entry.
        if (!warned_) LogMissing(*this, "the text on its object");
        warned_ = true;
        return;
    }
    text->text = std::to_string(PlayerPrefs::GetInt("Coins", 0));
    if (!fitWidth) return;
    if (auto rt = GetComponent<RectTransform>()) rt->rect.width = FigureWidth(text->text, text->fontSize);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::showcoins);
