#pragma once

#include "errors.h"
#include "vpn/tunnel_transport.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPromise>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace vell::test {

// A helper session from a script: records every request and answers each from the next scripted
// step, from the event loop. A step can fail, and can be held until released so that other calls
// run in between. With the script used up, "status" requests get the standing answer if one is
// set; anything else fails.
class FakeTunnelTransport final : public TunnelTransport {
public:
    using Gate = std::shared_ptr<QPromise<void>>;

    void answer(Json status) { _script.push_back({std::move(status), false, {}}); }
    void fail() { _script.push_back({Json::object(), true, {}}); }
    // The helper answers with "ok" false.
    void refuse() { _script.push_back({Json::object(), true, {}, true}); }
    // The answer (or failure) waits until release(gate).
    Gate hold(Json status, bool fails = false) {
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        _script.push_back({std::move(status), fails, gate});
        return gate;
    }
    static void release(const Gate& gate) { gate->finish(); }

    QCoro::Task<Json> request(Json message) override {
        requests.push_back(message);
        std::optional<Step> step;
        if (!_script.empty()) {
            step = std::move(_script.front());
            _script.pop_front();
        } else if (standingStatus && message.value("operation", "") == "status") {
            step = Step{*standingStatus, false, {}};
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!step) throw TransportError(QStringLiteral("unscripted request"));
        if (step->gate) co_await step->gate->future();
        if (step->refuses) throw HelperRefusal(QStringLiteral("helper refused"));
        if (step->fails) throw TransportError(QStringLiteral("helper session failed"));
        const Json status = step->status;
        co_return status;
    }

    QCoro::Task<> close() override {
        ++closes;
        co_return;
    }

    QStringList operations() const {
        QStringList names;
        for (const Json& message : requests)
            names.append(QString::fromStdString(message.value("operation", "")));
        return names;
    }

    std::vector<Json> requests;
    int closes = 0;
    std::optional<Json> standingStatus;

private:
    struct Step {
        Json status;
        bool fails = false;
        Gate gate;
        bool refuses = false;
    };
    std::deque<Step> _script;
};

} // namespace vell::test
