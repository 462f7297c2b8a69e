#pragma once

#include "security/secure_store.h"
#include "shared_step.h"

#include <QCoroTask>
#include <QString>

namespace vell {

// The device's WireGuard key pair on the desktop: an X25519 private key made on first use and
// kept, as padded standard Base64, in the shared secure store. No key stays in memory between
// calls; every buffer that held raw key bytes is wiped once used.
class DesktopKeyVault {
public:
    explicit DesktopKeyVault(SecureStore& secrets);

    // The stored private key text; creates and stores one when there is none. Concurrent first
    // calls share one generation. A damaged entry is a FormatError, never replaced here.
    QCoro::Task<QString> privateKey();
    QCoro::Task<QString> publicKey();
    // Replaces the stored key and returns the new public key.
    QCoro::Task<QString> rotate();
    // Deletes the key, then the saved session record.
    QCoro::Task<> clear();

private:
    QCoro::Task<> _generate();

    SecureStore& _secrets;
    SharedStep _pending; // the generation first readers share
};

} // namespace vell
