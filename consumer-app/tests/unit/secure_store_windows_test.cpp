#include "security/credential_store.h"
#include "security/desktop_vault.h"
#include "security/secure_store.h"

#include "run_task.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <windows.h>

#include <wincred.h>

using namespace vell;

namespace {

// The targets of the current user's credentials. qtkeychain names a credential by its key
// alone (the service is not part of it), so the tests of one prefix never run side by side.
QStringList credentialTargets() {
    QStringList targets;
    DWORD count = 0;
    PCREDENTIALW* credentials = nullptr;
    if (!CredEnumerateW(nullptr, 0, &count, &credentials)) return targets;
    for (DWORD i = 0; i < count; ++i)
        targets.append(QString::fromWCharArray(credentials[i]->TargetName));
    CredFree(credentials);
    return targets;
}

} // namespace

// The session record and the device key are kept by the system's per-user credential store, not
// in a file of the app's: they appear there under their entries' names and leave with a clear.
TEST(SystemDesktopSecretsWindows, TheSessionAndTheDeviceKeyLiveInTheUsersCredentialStore) {
    const QString service = "VellVPN-test-" + QUuid::createUuid().toString(QUuid::Id128);
    SystemDesktopSecrets secrets(service);
    DesktopKeyVault vault(secrets);
    const QString publicKey = test::run(vault.publicKey());
    test::run(DesktopCredentialStore(secrets).write(R"({"access_token":"t"})"));

    const QStringList targets = credentialTargets();
    EXPECT_TRUE(targets.contains(secure_entries::session)) << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains(secure_entries::wireguard)) << targets.join(' ').toStdString();

    SystemDesktopSecrets reopened(service);
    EXPECT_EQ(test::run(DesktopKeyVault(reopened).publicKey()), publicKey);
    EXPECT_EQ(test::run(DesktopCredentialStore(reopened).read()), R"({"access_token":"t"})");

    test::run(vault.clear());
    const QStringList left = credentialTargets();
    EXPECT_FALSE(left.contains(secure_entries::session));
    EXPECT_FALSE(left.contains(secure_entries::wireguard));
}
