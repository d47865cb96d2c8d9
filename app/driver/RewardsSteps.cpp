#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// Every screen that carries rewarded coins registers how many of its coins are flying.
int CoinsInFlight(Session& s) {
    int total = 0;
    std::vector<Component*> screens;
    for (const TypeInfo* type : TypeInfo::All()) {
        const FieldInfo* field = type->Field("coinsInFlight");
        if (!field || field->kind != FieldKind::Int) continue;
        screens.clear();
        s.engine().world().AllOfType(*type, screens, false);
        for (Component* c : screens)
            // A type's list holds its subtypes too: count each component under its own type only.
            if (&c->type() == type) total += std::get<int>(field->get(*c, 0));
    }
    return total;
}

}  // namespace

void AddRewardsSteps(Vocabulary& vocabulary) {
    vocabulary.expectations.push_back(DomainExpectation{
        "coins-in-flight",
        [](const Words& w) {
            words::Usage(w.size() == 1 && words::Int(w[0]) && *words::Int(w[0]) >= 0, "coins-in-flight N");
        },
        [](Session& s, const Words& w) -> std::optional<std::string> {
            int got = CoinsInFlight(s);
            if (got == *words::Int(w[0])) return std::nullopt;
            return std::to_string(got);
        }});
}

}  // namespace drev::driver
