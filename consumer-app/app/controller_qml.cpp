/*
 * Bridges QML calls to the AppController's coroutine operations. Each invokable starts the
 * controller's task and passes it to answer. answer hands it to detached through answered, which
 * turns the task's result or exception into one {ok, value, error} object and posts the callback
 * through a zero-delay timer owned by this object. Names and ids that QML passes in are looked up
 * first; an unknown one becomes a task that throws, so it travels the same answering path. The
 * constructor keeps the endpoint rows in step with the catalog and persona signals.
 */
#include "controller_qml.h"

#include "build_settings.h"
#include "controller_texts.h"
#include "detached.h"
#include "errors.h"
#include "models/enum_names.h"
#include "platform_info.h"

#include <QJSEngine>
#include <QPointer>
#include <QTimer>

#include <type_traits>

namespace vell {

namespace {

// Delivers one operation's outcome to its QML callback. A callback that throws is QML's own
// error; it is dropped like any other failure, never passed into Qt.
void answerCallback(const QPointer<QmlController>& owner, const QJSValue& callback, bool ok,
                    const QVariant& value, const QString& error) {
    // If the owner is destroyed or was never given to an engine, there is no engine. A null or
    // non-function callback, such as the empty QJSValue that toggle passes, has nothing to call.
    // In either case no answer is given.
    QJSEngine* engine = owner ? qjsEngine(owner) : nullptr;
    if (!engine || !callback.isCallable()) return;
    QJSValue result = engine->newObject();
    result.setProperty(QStringLiteral("ok"), ok);
    // For a void task, value is an empty QVariant.
    result.setProperty(QStringLiteral("value"), engine->toScriptValue(value));
    result.setProperty(QStringLiteral("error"), error);
    // The returned value, which carries any exception the callback threw, is discarded.
    callback.call({result});
}

// Runs an operation started from QML to its end and always answers the callback exactly once,
// on a later turn of the event loop; QCoro's own QML bridge stays silent when a task throws.
template <class T>
QCoro::Task<> answered(QPointer<QmlController> owner, QCoro::Task<T> task, QJSValue callback) {
    bool ok = false;
    QVariant value;
    QString error;
    try {
        // if constexpr is needed because a void task has no result to wrap in a QVariant.
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            value = QVariant::fromValue(co_await task);
        // ok becomes true only when the awaited task finished without throwing.
        ok = true;
    } catch (const AppError& failure) {
        // AppError failures carry their own text; every other exception gets the generic sentence.
        error = failure.text();
    } catch (...) {
        error = controller_texts::unexpectedFailure;
    }
    // If the controller is gone, there is no context for the timer, so nothing is posted.
    if (!owner) co_return;
    // The zero-delay timer puts the callback on a later turn of the event loop, even when the task
    // failed at once, as refused does. The lambda holds copies of everything it uses. Because the
    // owner is the timer's context, a destroyed owner cancels the answer.
    QTimer::singleShot(0, owner, [owner, callback, ok, value, error] {
        answerCallback(owner, callback, ok, value, error);
    });
}

// A QPointer lets answered notice if the owner is destroyed while the task is still running.
template <class T> void answer(QmlController* owner, QCoro::Task<T> task, QJSValue callback) {
    detached(answered(QPointer<QmlController>(owner), std::move(task), std::move(callback)));
}

// co_return makes this a coroutine, so the throw lands in the task and reaches answered as its
// failure, not at the call site.
QCoro::Task<> refused(QString text) {
    throw ArgumentError(text);
    co_return;
}

// For example, "unknown location" and "x1" give: unknown location "x1".
QString unknown(const QString& what, const QString& name) {
    return what + QStringLiteral(" \"") + name + QLatin1Char('"');
}

} // namespace

QmlController::QmlController(AppController& controller, QObject* parent)
    : QObject(parent), _controller(controller) {
    // The rows show the selection and the suggestion too.
    for (const auto changed : {&CatalogState::endpointsChanged, &CatalogState::selectionChanged})
        QObject::connect(&_controller.catalog(), changed, this, &QmlController::_publishEndpoints);
    // A persona change can change the suggested endpoint id, which the rows show.
    QObject::connect(&_controller.choices(), &ChoicesState::personaChanged, this,
                     &QmlController::_publishEndpoints);
    // The rows are filled once here, so they are not empty until the first signal.
    _publishEndpoints();
}

bool QmlController::isDesktopPlatform() {
    return vell::isDesktopPlatform();
}

bool QmlController::usesPrivilegedDesktopHelper() {
    return vell::usesPrivilegedDesktopHelper();
}

QString QmlController::supportEmail() {
    return QString::fromUtf8(build_settings::kSupportEmail);
}

QString QmlController::versionLine() {
    return QString::fromUtf8(build_settings::kVersionLine);
}

// Whichever signal fired, all three values are set again.
void QmlController::_publishEndpoints() {
    _endpoints.setEndpoints(_controller.endpoints());
    _endpoints.setSelectedEndpointId(_controller.catalog().selectedEndpointIdText());
    _endpoints.setSuggestedEndpointId(_controller.choices().suggestedEndpointId());
}

void QmlController::initialize(const QJSValue& callback) {
    answer(this, _controller.initialize(), callback);
}

void QmlController::refresh(const QJSValue& callback) {
    answer(this, _controller.refresh(), callback);
}

// The id is checked against the catalog, so the controller only receives a whole Endpoint.
void QmlController::select(const QString& endpointId, const QJSValue& callback) {
    if (const std::optional<Endpoint> endpoint = _controller.catalog().find(endpointId))
        return answer(this, _controller.select(*endpoint), callback);
    answer(this, refused(unknown(controller_texts::unknownEndpoint, endpointId)), callback);
}

void QmlController::completeOnboarding(const QString& name, const QJSValue& callback) {
    if (const std::optional<Persona> persona = findEnum<Persona>(kPersonaNames, name))
        return answer(this, _controller.completeOnboarding(*persona), callback);
    answer(this, refused(unknown(controller_texts::unknownPersona, name)), callback);
}

void QmlController::acceptDisclosure(const QJSValue& callback) {
    answer(this, _controller.acceptDisclosure(), callback);
}

void QmlController::setAppearance(const QString& name, const QJSValue& callback) {
    if (const auto appearance = findEnum<AppAppearance>(kAppearanceNames, name))
        return answer(this, _controller.setAppearance(*appearance), callback);
    answer(this, refused(unknown(controller_texts::unknownAppearance, name)), callback);
}

void QmlController::connect(const QJSValue& callback) {
    answer(this, _controller.connect(), callback);
}

void QmlController::disconnect(const QJSValue& callback) {
    answer(this, _controller.disconnect(), callback);
}

void QmlController::resetConnectionAccess(const QJSValue& callback) {
    answer(this, _controller.resetConnectionAccess(), callback);
}

void QmlController::deleteInstallationData(const QJSValue& callback) {
    answer(this, _controller.deleteInstallationData(), callback);
}

void QmlController::openVpnSettings(const QJSValue& callback) {
    answer(this, _controller.openVpnSettings(), callback);
}

// Connect and disconnect start with an empty callback, so their outcome is dropped. The nothing
// case still answers true. Only askConsent answers false and starts nothing.
bool QmlController::toggle() {
    switch (_controller.mainAction()) {
    case ShellState::MainAction::nothing:
        break;
    case ShellState::MainAction::disconnect:
        disconnect(QJSValue());
        break;
    case ShellState::MainAction::connect:
        connect(QJSValue());
        break;
    case ShellState::MainAction::askConsent:
        return false;
    }
    return true;
}

} // namespace vell
