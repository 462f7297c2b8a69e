#pragma once

#include "json_read.h"
#include "models/vpn_status.h"

#include <QByteArray>

// The helper's answer lines as the app reads them, apart from the process, so that each reader
// can be driven with any bytes.
namespace vell {

// The status object of one answer line. FormatError when the line is not a JSON object,
// StateError when the helper reports a failure, TypeError without a status object.
Json readHelperAnswer(const QByteArray& line);

// The connection state a status object reports. TypeError for a value that is not an object
// or a field of the wrong type, ArgumentError for an unknown phase.
VpnStatus readHelperStatus(const Json& status);

} // namespace vell
