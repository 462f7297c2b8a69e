#include "controller.h"

#include "controller_texts.h"

namespace vell {

QCoro::Task<> AppController::resetConnectionAccess() {
    co_await disconnect();
    // A tunnel that may still run keeps what disconnect reported, and nothing is reset.
    if (_status.phase != VpnPhase::disconnected) co_return;
    try {
        const bool confirmed = co_await _client.resetSession();
        co_await _adapter.rotateKey();
        _status = _statusOf(VpnPhase::disconnected, confirmed ? controller_texts::resetDone
                                                              : controller_texts::resetLocally);
        co_await refresh();
    } catch (...) {
        _status = _statusOf(VpnPhase::error, controller_texts::resetFailed);
    }
    _announce();
}

QCoro::Task<QString> AppController::deleteInstallationData() {
    if (busy()) co_return controller_texts::deletionBusy;
    _deleting = true;
    // A refresh or connection attempt still waiting drops its result when it resumes.
    ++_catalogGeneration;
    ++_connectionGeneration;
    _loading = false;
    _announce();

    // The tunnel is confirmed stopped before anything is deleted, and local data goes only after
    // the service accepted the deletion, which needs the saved access.
    QString result;
    bool failed = false;
    try {
        co_await _adapter.disconnect();
        const VpnStatus reported = co_await _adapter.getStatus();
        _status = reported;
        if (_status.phase != VpnPhase::disconnected) {
            result = controller_texts::deletionNotStopped;
        } else {
            const bool cleanupPending = co_await _client.deleteInstallation();
            co_await _adapter.clearCredentials();
            co_await _preferences.clear();
            _appearance = AppAppearance::system;
            _persona.reset();
            _selectedEndpointId.reset();
            _disclosureAccepted = false;
            _consentDeferred = true;
            _endpoints.clear();
            _loadError.reset();
            _status = _statusOf(VpnPhase::disconnected);
            _announce();
            result = cleanupPending ? controller_texts::deletionCleanupPending
                                    : controller_texts::deletionDone;
        }
    } catch (...) {
        failed = true;
    }

    if (failed) {
        try {
            const VpnStatus reported = co_await _adapter.getStatus();
            _status = reported;
        } catch (...) {
            _status = _statusOf(VpnPhase::error, controller_texts::statusUnavailable);
        }
        _announce();
        result = controller_texts::deletionFailed;
    }
    _deleting = false;
    _announce();
    co_return result;
}

} // namespace vell
