/*
 * Holds the user's stored choices (start-up state, consent, appearance and persona) as Published
 * values behind Q_PROPERTYs for QML. The setters only stage a value, and nothing is announced
 * until the owner calls publish() at its own steps. Several setters can therefore run first, and
 * the screens see one change. Both consent flags live in one Published value, so a change to
 * either raises a single consentChanged. The QML enums are casts of the model enums, kept in step
 * by static_asserts in the source.
 */
#pragma once

#include "models/appearance.h"
#include "models/persona.h"
#include "published.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vell {

// What the user chose and agreed to, as stored: read once at the start (initialized), then
// changed by the choices' operations.
class ChoicesState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(bool disclosureAccepted READ disclosureAccepted NOTIFY consentChanged)
    Q_PROPERTY(bool consentDeferred READ consentDeferred NOTIFY consentChanged)
    Q_PROPERTY(Appearance appearance READ appearanceValue NOTIFY appearanceChanged)
    // The stored name and the title on screen.
    Q_PROPERTY(QString appearanceName READ appearanceName NOTIFY appearanceChanged)
    Q_PROPERTY(QString appearanceTitle READ appearanceTitle NOTIFY appearanceChanged)
    Q_PROPERTY(Persona persona READ personaValue NOTIFY personaChanged)
    // "" while no use is chosen.
    Q_PROPERTY(QString personaName READ personaName NOTIFY personaChanged)
    Q_PROPERTY(QString personaTitle READ personaTitle NOTIFY personaChanged)
    Q_PROPERTY(QString suggestedEndpointId READ suggestedEndpointId NOTIFY personaChanged)
    // Every choice, in order: {name, title, suggestedEndpointId} and {name, title, description}.
    Q_PROPERTY(QVariantList personaOptions READ personaOptions CONSTANT)
    Q_PROPERTY(QVariantList appearanceOptions READ appearanceOptions CONSTANT)

public:
    // AppAppearance, in its order.
    enum class Appearance { System, Light, Dark };
    // Registers the enum with the meta-object system, so QML reads the appearance property by
    // these names.
    Q_ENUM(Appearance)
    // vell::Persona, in its order after Unchosen.
    enum class Persona { Unchosen, Gaming, Calls, Privacy, Everyday };
    Q_ENUM(Persona)

    using QObject::QObject;

    bool initialized() const { return _initialized.get(); }
    bool disclosureAccepted() const { return _consent.get().accepted; }
    bool consentDeferred() const { return _consent.get().deferred; }
    AppAppearance appearance() const { return _appearance.get(); }
    // A plain cast, valid only while Appearance and AppAppearance list the same members in the
    // same order.
    Appearance appearanceValue() const { return static_cast<Appearance>(_appearance.get()); }
    QString appearanceName() const { return vell::appearanceName(_appearance.get()); }
    QString appearanceTitle() const { return vell::appearanceTitle(_appearance.get()); }
    const std::optional<vell::Persona>& persona() const { return _persona.get(); }
    Persona personaValue() const;
    QString personaName() const;
    QString personaTitle() const;
    QString suggestedEndpointId() const;
    static QVariantList personaOptions();
    static QVariantList appearanceOptions();

    // Changes are announced by publish().
    void setInitialized(bool initialized) { _initialized.set(initialized); }
    // Each consent setter rewrites the whole pair and carries the other flag over, since both
    // flags live in one Published value.
    void setDisclosureAccepted(bool accepted) { _consent.set({accepted, consentDeferred()}); }
    void setConsentDeferred(bool deferred) { _consent.set({disclosureAccepted(), deferred}); }
    void setAppearance(AppAppearance appearance) { _appearance.set(appearance); }
    void setPersona(std::optional<vell::Persona> persona) { _persona.set(persona); }
    void publish();

signals:
    void initializedChanged();
    void consentChanged();
    void appearanceChanged();
    void personaChanged();

private:
    // The defaulted == compares both flags, so the pair is handled as one value.
    struct Consent {
        bool accepted = false;
        bool deferred = false;
        bool operator==(const Consent&) const = default;
    };

    Published<bool> _initialized;
    Published<Consent> _consent;
    // Holds the system appearance until the stored choice is read.
    Published<AppAppearance> _appearance{AppAppearance::system};
    // Empty while no use is chosen, which personaValue reports as Unchosen.
    Published<std::optional<vell::Persona>> _persona;
};

} // namespace vell
