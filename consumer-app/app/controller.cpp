/*
 * Carries out the user's actions as coroutines on the event loop. Each action stages its changes
 * in the observed parts, then calls _announce, which recomputes busy, has each part publish what
 * moved, and makes the shell follow the choices. initialize subscribes to adapter events, loads
 * the stored preferences and the back end's status, then refreshes the catalog. Adapter events and
 * the controller's own status steps are ordered by publication counts, so an event published
 * before a step is dropped. loading and _initializing keep refresh and initialize from running
 * twice at once.
 */
#include "controller.h"

#include "controller_texts.h"
#include "detached.h"
#include "errors.h"
#include "models/enum_names.h"

namespace vell {

namespace {

// Reads a stored name back as an enum; a missing name gives nullopt without a lookup.
template <class E, std::size_t N>
std::optional<E> storedChoice(const std::array<const char*, N>& names,
                              const std::optional<QString>& stored) {
    return stored ? findEnum<E>(names, *stored) : std::nullopt;
}

} // namespace

AppController::AppController(LocalPreferences& preferences, ApiEndpointRepository& repository,
                             VpnAdapter& adapter, ControlPlaneClient& client, QObject* parent)
    : QObject(parent), _preferences(preferences), _repository(repository), _adapter(adapter),
      _client(client) {}

bool AppController::busy() const {
    // A connect or disconnect holds the button only while its generation is still the current one;
    // a superseded one leaves busy to the phase.
    if (deleting() || _repairs > 0 || _runningOperation == _connectionGeneration) return true;
    switch (status().phase) {
    case VpnPhase::awaitingPermission:
    case VpnPhase::connecting:
    case VpnPhase::switching:
    case VpnPhase::disconnecting:
        return true;
    case VpnPhase::disconnected:
    case VpnPhase::connected:
    case VpnPhase::error:
        break;
    }
    return false;
}

ShellState::MainAction AppController::mainAction() const {
    return ShellState::mainActionOf(
        {deleting(), status().isEstablished(), busy(), disclosureAccepted()});
}

void AppController::_setStatus(VpnStatus status) {
    _connection.setStatus(std::move(status));
    // Records where the publication count stood, so _applyStatusEvent can drop any event published
    // up to this step.
    _statusStep = publication::count();
}

void AppController::_announce() {
    // busy is derived, so it is stored before the parts publish; the shell follows the choices
    // only after they have published.
    _connection.setBusy(busy());
    _choices.publish();
    _catalog.publish();
    _access.publish();
    _connection.publish();
    _shell.follow(_choices);
}

void AppController::_endOperation(quint64 generation) {
    // A superseded operation leaves the newer one's hold alone.
    if (_runningOperation != generation) return;
    _runningOperation.reset();
    _announce();
}

QCoro::Task<> AppController::initialize() {
    // A second call, also one made while the first still runs, does nothing.
    if (initialized() || _initializing) co_return;
    _initializing = true;
    bool failed = false;
    try {
        // Subscribed first, so that the status follows the back end even when loading fails.
        _statusEvents = _adapter.events().listen(
            [this](const VpnStatus& event) { _applyStatusEvent(event); },
            [this](std::exception_ptr) {
                // A failed event stream leaves the connection in error, with the
                // service-unavailable text.
                _setStatus(_statusOf(VpnPhase::error, controller_texts::serviceUnavailable));
                _announce();
            });

        const StoredPreferences stored = co_await _preferences.load();
        // A missing or unknown stored appearance falls back to the system appearance.
        _choices.setAppearance(storedChoice<AppAppearance>(kAppearanceNames, stored.appearance)
                                   .value_or(AppAppearance::system));
        _choices.setPersona(storedChoice<Persona>(kPersonaNames, stored.persona));
        // A connection reported while loading has already chosen the location.
        if (!selectedEndpointId()) {
            // A stored location wins; without one, a chosen use supplies its suggested location.
            if (stored.endpoint)
                _catalog.select(stored.endpoint);
            else if (persona())
                _catalog.select(suggestedEndpointId(*persona()));
        }
        // Acceptance counts only for the current disclosure version, so an accepted older version
        // reads as not accepted.
        _choices.setDisclosureAccepted(stored.disclosureVersion ==
                                       controller_texts::disclosureVersion);

        const VpnStatus current = co_await _adapter.getStatus();
        // A connected report without a handshake is not a connection.
        if (current.phase != VpnPhase::connected || current.handshakeAt) _setStatus(current);

        // No tunnel runs for a user who has not accepted the current disclosure.
        if (!disclosureAccepted() && status().phase != VpnPhase::disconnected) {
            // Waits for the disconnect, then reads the status again instead of assuming it is
            // disconnected.
            co_await _adapter.disconnect();
            const VpnStatus after = co_await _adapter.getStatus();
            _setStatus(after);
        }
        _choices.setInitialized(true);
        _announce();
        // refresh returns at once while the disclosure is not accepted.
        co_await refresh();
    } catch (...) {
        // Every failure in loading, the status or refresh ends here. The catch does not rethrow,
        // so the task completes and the app still becomes initialized.
        failed = true;
    }
    // The settings failure reaches the screens as the catalog's load error.
    if (failed) _catalog.setLoadError(controller_texts::settingsFailed);
    // Set again after a failure, so the screens leave their start state either way.
    _choices.setInitialized(true);
    _initializing = false;
    _announce();
}

void AppController::_applyStatusEvent(const VpnStatus& event) {
    // Published before the controller's own last step, it is older news than that step.
    if (publication::delivered() <= _statusStep) return;
    // Connected without a handshake is ignored here, just as it is at start-up.
    if (event.phase == VpnPhase::connected && !event.handshakeAt) return;
    _connection.setStatus(event);
    // Every poll reports the connection again; the stored choice is written only when it moves.
    if (event.phase == VpnPhase::connected && event.endpointId &&
        event.endpointId != selectedEndpointId()) {
        _catalog.select(event.endpointId);
        // Saved without waiting, since this handler is not a coroutine.
        detached(_preferences.save(preference_keys::endpoint, *event.endpointId));
    }
    _announce();
}

QCoro::Task<> AppController::refresh() {
    // Needs the accepted disclosure; a load already running, or a deletion, makes this call do
    // nothing.
    if (!disclosureAccepted() || loading() || deleting()) co_return;
    const quint64 generation = _catalogGeneration;
    // True while this fetch belongs to the newest catalog generation and no deletion has started;
    // otherwise its result and its failure are both dropped.
    const auto current = [this, generation] {
        return generation == _catalogGeneration && !deleting();
    };
    _catalog.setLoading(true);
    _catalog.setLoadError(std::nullopt);
    _announce();

    std::optional<QString> failure;
    try {
        const QList<Endpoint> fetched = co_await _repository.fetch();
        if (current()) {
            _catalog.setEndpoints(fetched);
            // Only an empty choice is filled from the persona; an existing choice is kept even
            // when the new catalog lacks it.
            if (!selectedEndpointId() && persona())
                _catalog.select(suggestedEndpointId(*persona()));
        }
    } catch (const ApiException& error) {
        // The API's own message reaches the screen; any other failure gets the generic locations
        // text.
        failure = error.message;
    } catch (...) {
        failure = controller_texts::locationsFailed;
    }
    if (failure && current()) _catalog.setLoadError(failure);
    // A newer generation owns the loading flag, so only the current one clears it.
    if (generation == _catalogGeneration) _catalog.setLoading(false);
    _announce();
}

QCoro::Task<> AppController::select(Endpoint endpoint) {
    // Kept so that, after the change, the controller knows whether to reconnect.
    const bool wasEstablished = status().isEstablished();
    if (busy()) co_return;
    if (wasEstablished) {
        co_await disconnect();
        // A disconnect that did not reach disconnected leaves the selection unchanged.
        if (status().phase != VpnPhase::disconnected) co_return;
    }
    _catalog.select(endpoint.id);
    co_await _preferences.save(preference_keys::endpoint, endpoint.id);
    _announce();
    // Reconnects with switching set, to the location just chosen.
    if (wasEstablished) co_await connect(true);
}

QCoro::Task<> AppController::completeOnboarding(Persona persona) {
    const std::optional<Persona> previous = this->persona();
    const std::optional<QString> previousSelection = selectedEndpointId();
    _choices.setPersona(persona);
    // The first onboarding starts at the suggestion; a later change of use keeps the location.
    if (!previous || !selectedEndpointId()) _catalog.select(suggestedEndpointId(persona));
    // Always set here, either from before or by the suggestion selected on the line above.
    const QString endpointId = *selectedEndpointId();
    try {
        co_await _preferences.save(preference_keys::persona, personaName(persona));
        co_await _preferences.save(preference_keys::endpoint, endpointId);
    } catch (...) {
        // Left in memory, the unstored choice would reach the screens with the next unrelated
        // announcement.
        _choices.setPersona(previous);
        _catalog.select(previousSelection);
        // After the rollback, the failure still reaches the caller.
        throw;
    }
    _announce();
}

QCoro::Task<> AppController::acceptDisclosure() {
    // Stored first, so a failed save leaves the acceptance unset in memory.
    co_await _preferences.save(preference_keys::disclosureVersion,
                               controller_texts::disclosureVersion);
    _choices.setDisclosureAccepted(true);
    _choices.setConsentDeferred(false);
    _announce();
    // Now that the disclosure is accepted, the catalog loads.
    co_await refresh();
}

void AppController::deferConsent() {
    // Kept in memory only; nothing is saved.
    _choices.setConsentDeferred(true);
    _announce();
}

QCoro::Task<> AppController::setAppearance(AppAppearance appearance) {
    // Choosing the current appearance again, or any change during a deletion, saves nothing.
    if (deleting() || appearance == this->appearance()) co_return;
    // Saved before it is applied, so a failed save leaves the old appearance showing.
    co_await _preferences.save(preference_keys::appearance, vell::appearanceName(appearance));
    _choices.setAppearance(appearance);
    _announce();
}

QCoro::Task<> AppController::openVpnSettings() {
    co_await _adapter.openVpnSettings();
}

} // namespace vell
