/*
 * Chooses the role from the arguments and runs it. Cleanup stops any tunnel directly, while
 * launcher and broker go through the platform's transport. A broker then serves requests until its
 * connection ends.
 */
#include "roles.h"

#include "protocol.h"
#include "serve.h"

namespace vell {

role roleOf(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == cleanupFlag) return role::cleanup;
    if (args.size() == 1 && args[0] == launcherFlag) return role::launcher;
    // Only the count is checked here; the broker's two further arguments are validated by the
    // platform's transport.
    if (args.size() == 3 && args[0] == brokerFlag) return role::broker;
    return role::invalid;
}

std::string failureLine(const char* message) {
    return encodeResponse({false, {texts::phaseError, {}, 0, message}}) + "\n";
}

int helperMain(const std::vector<std::string>& args, platform& p, const x25519& crypto) {
    if (roleOf(args) == role::cleanup) {
        auto e = p.newEngine();
        if (!e.ok()) return 1;
        const bool stopped = e.value->stop().empty();
        e.value->close();
        return stopped ? 0 : 1;
    }

    auto link = p.transport(args);
    if (!link.ok()) {
        p.writeOutput(failureLine(texts::helperUnavailable));
        return 1;
    }
    if (!link.value) return 0; // the launcher's relay has ended

    connection& c = *link.value;
    auto e = p.newEngine();
    if (!e.ok()) {
        c.writer().write(failureLine(texts::sessionUnavailable));
        c.close();
        return 0;
    }
    // Termination closes the connection, which makes serve's blocked read fail, so serve stops the
    // tunnel.
    p.watchTermination(c);
    // serve stops the tunnel and closes the engine on every way out.
    serveOptions options;
    options.crypto = &crypto;
    serve(c.reader(), c.writer(), *e.value, options);
    c.close();
    return 0;
}

} // namespace vell
