#pragma once

#include <nlohmann/json.hpp>

namespace vell::devcp {

// Every endpoint state, and the four ids that the onboarding uses suggest.
nlohmann::json catalog();

} // namespace vell::devcp
