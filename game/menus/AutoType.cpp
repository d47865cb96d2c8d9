#include "game/menus/AutoType.h"

#include "engine/core/TypeImpl.h"

namespace drev::game {

void AutoType::Describe(TypeBuilder<AutoType>& t) {
    t.field("letterPause", &AutoType::letterPause).readOnly("message", &AutoType::message);
}

void AutoType::typeText(Ref<Text> txt, std::string messg) {
    message = std::move(messg);
    if (txt) txt->text.clear();
    StartCoroutine(TypeText(txt));
}

namespace {
// The 16-bit text units of a UTF-8 text, each as the UTF-8 it appends: a character outside the basic plane is
// two units, typed in two steps (its first step shows nothing yet, the second the whole character).
std::vector<std::string> Units(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) len = 1;  // a broken sequence types byte by byte
        if (len == 4) out.emplace_back();
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}
}  // namespace

Routine AutoType::TypeText(Ref<Text> txt) {
    const std::vector<std::string> units = Units(message);  // later changes to message do not affect this run
    for (const std::string& unit : units) {
        if (txt) txt->text += unit;
        co_await NextFrame();
        co_await WaitForSeconds(letterPause);
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::AutoType);
