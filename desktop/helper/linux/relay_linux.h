#pragma once

#include "result.h"

namespace vell {

struct relayEnd {
    // Standard input ended, or a termination request arrived: the app's side is done.
    bool inputFinished = false;
    // Why the copy to standard output stopped, when it did not simply reach the end.
    error outputFailure;
};

// Copies `in` to the socket on a second thread and the socket to `out` on this one, bytes as
// they come, until the socket's input ends. The end of `in`, a readable `stopFd` (a signalfd,
// or -1) or a failed copy shuts the socket down, so the broker sees its input end.
relayEnd relay(int in, int out, int socket, int stopFd);

} // namespace vell
