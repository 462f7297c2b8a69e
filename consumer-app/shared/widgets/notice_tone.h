#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vell::NoticeTone {

Q_NAMESPACE
QML_ELEMENT

// The kind of a notice card: information (primary container) or error (error container).
enum Value { Information, Error };
Q_ENUM_NS(Value)

} // namespace vell::NoticeTone
