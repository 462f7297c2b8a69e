#include "controller.h"

#include "build_settings.h"
#include "controller_texts.h"
#include "detached.h"
#include "errors.h"
#include "models/enum_names.h"
#include "platform_info.h"

#include <QJSEngine>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <type_traits>

namespace vell {

namespace {

QVariantMap endpointRow(const Endpoint& endpoint) {
    return {
        {QStringLiteral("id"), endpoint.id},
        {QStringLiteral("city"), endpoint.city},
        {QStringLiteral("country"), endpoint.country},
        {QStringLiteral("countryCode"), endpoint.countryCode},
        {QStringLiteral("category"), endpoint.category},
        {QStringLiteral("state"), endpointStateName(endpoint.state)},
        {QStringLiteral("verifiedOnline"), endpoint.verifiedOnline},
        {QStringLiteral("availability"), endpoint.availability()},
        {QStringLiteral("location"), endpoint.location()},
    };
}

// Delivers one operation's outcome to its QML callback. A callback that throws is QML's own
// error; it is dropped like any other failure, never passed into Qt.
void answerCallback(const QPointer<AppController>& owner, const QJSValue& callback, bool ok,
                    const QVariant& value, const QString& error) {
    QJSEngine* engine = owner ? qjsEngine(owner) : nullptr;
    if (!engine || !callback.isCallable()) return;
    QJSValue result = engine->newObject();
    result.setProperty(QStringLiteral("ok"), ok);
    result.setProperty(QStringLiteral("value"), engine->toScriptValue(value));
    result.setProperty(QStringLiteral("error"), error);
    callback.call({result});
}

// Runs an operation started from QML to its end and always answers the callback exactly once,
// on a later turn of the event loop; QCoro's own QML bridge stays silent when a task throws.
template <class T>
QCoro::Task<> answered(QPointer<AppController> owner, QCoro::Task<T> task, QJSValue callback) {
    bool ok = false;
    QVariant value;
    QString error;
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            value = QVariant::fromValue(co_await task);
        ok = true;
    } catch (const AppError& failure) {
        error = failure.text();
    } catch (...) {
        error = controller_texts::unexpectedFailure;
    }
    if (!owner) co_return;
    QTimer::singleShot(0, owner, [owner, callback, ok, value, error] {
        answerCallback(owner, callback, ok, value, error);
    });
}

template <class T> void answer(AppController* owner, QCoro::Task<T> task, QJSValue callback) {
    detached(answered(QPointer<AppController>(owner), std::move(task), std::move(callback)));
}

QCoro::Task<> refused(QString text) {
    throw ArgumentError(text);
    co_return;
}

QString unknown(const QString& what, const QString& name) {
    return what + QStringLiteral(" \"") + name + QLatin1Char('"');
}

} // namespace

QString AppController::_qmlPersona() const {
    return _persona ? personaName(*_persona) : QString();
}

QString AppController::_qmlPersonaTitle() const {
    return _persona ? personaTitle(*_persona) : QString();
}

QString AppController::_qmlSuggestedEndpointId() const {
    return _persona ? suggestedEndpointId(*_persona) : QString();
}

QVariantList AppController::_qmlPersonaOptions() {
    QVariantList options;
    for (std::size_t i = 0; i < kPersonaNames.size(); ++i) {
        const auto persona = static_cast<Persona>(i);
        options.append(QVariantMap{
            {QStringLiteral("name"), personaName(persona)},
            {QStringLiteral("title"), personaTitle(persona)},
            {QStringLiteral("suggestedEndpointId"), suggestedEndpointId(persona)},
        });
    }
    return options;
}

QString AppController::_qmlAppearanceTitle() const {
    return appearanceTitle(_appearance);
}

QVariantList AppController::_qmlAppearanceOptions() {
    QVariantList options;
    for (std::size_t i = 0; i < kAppearanceNames.size(); ++i) {
        const auto appearance = static_cast<AppAppearance>(i);
        options.append(QVariantMap{
            {QStringLiteral("name"), vell::appearanceName(appearance)},
            {QStringLiteral("title"), appearanceTitle(appearance)},
            {QStringLiteral("description"), appearanceDescription(appearance)},
        });
    }
    return options;
}

QString AppController::_qmlSelectedEndpointId() const {
    return _selectedEndpointId.value_or(QString());
}

QVariant AppController::_qmlSelectedEndpoint() const {
    const std::optional<Endpoint> endpoint = selected();
    return endpoint ? QVariant(endpointRow(*endpoint)) : QVariant::fromValue(nullptr);
}

QString AppController::_qmlLoadError() const {
    return _loadError.value_or(QString());
}

bool AppController::_qmlStatusEstablished() const {
    return _status.isEstablished();
}

QVariant AppController::_qmlStatusHandshakeAt() const {
    return _status.handshakeAt ? QVariant(*_status.handshakeAt) : QVariant::fromValue(nullptr);
}

bool AppController::_qmlStatusHasMessage() const {
    return _status.message.has_value();
}

bool AppController::_qmlIsDesktopPlatform() {
    return vell::isDesktopPlatform();
}

bool AppController::_qmlUsesPrivilegedDesktopHelper() {
    return vell::usesPrivilegedDesktopHelper();
}

QString AppController::_qmlSupportEmail() {
    return QString::fromUtf8(build_settings::kSupportEmail);
}

QString AppController::_qmlVersionLine() {
    return QString::fromUtf8(build_settings::kVersionLine);
}

void AppController::_publishEndpoints() {
    QVariantList rows;
    rows.reserve(_endpoints.size());
    for (const Endpoint& endpoint : _endpoints)
        rows.append(endpointRow(endpoint));
    if (rows == _publishedEndpoints) return;
    _publishedEndpoints = std::move(rows);
    emit endpointsChanged();
}

void AppController::initialize(const QJSValue& callback) {
    answer(this, initialize(), callback);
}

void AppController::refresh(const QJSValue& callback) {
    answer(this, refresh(), callback);
}

void AppController::select(const QString& endpointId, const QJSValue& callback) {
    for (const Endpoint& endpoint : _endpoints)
        if (endpoint.id == endpointId) return answer(this, select(endpoint), callback);
    answer(this, refused(unknown(controller_texts::unknownEndpoint, endpointId)), callback);
}

void AppController::completeOnboarding(const QString& name, const QJSValue& callback) {
    if (const std::optional<Persona> persona = findEnum<Persona>(kPersonaNames, name))
        return answer(this, completeOnboarding(*persona), callback);
    answer(this, refused(unknown(controller_texts::unknownPersona, name)), callback);
}

void AppController::acceptDisclosure(const QJSValue& callback) {
    answer(this, acceptDisclosure(), callback);
}

void AppController::setAppearance(const QString& name, const QJSValue& callback) {
    if (const auto appearance = findEnum<AppAppearance>(kAppearanceNames, name))
        return answer(this, setAppearance(*appearance), callback);
    answer(this, refused(unknown(controller_texts::unknownAppearance, name)), callback);
}

void AppController::connect(const QJSValue& callback) {
    answer(this, connect(), callback);
}

void AppController::disconnect(const QJSValue& callback) {
    answer(this, disconnect(), callback);
}

void AppController::resetConnectionAccess(const QJSValue& callback) {
    answer(this, resetConnectionAccess(), callback);
}

void AppController::deleteInstallationData(const QJSValue& callback) {
    answer(this, deleteInstallationData(), callback);
}

void AppController::openVpnSettings(const QJSValue& callback) {
    answer(this, openVpnSettings(), callback);
}

} // namespace vell
