// What the page's script may ask of the running game (window.drev.field, .rect, .pref): each answer is text
// the caller frees, or null when there is nothing to say.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/driver/Runner.h"
#include "engine/core/Type.h"
#include "engine/core/Value.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Layout.h"

namespace {

char* Answer(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

// "Type.field": the field of the first active component of that type, as a scenario's expectation reads it.
EMSCRIPTEN_KEEPALIVE char* drev_field(const char* text) {
    using namespace drev;
    const std::string_view word(text ? text : "");
    const auto dot = word.find('.');
    if (!Engine::HasCurrent() || dot == std::string_view::npos) return nullptr;
    const TypeInfo* type = TypeInfo::Find(std::string(word.substr(0, dot)));
    if (!type) return nullptr;
    const FieldInfo* field = type->Field(std::string(word.substr(dot + 1)));
    Component* c = field ? Engine::Current().world().FirstOfType(*type, true) : nullptr;
    if (!c || field->isArray) return nullptr;
    return Answer(Describe(field->get(*c, 0)));
}

// PATH (as a scenario names it: a full path or a name found once): where the interface object is drawn,
// "x y width height" in drawn pixels from the top left; null when it is not there or not shown.
EMSCRIPTEN_KEEPALIVE char* drev_rect(const char* path) {
    using namespace drev;
    if (!Engine::HasCurrent() || !path) return nullptr;
    World& world = Engine::Current().world();
    std::string why;
    Ref<GameObject> o = driver::Resolve(path, why);
    if (!o || !o->activeInHierarchy()) return nullptr;
    // The layout counts y up from the bottom; the page counts down from the top.
    const Rect r = ui::Placed(*o, world.screen());
    const float top = static_cast<float>(world.screen().height) - r.y - r.height;
    return Answer(std::to_string(r.x) + " " + std::to_string(top) + " " + std::to_string(r.width) + " " +
                  std::to_string(r.height));
}

// KEY: the stored integer, or null when the store has no such key.
EMSCRIPTEN_KEEPALIVE char* drev_pref(const char* key) {
    using namespace drev;
    if (!Engine::HasCurrent() || !key) return nullptr;
    Store& store = Engine::Current().store();
    if (!store.HasKey(key)) return nullptr;
    return Answer(std::to_string(store.GetInt(key)));
}

}  // extern "C"
