#pragma once

#include "models/endpoint.h"

#include <QString>

namespace vell {

// The row's first subtitle line: country and the category as shown.
QString locationPlace(const Endpoint& endpoint);
// The row's second subtitle line: availability, and whether it is the suggested location.
QString locationAvailability(const Endpoint& endpoint, bool suggested);
// "N locations · M countries".
QString locationsSummary(int locations, int countries);

} // namespace vell
