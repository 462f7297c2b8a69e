// The real app core without a window, driven line by line for the whole-system tests: each
// line on standard input names one controller action; each answer is one JSON line with the
// state the screens would show. Composed by the app's own composition, against the development
// control plane.
#include "composition.h"
#include "controller.h"
#include "models/persona.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

using namespace vell;
using namespace std::chrono_literals;

namespace {

// An absent value becomes JSON null, so the key still appears in the answer.
Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

// Reads commands from standard input on a thread of its own and runs them one at a time on the Qt
// event loop. It prints one JSON answer for each command and quits the application once input has
// ended and every queued line has been answered.
class Console {
public:
    Console(ControlPlaneClient& client, AppController& controller, VpnAdapter& adapter)
        : _client(client), _controller(controller), _adapter(adapter) {
        // Records how long after the latest connect or select the status first became established.
        // The check on _establishedMs keeps only that first moment.
        QObject::connect(&_controller.connection(), &ConnectionState::statusChanged, &_context,
                         [this] {
                             if (_controller.status().isEstablished() && !_establishedMs)
                                 _establishedMs = _sinceConnect.elapsed();
                         });
        // A thread of its own blocks on standard input, a line at a time: a pipe on Windows
        // has no notifier.
        _reader = std::thread([this] {
            char chunk[4096];
            // fgets gives at most 4095 bytes at a time, so a longer line arrives in several
            // chunks, which _take joins in _buffer.
            while (std::fgets(chunk, sizeof chunk, stdin)) {
                const QByteArray bytes(chunk);
                // Queued onto _context, so _buffer and _lines are touched only by the event loop
                // and never by the reader thread.
                QMetaObject::invokeMethod(
                    &_context, [this, bytes] { _take(bytes, false); }, Qt::QueuedConnection);
            }
            // The end of input, or a read error, is sent as an empty chunk with the ended flag
            // set.
            QMetaObject::invokeMethod(
                &_context, [this] { _take({}, true); }, Qt::QueuedConnection);
        });
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    // The console quits only once its input has ended, so the reader has finished by then.
    ~Console() { _reader.join(); }

private:
    // Splits complete lines out of the buffer; a trailing piece without a newline waits for more
    // input. A drain starts only when none is running, which keeps commands strictly in order.
    void _take(const QByteArray& bytes, bool ended) {
        _buffer.append(bytes);
        _ended = ended;
        for (qsizetype end; (end = _buffer.indexOf('\n')) >= 0;) {
            _lines.append(QString::fromUtf8(_buffer.left(end)).trimmed());
            _buffer.remove(0, end + 1);
        }
        if (!_draining) _drainTask.emplace(_drain());
    }

    QCoro::Task<> _drain() {
        _draining = true;
        // Lines that arrive while a command is being awaited are picked up by this same loop.
        while (!_lines.isEmpty()) {
            const QString line = _lines.takeFirst();
            Json answer;
            try {
                // Words are split on spaces with empty ones dropped, so "select  vpn-gaming-sg"
                // still puts the id in words[1].
                answer = co_await _run(line.split(' ', Qt::SkipEmptyParts));
            } catch (const std::exception& failure) {
                // A command that throws still gets an answer line: the failure text, with no
                // state.
                answer = Json{{"failure", failure.what()}};
            }
            answer["command"] = line.toStdString();
            std::fputs((answer.dump() + "\n").c_str(), stdout);
            std::fflush(stdout);
        }
        _draining = false;
        // _ended is checked only after the loop, so if input ends in the middle of a command, the
        // remaining lines still run before the quit.
        if (_ended) QCoreApplication::quit();
    }

    QCoro::Task<Json> _run(QStringList words) {
        // A blank line gives an empty command, which falls through to "unknown command".
        const QString command = words.value(0);
        Json extra = Json::object();
        if (command == "initialize") {
            co_await _controller.initialize();
        } else if (command == "accept") {
            co_await _controller.acceptDisclosure();
        } else if (command == "refresh") {
            co_await _controller.refresh();
        } else if (command == "onboard") {
            co_await _controller.completeOnboarding(personaFromName(words.value(1)));
        } else if (command == "connect") {
            // Connect and select restart the timer and clear the earlier result, so wait-connected
            // measures from the latest attempt.
            _sinceConnect.start();
            _establishedMs.reset();
            co_await _controller.connect();
        } else if (command == "select") {
            const QString id = words.value(1);
            std::optional<Endpoint> chosen;
            for (const Endpoint& endpoint : _controller.endpoints())
                if (endpoint.id == id) chosen = endpoint;
            // An id that is not among the endpoints loaded now fails the command without calling
            // the controller.
            if (!chosen) throw std::runtime_error("no such location in the catalog");
            _sinceConnect.start();
            _establishedMs.reset();
            co_await _controller.select(*chosen);
        } else if (command == "disconnect") {
            co_await _controller.disconnect();
        } else if (command == "reset") {
            co_await _controller.resetConnectionAccess();
        } else if (command == "delete") {
            const QString result = co_await _controller.deleteInstallationData();
            extra["result"] = result.toStdString();
        } else if (command == "key") {
            const QString key = co_await _adapter.publicKey();
            extra["key"] = key.toStdString();
        } else if (command == "wait-connected") {
            // Waits for an established connection; answers the time since the last connect.
            const int seconds = words.value(1).toInt();
            QElapsedTimer waited;
            waited.start();
            // Polls every 20 ms. If the argument is 0 or not a number, the loop does not run and
            // the answer holds the state alone.
            while (!_establishedMs && waited.elapsed() < seconds * 1000)
                co_await QCoro::sleepFor(20ms);
            // connect_ms is left out when no connection was established in time, so a timeout
            // shows as its absence.
            if (_establishedMs) extra["connect_ms"] = *_establishedMs;
        } else if (command != "state") {
            throw std::runtime_error("unknown command");
        }
        // Every successful command answers with the full state, plus any fields specific to that
        // command taken from extra.
        co_return _state(std::move(extra));
    }

    Json _state(Json state) const {
        const VpnStatus& status = _controller.status();
        state["phase"] = vpnPhaseName(status.phase).toStdString();
        state["message"] = optionalText(status.message);
        state["endpoint_id"] = optionalText(status.endpointId);
        state["handshake_at"] = status.handshakeAt ? Json(*status.handshakeAt) : Json();
        state["selected"] = optionalText(_controller.selectedEndpointId());
        state["endpoints"] = _controller.endpoints().size();
        state["persona"] = _controller.persona()
                               ? Json(personaName(*_controller.persona()).toStdString())
                               : Json();
        state["accepted"] = _controller.disclosureAccepted();
        state["load_error"] = optionalText(_controller.loadError());
        const auto& session = _client.session();
        // installation is the installation_id from the client's session, or null when there is no
        // session.
        state["installation"] = session ? session->value("installation_id", Json()) : Json();
        return state;
    }

    ControlPlaneClient& _client;
    AppController& _controller;
    VpnAdapter& _adapter;
    std::thread _reader;
    QByteArray _buffer;
    QStringList _lines;
    bool _draining = false;
    bool _ended = false;
    std::optional<QCoro::Task<>> _drainTask;
    QElapsedTimer _sinceConnect;
    std::optional<qint64> _establishedMs;
    QObject _context; // ends the console's connections with it; the controller outlives it
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption api("api", "Control plane base URL.", "url");
    const QCommandLineOption ca("ca", "The only CA certificate trusted (PEM).", "file");
    const QCommandLineOption token("pilot-token", "Pilot access token.", "token");
    const QCommandLineOption preferencesFile("preferences", "Preferences file.", "file");
    parser.addOptions({api, ca, token, preferencesFile});
    parser.process(app);

    // Everything that can fail while building the composition sits inside the try, so a failure
    // ends the start through failedStart instead of escaping main.
    std::optional<Composition> composition;
    try {
        // The CA file is required: without --ca the name is empty, the open fails and the start
        // stops.
        QFile caFile(parser.value(ca));
        if (!caFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + parser.value(ca).toStdString());
        CompositionSettings settings;
        settings.baseUrl = QUrl(parser.value(api));
        settings.client.pilotAccessToken = parser.value(token);
        settings.client.caCertificates = QSslCertificate::fromData(caFile.readAll(), QSsl::Pem);
        settings.preferencesFile = parser.value(preferencesFile);
        composition.emplace(settings);
    } catch (const std::exception& failure) {
        return failedStart(failure);
    }
    // The console lives until app.exec returns, and that happens only after the drain has quit the
    // application at the end of input.
    Console console(composition->client(), composition->controller(), composition->adapter());
    return app.exec();
}
