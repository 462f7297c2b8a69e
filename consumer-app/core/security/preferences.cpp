/*
 * Maps the six preference keys onto the file store: load reads each key in turn, save writes one
 * text, and clear removes all six in a single rewrite. Every call does its work synchronously, so
 * each coroutine finishes without suspending.
 */
#include "preferences.h"

namespace vell {

LocalPreferences::LocalPreferences(PreferencesStore& store) : _store(store) {}

QCoro::Task<StoredPreferences> LocalPreferences::load() {
    StoredPreferences loaded;
    // Each read opens and parses the whole file again.
    loaded.persona = _store.readText(preference_keys::persona);
    loaded.endpoint = _store.readText(preference_keys::endpoint);
    // An absent boolean reads as false; a value of the wrong type still throws from readBool.
    loaded.reminders = _store.readBool(preference_keys::reminders).value_or(false);
    loaded.disclosure = _store.readBool(preference_keys::disclosure).value_or(false);
    loaded.disclosureVersion = _store.readText(preference_keys::disclosureVersion);
    loaded.appearance = _store.readText(preference_keys::appearance);
    co_return loaded;
}

QCoro::Task<> LocalPreferences::save(QString key, QString value) {
    _store.writeText(key, value);
    co_return;
}

QCoro::Task<> LocalPreferences::clear() {
    _store.remove({preference_keys::persona, preference_keys::endpoint, preference_keys::reminders,
                   preference_keys::disclosure, preference_keys::disclosureVersion,
                   preference_keys::appearance});
    co_return;
}

} // namespace vell
