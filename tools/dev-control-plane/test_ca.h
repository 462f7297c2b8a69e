#pragma once

#include <QSslCertificate>
#include <QSslKey>

namespace vell::devcp {

// A certificate authority made at start, and the server certificate it signs for loopback
// (127.0.0.1, ::1, localhost). Nothing is written to disk unless the caller exports the CA.
struct TestCa {
    QSslCertificate caCertificate;
    QSslCertificate serverCertificate;
    QSslKey serverKey;

    static TestCa generate();
};

} // namespace vell::devcp
