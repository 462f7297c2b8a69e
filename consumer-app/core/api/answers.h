#pragma once

#include "api/proof_of_work.h"
#include "json_read.h"
#include "models/endpoint.h"

#include <QByteArray>
#include <QList>

// The control plane's answers and the saved session record as the client reads them, apart
// from the network, so that each reader can be driven with any bytes.
namespace vell {

// An answer's body: empty stands for an empty object; anything else must be a JSON object.
// FormatError when malformed, ApiException for any other value.
Json readAnswerBody(const QByteArray& body);

// The session record kept in the credential store. FormatError when malformed, TypeError for
// anything but an object.
Json readSessionRecord(const QByteArray& saved);

// The search a challenge asks for. TypeError without an integer difficulty, FormatError for a
// difficulty outside the supported range.
proof::Search readChallenge(const Json& challenge, unsigned threads);

// The catalog's locations in the service's order. FormatError for a source other than the
// operational one, TypeError for a missing list or an element that does not read.
QList<Endpoint> readCatalog(const Json& answer);

} // namespace vell
