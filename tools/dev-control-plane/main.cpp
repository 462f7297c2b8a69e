/*
 * Turns command-line options into a configured DevControlPlane, then keeps the process alive in
 * the Qt event loop. Setup order matters: options are checked and applied first, then the service
 * listens, then the CA is exported, and only then is the base URL printed. Any setup failure
 * prints to stderr and exits with status 1.
 */
#include "dev_control_plane.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

// The development control plane as a program: prints its base URL once it listens and, when
// asked, writes its freshly made CA certificate for clients to trust. With a peer command, a
// real WireGuard server follows the registrations: the command runs as
// "COMMAND add KEY ADDRESS IPV6ADDRESS" and "COMMAND remove KEY", without a shell.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port("port", "Port on 127.0.0.1 (0 picks one).", "port", "8443");
    const QCommandLineOption difficulty("difficulty", "Proof-of-work difficulty.", "bits", "16");
    const QCommandLineOption token("pilot-token", "Accepted pilot access token.", "token",
                                   VELLVPN_DEV_PILOT_TOKEN);
    const QCommandLineOption caOut("ca-out", "Write the CA certificate (PEM) here.", "file");
    const QCommandLineOption tunnelEndpoint(
        "tunnel-endpoint", "host:port that peer configurations point to.", "endpoint");
    const QCommandLineOption tunnelKey("tunnel-server-key", "The tunnel server's public key.",
                                       "key");
    const QCommandLineOption peerCommand("peer-command",
                                         "Program told of every peer added and removed.", "path");
    parser.addOptions({port, difficulty, token, caOut, tunnelEndpoint, tunnelKey, peerCommand});
    parser.process(app);

    vell::devcp::DevControlPlane service(parser.value(token).toUtf8());
    service.setDifficulty(parser.value(difficulty).toInt());
    // The endpoint and the key are set together by setTunnelServer, so giving only one is rejected
    // before anything listens; giving neither keeps the built-in defaults.
    if (parser.isSet(tunnelEndpoint) != parser.isSet(tunnelKey)) {
        QTextStream(stderr) << "--tunnel-endpoint and --tunnel-server-key go together\n";
        return 1;
    }
    if (parser.isSet(tunnelEndpoint))
        service.setTunnelServer(parser.value(tunnelEndpoint).toStdString(),
                                parser.value(tunnelKey).toStdString());
    if (parser.isSet(peerCommand)) {
        const QString program = parser.value(peerCommand);
        // The program path is captured by value. QProcess::execute blocks until the command exits,
        // so the service answers nothing else while a peer command runs. A non-zero result (or a
        // negative one when the program cannot start or crashes) is only logged, since the
        // observer returns nothing to the service.
        service.setPeerObserver([program](const vell::devcp::PeerChange& change) {
            const QString key = QString::fromStdString(change.publicKey);
            const QStringList arguments =
                change.added ? QStringList{"add", key, QString::fromStdString(change.address),
                                           QString::fromStdString(change.ipv6Address)}
                             : QStringList{"remove", key};
            if (QProcess::execute(program, arguments) != 0)
                QTextStream(stderr) << "peer command failed: " << arguments.join(' ') << "\n";
        });
    }
    // toUInt yields 0 for text that is not a number, and a port of 0 picks a free one.
    if (!service.listen(static_cast<quint16>(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(port) << "\n";
        return 1;
    }
    // The CA is exported only after listening succeeds, so a failed listen leaves no file behind;
    // a failed write still exits 1 even though the port is already open.
    if (parser.isSet(caOut)) {
        QFile file(parser.value(caOut));
        if (!file.open(QIODevice::WriteOnly) || file.write(service.caCertificate().toPem()) < 0) {
            QTextStream(stderr) << "cannot write " << parser.value(caOut) << "\n";
            return 1;
        }
    }
    // Printed last, so a script that waits for this first line knows the service listens and the
    // CA file exists. Qt::endl flushes the line.
    QTextStream(stdout) << service.baseUrl() << Qt::endl;
    return app.exec();
}
