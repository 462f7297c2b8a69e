#pragma once

#include <QString>

// A constant of a texts object as a QML property and a static getter, in one line. moc expands
// the macro, so QML and qmllint see an ordinary CONSTANT property.
#define VELL_QML_TEXT(name, constant)                                                              \
    Q_PROPERTY(QString name READ name CONSTANT)                                                    \
public:                                                                                            \
    static QString name() {                                                                        \
        return QString::fromUtf8(constant);                                                        \
    }

#define VELL_QML_NUMBER(name, constant)                                                            \
    Q_PROPERTY(int name READ name CONSTANT)                                                        \
public:                                                                                            \
    static int name() {                                                                            \
        return constant;                                                                           \
    }
