/*
 * Declares a catalog endpoint record with its state enumeration and matching name table, plus JSON
 * parsing and the display helpers for availability and location.
 */
#pragma once

#include "json_read.h"

#include <QString>

#include <array>

namespace vell {

enum class EndpointState { planned, provisioning, healthy, degraded, offline, mock };

// Order must match EndpointState, because the lookup casts each name's index to the enumerator.
inline constexpr std::array<const char*, 6> kEndpointStateNames{
    "planned", "provisioning", "healthy", "degraded", "offline", "mock"};

EndpointState endpointStateFromName(const QString& name);
QString endpointStateName(EndpointState state);

// One location of the service's catalog.
struct Endpoint {
    QString id;
    QString city;
    QString country;
    QString countryCode;
    QString category;
    EndpointState state = EndpointState::planned;
    bool verifiedOnline = false;

    static Endpoint fromJson(const Json& object);

    QString availability() const;
    QString location() const;

    // Compares every field, including state and verifiedOnline.
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

} // namespace vell
