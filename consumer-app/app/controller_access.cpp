#include "controller.h"

#include "controller_texts.h"

namespace vell {

QCoro::Task<> AppController::resetConnectionAccess() {
    // Busy for the whole run: a connect started meanwhile would be overwritten by the repair's
    // status, and could register one device key while the tunnel starts with the next.
    ++_repairs;
    _announce();
    std::exception_ptr failure;
    try {
        co_await _repair();
    } catch (...) {
        failure = std::current_exception();
    }
    --_repairs;
    _announce();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> AppController::_repair() {
    co_await disconnect();
    // A tunnel that may still run keeps what disconnect reported, and nothing is reset.
    if (status().phase != VpnPhase::disconnected) co_return;
    try {
        const bool confirmed = co_await _client.resetSession();
        co_await _adapter.rotateKey();
        _setStatus(_statusOf(VpnPhase::disconnected, confirmed ? controller_texts::resetDone
                                                               : controller_texts::resetLocally));
        co_await refresh();
    } catch (...) {
        _setStatus(_statusOf(VpnPhase::error, controller_texts::resetFailed));
    }
}

QCoro::Task<QString> AppController::deleteInstallationData() {
    if (busy()) co_return controller_texts::deletionBusy;
    _access.setDeleting(true);
    // A refresh or connection attempt still waiting drops its result when it resumes.
    ++_catalogGeneration;
    ++_connectionGeneration;
    _catalog.setLoading(false);
    _announce();

    // The tunnel is confirmed stopped before anything is deleted, and local data goes only after
    // the service accepted the deletion, which needs the saved access.
    QString result;
    bool failed = false;
    try {
        co_await _adapter.disconnect();
        const VpnStatus reported = co_await _adapter.getStatus();
        _setStatus(reported);
        if (status().phase != VpnPhase::disconnected) {
            result = controller_texts::deletionNotStopped;
        } else {
            const InstallationDeletion deletion = co_await _client.deleteInstallation();
            // The installation is gone from the service: from here the app is in its first run
            // whatever a local removal does, so nothing enrols a new installation unasked.
            const bool removed = co_await _removeLocalData() && deletion.savedAccessRemoved;
            _forgetInstallation();
            result = !removed                  ? controller_texts::deletionLocalDataKept
                     : deletion.cleanupPending ? controller_texts::deletionCleanupPending
                                               : controller_texts::deletionDone;
        }
    } catch (...) {
        failed = true;
    }

    if (failed) {
        try {
            const VpnStatus reported = co_await _adapter.getStatus();
            _setStatus(reported);
        } catch (...) {
            _setStatus(_statusOf(VpnPhase::error, controller_texts::statusUnavailable));
        }
        _announce();
        result = controller_texts::deletionFailed;
    }
    _access.setDeleting(false);
    _announce();
    co_return result;
}

QCoro::Task<bool> AppController::_removeLocalData() {
    // Each removal is tried, whatever the one before it did.
    bool removed = true;
    try {
        co_await _adapter.clearCredentials();
    } catch (...) {
        removed = false;
    }
    try {
        co_await _preferences.clear();
    } catch (...) {
        removed = false;
    }
    co_return removed;
}

void AppController::_forgetInstallation() {
    _choices.setAppearance(AppAppearance::system);
    _choices.setPersona(std::nullopt);
    _catalog.select(std::nullopt);
    _choices.setDisclosureAccepted(false);
    _choices.setConsentDeferred(true);
    _catalog.setEndpoints({});
    _catalog.setLoadError(std::nullopt);
    _setStatus(_statusOf(VpnPhase::disconnected));
    _announce();
}

} // namespace vell
