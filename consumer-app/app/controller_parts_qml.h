/*
 * Each wrapper registers an existing state class under a QML name without changing that class.
 * QML_FOREIGN points the registration at the class, QML_NAMED_ELEMENT gives the name, and
 * QML_UNCREATABLE makes any attempt to construct one from QML fail with the quoted message.
 */
#pragma once

#include "access_state.h"
#include "catalog_state.h"
#include "choices_state.h"
#include "connection_state.h"
#include "shell_state.h"

#include <QtQml/qqml.h>

namespace vell {

// The controller's parts as QML types of the window's module, with their enumerations; only the
// controller makes them.
struct ConnectionStateQml {
    // Q_GADGET gives the wrapper the meta-object that the QML registration macros need.
    Q_GADGET
    QML_FOREIGN(vell::ConnectionState)
    QML_NAMED_ELEMENT(ConnectionState)
    QML_UNCREATABLE("Part of the controller.")
};

struct CatalogStateQml {
    Q_GADGET
    QML_FOREIGN(vell::CatalogState)
    QML_NAMED_ELEMENT(CatalogState)
    QML_UNCREATABLE("Part of the controller.")
};

struct ChoicesStateQml {
    Q_GADGET
    QML_FOREIGN(vell::ChoicesState)
    QML_NAMED_ELEMENT(ChoicesState)
    QML_UNCREATABLE("Part of the controller.")
};

struct AccessStateQml {
    Q_GADGET
    QML_FOREIGN(vell::AccessState)
    QML_NAMED_ELEMENT(AccessState)
    QML_UNCREATABLE("Part of the controller.")
};

struct ShellStateQml {
    Q_GADGET
    QML_FOREIGN(vell::ShellState)
    QML_NAMED_ELEMENT(ShellState)
    QML_UNCREATABLE("Part of the controller.")
};

} // namespace vell
