#include "api/answers.h"
#include "errors.h"

#include <cstdlib>

// Any catalog answer reads as locations or fails with the client's own errors; every location
// read has a state that names itself and the texts the screens show.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<vell::Endpoint> endpoints;
    try {
        endpoints = vell::readCatalog(vell::readAnswerBody(body));
    } catch (const vell::AppError&) {
        return 0;
    }
    for (const vell::Endpoint& endpoint : endpoints) {
        if (vell::endpointStateFromName(vell::endpointStateName(endpoint.state)) != endpoint.state)
            std::abort();
        if (endpoint.availability().isEmpty() || endpoint.location().isEmpty()) std::abort();
    }
    return 0;
}
