#pragma once

#include "json_read.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vell {

// The per-user key-value store behind the preferences: one JSON object in a file, replaced
// atomically on every write. JSON keeps texts and booleans apart, so a read of the wrong type
// fails. A file that is not a JSON object fails every operation and is never overwritten.
class PreferencesStore {
public:
    explicit PreferencesStore(QString filePath);

    // The file in the per-user application data folder; empty when the platform has none.
    static QString defaultFilePath();

    std::optional<QString> readText(const QString& key) const;
    std::optional<bool> readBool(const QString& key) const;
    void writeText(const QString& key, const QString& value);
    void remove(const QStringList& keys);

private:
    Json _read() const;
    void _write(const Json& object);

    QString _filePath;
};

} // namespace vell
