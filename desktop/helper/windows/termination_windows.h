#pragma once

#include "roles.h"

namespace vell {

// A GUI-subsystem program may never see console control events, so both those and the
// end-of-session messages to a hidden top-level window (never shown) are watched. Message-only
// windows get no WM_QUERYENDSESSION or WM_ENDSESSION.
inline constexpr const wchar_t* sessionWindowClass = L"VellVPNHelperSession";

// Closes the connection on the first interrupt, termination or end-of-session request, then
// holds that request until the process has stopped the tunnel and exits.
void watchTermination(connection& c);
// The connection is going away; later requests find nothing to close.
void forgetTermination(connection& c);

} // namespace vell
