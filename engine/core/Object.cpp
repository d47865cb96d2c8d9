/*
 * Frees the liveness records that references share, and keeps one process-wide list of reset
 * callbacks, each filed under its owner's address.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace drev {

void Object::Free(Liveness* l) { delete l; }

namespace {
struct Entry {
    const void* owner;
    std::function<void()> reset;
};
std::vector<Entry>& resets() {
    // Built on first use, so statics constructed earlier in any other source can already register.
    static std::vector<Entry> r;
    return r;
}
}  // namespace

void StaticReset::Register(const void* owner, std::function<void()> reset) {
    resets().push_back({owner, std::move(reset)});
}

void StaticReset::Unregister(const void* owner) {
    std::erase_if(resets(), [owner](const Entry& e) { return e.owner == owner; });
}

void StaticReset::ResetAll() {
    for (auto& e : resets()) e.reset();
}

}  // namespace drev
