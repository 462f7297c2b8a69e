#pragma once

#include "json_read.h"

#include <QByteArray>
#include <QString>

namespace vell {

// Overwrites with zeros storage that held key material, in a way the compiler keeps.
void wipe(QByteArray& bytes);
void wipe(QString& text);
// Every text inside the value, at any depth.
void wipeTexts(Json& value);

} // namespace vell
