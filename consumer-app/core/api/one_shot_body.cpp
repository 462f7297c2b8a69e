/*
 * Serves a fixed byte array as a read-only body whose position only moves forward: seek refuses
 * any earlier position, and writes always fail.
 */
#include "one_shot_body.h"

#include <algorithm>
#include <cstring>

namespace vell {

OneShotBody::OneShotBody(QByteArray bytes) : _bytes(std::move(bytes)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Accepts only the current or a later position; any rewind returns false.
bool OneShotBody::seek(qint64 position) {
    return position >= pos() && QIODevice::seek(position);
}

qint64 OneShotBody::readData(char* data, qint64 maxSize) {
    const qint64 count = std::clamp<qint64>(_bytes.size() - pos(), 0, maxSize);
    std::memcpy(data, _bytes.constData() + pos(), static_cast<std::size_t>(count));
    return count;
}

qint64 OneShotBody::writeData(const char*, qint64) {
    return -1;
}

} // namespace vell
