#pragma once

#include "vpn/child_reaper.h"
#include "vpn/helper_output.h"
#include "vpn/transport_limits.h"
#include "vpn/tunnel_transport.h"

#include <QFuture>
#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>

namespace vell {

// The helper program in its launcher role as a child process, started on the first request and
// kept across requests. Each request is one compact JSON line on the child's standard input,
// answered by one line on its standard output; requests run one at a time in call order. Any
// failure ends the session before it is reported, so the next request starts a fresh helper and
// no request is ever answered by a line meant for an earlier one. The child's standard error is
// discarded.
class ProcessTunnelTransport final : public TunnelTransport {
public:
    // An empty program is the helper where the build placed it (helperProgramPath).
    explicit ProcessTunnelTransport(
        QString program = {},
        std::chrono::milliseconds responseLimit = transport_limits::kResponseLimit,
        std::chrono::milliseconds exitGrace = transport_limits::kExitGrace);
    ~ProcessTunnelTransport() override;

    QCoro::Task<Json> request(Json message) override;
    QCoro::Task<> close() override;

private:
    QCoro::Task<Json> _exchange(Json message);
    void _start();
    void _reset();

    QString _program;
    std::chrono::milliseconds _responseLimit;
    ChildReaper _reaper;
    std::unique_ptr<QProcess> _process;
    std::unique_ptr<HelperOutput> _lines;
    QFuture<void> _tail;
};

} // namespace vell
