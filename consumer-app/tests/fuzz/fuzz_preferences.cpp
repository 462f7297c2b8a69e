#include "errors.h"
#include "security/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <variant>

namespace {

const QStringList kTextKeys{vell::preference_keys::persona, vell::preference_keys::endpoint,
                            vell::preference_keys::disclosureVersion,
                            vell::preference_keys::appearance};
const QStringList kBooleanKeys{vell::preference_keys::reminders, vell::preference_keys::disclosure};

// What the app reads under every key: a value, none, or the failure's kind.
using Reading = std::variant<std::optional<QString>, std::optional<bool>, QString>;

QList<Reading> readAll(const vell::PreferencesStore& store) {
    QList<Reading> readings;
    for (const QString& key : kTextKeys) {
        try {
            readings.append(store.readText(key));
        } catch (const vell::AppError& error) {
            readings.append(QString::fromLatin1(typeid(error).name()));
        }
    }
    for (const QString& key : kBooleanKeys) {
        try {
            readings.append(store.readBool(key));
        } catch (const vell::AppError& error) {
            readings.append(QString::fromLatin1(typeid(error).name()));
        }
    }
    return readings;
}

// In memory where the system offers it: the store syncs every write to its disk.
QString scratchFolder() {
    const QString memory = QStringLiteral("/dev/shm");
    return QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
}

} // namespace

// Any preferences file reads key by key, or fails with the app's own errors. A file that is
// not a JSON object is never overwritten; in one that is, a write changes its key alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir folder(scratchFolder() + QStringLiteral("/fuzz_preferences-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            std::abort();
    }
    vell::PreferencesStore store(path);
    const QList<Reading> before = readAll(store);
    const QString written = QStringLiteral("written");
    try {
        store.writeText(vell::preference_keys::persona, written);
    } catch (const vell::FormatError&) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) std::abort();
        return 0;
    }
    QList<Reading> after = readAll(store);
    if (after.first() != Reading(std::optional<QString>(written))) std::abort();
    after.first() = before.first();
    if (after != before) std::abort();
    return 0;
}
