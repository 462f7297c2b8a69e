#pragma once

#include "security/preferences_store.h"

#include <QCoroTask>

#include <optional>

namespace vell {

namespace preference_keys {
inline const QString persona = QStringLiteral("persona");
inline const QString endpoint = QStringLiteral("endpoint");
inline const QString reminders = QStringLiteral("reminders");
inline const QString disclosure = QStringLiteral("disclosure");
inline const QString disclosureVersion = QStringLiteral("disclosure_version");
inline const QString appearance = QStringLiteral("appearance");
} // namespace preference_keys

// The six preference keys as loaded, in the order they are read.
struct StoredPreferences {
    std::optional<QString> persona;
    std::optional<QString> endpoint;
    bool reminders = false;
    bool disclosure = false;
    std::optional<QString> disclosureVersion;
    std::optional<QString> appearance;
};

// The user's non-secret choices. Contents are not validated here; the controller matches names.
class LocalPreferences {
public:
    explicit LocalPreferences(PreferencesStore& store);

    QCoro::Task<StoredPreferences> load();
    QCoro::Task<> save(QString key, QString value);
    // Removes the six keys and nothing else.
    QCoro::Task<> clear();

private:
    PreferencesStore& _store;
};

} // namespace vell
