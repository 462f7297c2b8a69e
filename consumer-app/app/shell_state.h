#pragma once

#include "published.h"

#include <QObject>

namespace vell {

class ChoicesState;

// What the window shows, derived from the choices: its content and whether the navigation is
// there. Also the main button's decision.
class ShellState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool navigation READ navigation NOTIFY navigationChanged)

public:
    enum class Content { Startup, Disclosure, Onboarding, Main };
    Q_ENUM(Content)
    enum class MainAction { nothing, disconnect, connect, askConsent };

    struct Inputs {
        bool initialized = false;
        bool disclosureAccepted = false;
        bool consentDeferred = false;
        bool hasPersona = false;
    };
    struct ButtonInputs {
        bool deleting = false;
        bool established = false;
        bool busy = false;
        bool disclosureAccepted = false;
    };

    using QObject::QObject;

    Content content() const { return _content.get(); }
    bool navigation() const { return _navigation.get(); }

    // The conditions are tried in order: not started, consent neither given nor put off, no use
    // chosen. The navigation shows once a use is chosen.
    static Content contentOf(const Inputs& inputs);
    static bool navigationOf(const Inputs& inputs);
    // Nothing while installation data is deleted; an established connection or a running
    // attempt is stopped; otherwise connecting needs consent first.
    static MainAction mainActionOf(const ButtonInputs& inputs);

    // Takes the choices' current values and announces what changed.
    void follow(const ChoicesState& choices);

signals:
    void contentChanged();
    void navigationChanged();

private:
    Published<Content> _content{Content::Startup};
    Published<bool> _navigation;
};

} // namespace vell
