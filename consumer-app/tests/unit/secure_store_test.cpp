/*
 * Exercises SystemDesktopSecrets, and the credential store and key vault built on it, against a
 * running Secret Service, each test under a fresh service name. Every call is driven to completion
 * with test::run; read yields an optional that is empty when no entry exists. Several tests reopen
 * the same service name with a new SystemDesktopSecrets, showing that values persist in the
 * service rather than in the object. DesktopCredentialStore works on the session entry, and the
 * vault's clear empties both the wireguard and the session entries.
 */
#include "errors.h"
#include "security/credential_store.h"
#include "security/desktop_vault.h"

#include "run_task.h"

#include <QCoroTask>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vell;

namespace {

// Each test uses its own service name, so entries of one test never meet another's.
QString freshService() {
    // Id128 renders the UUID as 32 hex digits without braces or dashes.
    return "VellVPN-test-" + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

TEST(SystemDesktopSecrets, WriteReadReplaceAndDelete) {
    SystemDesktopSecrets secrets(freshService());
    EXPECT_FALSE(test::run(secrets.read(secure_entries::wireguard)).has_value());
    test::run(secrets.write(secure_entries::wireguard, "first"));
    test::run(secrets.write(secure_entries::wireguard, "second"));
    EXPECT_EQ(test::run(secrets.read(secure_entries::wireguard)), "second");
    test::run(secrets.remove(secure_entries::wireguard));
    EXPECT_FALSE(test::run(secrets.read(secure_entries::wireguard)).has_value());
    test::run(secrets.remove(secure_entries::wireguard)); // already gone: still fine
}

TEST(SystemDesktopSecrets, OperationsApplyInTheOrderIssued) {
    SystemDesktopSecrets secrets(freshService());
    auto first = secrets.write(secure_entries::session, "one");
    auto second = secrets.write(secure_entries::session, "two");
    auto read = secrets.read(secure_entries::session);
    auto removal = secrets.remove(secure_entries::session);
    // All five operations are created before any is run, so the results show they take effect in
    // the order issued: the read sees "two" and the last read sees nothing.
    auto readAfterRemoval = secrets.read(secure_entries::session);
    test::run(std::move(first));
    test::run(std::move(second));
    EXPECT_EQ(test::run(std::move(read)), "two");
    test::run(std::move(removal));
    EXPECT_FALSE(test::run(std::move(readAfterRemoval)).has_value());
}

TEST(DesktopCredentialStore, KeepsTheSessionEntryOfTheSharedStore) {
    SystemDesktopSecrets secrets(freshService());
    DesktopCredentialStore store(secrets);
    EXPECT_FALSE(test::run(store.read()).has_value());
    test::run(store.write(R"({"access_token":"t"})"));
    EXPECT_EQ(test::run(secrets.read(secure_entries::session)), R"({"access_token":"t"})");
    // An empty string is a stored value: read gives an engaged optional holding "", unlike the
    // empty optional for a missing entry.
    test::run(store.write(""));
    EXPECT_EQ(test::run(store.read()), "");
    // The key vault's clear deletes the entry directly; then nothing is saved.
    test::run(secrets.remove(secure_entries::session));
    EXPECT_FALSE(test::run(store.read()).has_value());
}

TEST(DesktopCredentialStore, ValuesOutliveTheStoreObject) {
    const QString service = freshService();
    {
        SystemDesktopSecrets secrets(service);
        // The temporary store writes and is destroyed inside the block. The read below goes
        // through a new SystemDesktopSecrets on the same name.
        test::run(DesktopCredentialStore(secrets).write("kept"));
    }
    SystemDesktopSecrets reopened(service);
    EXPECT_EQ(test::run(DesktopCredentialStore(reopened).read()), "kept");
}

TEST(DesktopKeyVault, KeyOutlivesTheVaultAndClearRemovesBothEntries) {
    const QString service = freshService();
    QString publicKey;
    {
        SystemDesktopSecrets secrets(service);
        // The reopened vault below must return this same key, so publicKey on a fresh service has
        // to create the key and save it.
        publicKey = test::run(DesktopKeyVault(secrets).publicKey());
        test::run(DesktopCredentialStore(secrets).write("session"));
    }
    SystemDesktopSecrets secrets(service);
    DesktopKeyVault vault(secrets);
    EXPECT_EQ(test::run(vault.publicKey()), publicKey);
    test::run(vault.clear());
    EXPECT_FALSE(test::run(secrets.read(secure_entries::wireguard)).has_value());
    EXPECT_FALSE(test::run(secrets.read(secure_entries::session)).has_value());
}
