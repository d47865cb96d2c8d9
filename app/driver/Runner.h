#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "app/driver/Session.h"

namespace drev::driver {

// Plays a checked script on a launched session. Returns 0 when every step ran and every expectation held,
// 1 at the first that did not (with `FILE:LINE: expected ..., got ...` on `errors`).
int RunScript(const Script& script, Session& session, std::ostream& errors);

// Whether the expectation holds now; if not, what was found instead. A match of `expect log` or
// `expect sound` moves its cursor.
std::optional<std::string> Check(const Expectation& e, Session& session);

}  // namespace drev::driver
