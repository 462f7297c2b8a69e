#pragma once

#include "errors.h"
#include "security/credential_store.h"

#include <QStringList>

namespace vell::test {

// Keeps the saved text in memory and records every write; can be told to fail writes.
class MemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read() override {
        std::optional<QString> copy = saved; // g++ 12 would move a member named in co_return
        co_return copy;
    }
    QCoro::Task<> write(QString value) override {
        if (failWrites) throw StorageError("store refused the write");
        writes.append(value);
        saved = value;
        co_return;
    }
    std::optional<QString> saved;
    QStringList writes;
    bool failWrites = false;
};

} // namespace vell::test
