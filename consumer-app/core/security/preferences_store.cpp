#include "preferences_store.h"

#include "errors.h"
#include "json_read.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vell {

PreferencesStore::PreferencesStore(QString filePath) : _filePath(std::move(filePath)) {}

QString PreferencesStore::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/preferences.json");
}

Json PreferencesStore::_read() const {
    QFile file(_filePath);
    if (!file.exists()) return Json::object();
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("preferences cannot be read"));
    const QByteArray bytes = file.readAll();
    try {
        Json object = json::parse(bytes);
        if (object.is_object()) return object;
    } catch (const FormatError&) {
    }
    throw FormatError(QStringLiteral("preferences are damaged"));
}

void PreferencesStore::_write(const Json& object) {
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(json::dump(object)) < 0 || !file.commit())
        throw StorageError(QStringLiteral("preferences cannot be written"));
}

std::optional<QString> PreferencesStore::readText(const QString& key) const {
    const Json object = _read();
    const auto it = object.find(key.toStdString());
    if (it == object.end()) return std::nullopt;
    if (!it->is_string()) throw TypeError(QStringLiteral("\"%1\" is not a text").arg(key));
    return json::toQString(*it);
}

std::optional<bool> PreferencesStore::readBool(const QString& key) const {
    const Json object = _read();
    const auto it = object.find(key.toStdString());
    if (it == object.end()) return std::nullopt;
    if (!it->is_boolean()) throw TypeError(QStringLiteral("\"%1\" is not a boolean").arg(key));
    return it->get<bool>();
}

void PreferencesStore::writeText(const QString& key, const QString& value) {
    Json object = _read();
    object[key.toStdString()] = value.toStdString();
    _write(object);
}

void PreferencesStore::remove(const QStringList& keys) {
    Json object = _read();
    for (const QString& key : keys)
        object.erase(key.toStdString());
    _write(object);
}

} // namespace vell
