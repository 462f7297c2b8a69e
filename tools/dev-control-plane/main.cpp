#include "dev_control_plane.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// The development control plane as a program: prints its base URL once it listens and, when
// asked, writes its freshly made CA certificate for clients to trust.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port("port", "Port on 127.0.0.1 (0 picks one).", "port", "8443");
    const QCommandLineOption difficulty("difficulty", "Proof-of-work difficulty.", "bits", "16");
    const QCommandLineOption token("pilot-token", "Accepted pilot access token.", "token",
                                   VELLVPN_DEV_PILOT_TOKEN);
    const QCommandLineOption caOut("ca-out", "Write the CA certificate (PEM) here.", "file");
    parser.addOptions({port, difficulty, token, caOut});
    parser.process(app);

    vell::devcp::DevControlPlane service(parser.value(token).toUtf8());
    service.setDifficulty(parser.value(difficulty).toInt());
    if (!service.listen(static_cast<quint16>(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(port) << "\n";
        return 1;
    }
    if (parser.isSet(caOut)) {
        QFile file(parser.value(caOut));
        if (!file.open(QIODevice::WriteOnly) || file.write(service.caCertificate().toPem()) < 0) {
            QTextStream(stderr) << "cannot write " << parser.value(caOut) << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << service.baseUrl() << Qt::endl;
    return app.exec();
}
