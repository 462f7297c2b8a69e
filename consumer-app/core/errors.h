#pragma once

#include <QString>

#include <stdexcept>

namespace vell {

// Failures of the app core. ApiException carries a sentence shown to the user as it stands;
// every other kind carries a short developer text that callers replace with their own wording.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

class ApiException : public AppError {
public:
    explicit ApiException(const QString& text) : AppError(text), message(text) {}
    QString message;
};

// Shield verification failed; deliberately without detail.
class ProtectionException : public AppError {
public:
    ProtectionException() : AppError(QStringLiteral("shield verification failed")) {}
};

// Malformed data.
class FormatError : public AppError {
    using AppError::AppError;
};

// A value of the wrong type, or a missing one where a value is required.
class TypeError : public AppError {
    using AppError::AppError;
};

// A value of the right type outside the accepted set.
class ArgumentError : public AppError {
    using AppError::AppError;
};

// An operation called when the object cannot perform it.
class StateError : public AppError {
    using AppError::AppError;
};

class TimeoutError : public AppError {
    using AppError::AppError;
};

// The network or a platform service failed underneath us.
class TransportError : public AppError {
    using AppError::AppError;
};

// A local store (preferences file, secure store, native channel) could not do what was asked.
class StorageError : public AppError {
    using AppError::AppError;
};

} // namespace vell
