#pragma once

#include "errors.h"
#include "security/secure_store.h"

#include <QHash>

namespace vell::test {

// Secret texts in memory; each operation can be told to fail.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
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
        entries.remove(key);
        co_return;
    }
    QHash<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
};

} // namespace vell::test
