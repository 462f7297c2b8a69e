#pragma once

#include "errors.h"
#include "security/secure_store.h"

#include <QCoroFuture>
#include <QFuture>
#include <QHash>
#include <QStringList>

namespace vell::test {

// Secret texts in memory; each operation can be told to fail, and reads can be held back until
// a future completes (a keyring waiting for the user to unlock it). Removals are recorded in
// order.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (readGate.isValid()) co_await QFuture<void>(readGate);
        if (failReads) throw StorageError("store refused the read");
        std::optional<QString> value;
        if (entries.contains(key)) value = entries.value(key);
        co_return value;
    }
    QCoro::Task<> write(QString key, QString value) override {
        if (failWrites) throw StorageError("store refused the write");
        entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        if (failRemoves) throw StorageError("store refused the removal");
        removals.append(key);
        entries.remove(key);
        co_return;
    }
    QHash<QString, QString> entries;
    QStringList removals;
    QFuture<void> readGate;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
};

} // namespace vell::test
