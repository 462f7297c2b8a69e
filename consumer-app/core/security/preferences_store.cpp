/*
 * Stores preferences as one JSON object in a per-user file. Every read parses the whole file.
 * Every write reads, edits and replaces the file through QSaveFile, so a failure before commit
 * leaves the old file in place. Both paths first narrow folder and file permissions to the owner.
 * A missing file reads as an empty object, but an unreadable or non-object file throws, which
 * keeps writeText and remove from replacing damaged content.
 */
#include "preferences_store.h"

#include "errors.h"
#include "json_read.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vell {

namespace {

// Owner-only access: mode 0700 on Unix for the folder, and 0600 for the file below.
constexpr QFile::Permissions kFolderOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions kFileOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// The user's choices are the user's alone; what an older build left readable to others is
// narrowed too.
void keepPrivate(const QString& folder, const QString& filePath) {
    // Only existing paths are touched, and setPermissions results are ignored.
    if (QFileInfo(folder).isDir()) QFile::setPermissions(folder, kFolderOnly);
    if (QFile::exists(filePath)) QFile::setPermissions(filePath, kFileOnly);
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath) : _filePath(std::move(filePath)) {}

QString PreferencesStore::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty location yields an empty path rather than a relative file name.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/preferences.json");
}

Json PreferencesStore::_read() const {
    QFile file(_filePath);
    // A missing file is an empty object, so the first write creates it.
    if (!file.exists()) return Json::object();
    keepPrivate(QFileInfo(_filePath).absolutePath(), _filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("preferences cannot be read"));
    const QByteArray bytes = file.readAll();
    // Parse failures and valid JSON that is not an object both end in the same damage error.
    try {
        Json object = json::parse(bytes);
        if (object.is_object()) return object;
    } catch (const FormatError&) {
    }
    throw FormatError(QStringLiteral("preferences are damaged"));
}

void PreferencesStore::_write(const Json& object) {
    const QString folder = QFileInfo(_filePath).absolutePath();
    // Creates the parent, then the folder itself with owner-only mode, so a new folder is never
    // open to others; for an existing folder mkdir fails quietly and keepPrivate narrows it.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, kFolderOnly);
    keepPrivate(folder, _filePath);
    QSaveFile file(_filePath);
    // The new file takes the old one's mode, or the umask's: owner-only before a byte is written.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kFileOnly) ||
        file.write(json::dump(object)) < 0 || !file.commit())
        throw StorageError(QStringLiteral("preferences cannot be written"));
}

std::optional<QString> PreferencesStore::readText(const QString& key) const {
    const Json object = _read();
    // Keys are matched by the UTF-8 form of the QString.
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
    // Replaces any existing value, whatever its type.
    object[key.toStdString()] = value.toStdString();
    _write(object);
}

void PreferencesStore::remove(const QStringList& keys) {
    Json object = _read();
    // Absent keys are skipped; the file is rewritten even when nothing changed.
    for (const QString& key : keys)
        object.erase(key.toStdString());
    _write(object);
}

} // namespace vell
