/*
 * Cuts fed chunks at each line ending into a queue. _held counts the queued bytes and is checked,
 * together with the unfinished line, against the limit. A carriage return that ends a chunk is
 * remembered, so that a line feed opening the next chunk is skipped.
 */
#include "vpn/line_splitter.h"

#include <algorithm>
#include <utility>

namespace vell {

bool LineSplitter::feed(QByteArrayView bytes) {
    if (_overflowed) return false;
    qsizetype at = 0;
    // An empty chunk leaves the pending carriage return in place.
    if (_afterCarriageReturn && !bytes.isEmpty()) {
        _afterCarriageReturn = false;
        if (bytes.front() == '\n') at = 1;
    }
    while (at < bytes.size()) {
        const auto rest = bytes.sliced(at);
        const auto end =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype length = end - rest.begin();
        // Line endings are not counted: with a limit of 10, 6 bytes held and 3 pending, a further
        // run of 2 bytes overflows (11 > 10).
        if (_held + _partial.size() + length > _limit) {
            _overflowed = true;
            _partial.clear();
            return false;
        }
        _partial += rest.first(length);
        at += length;
        if (at == bytes.size()) break;
        const char ending = bytes[at++];
        _endLine();
        if (ending == '\r') {
            if (at == bytes.size())
                _afterCarriageReturn = true;
            else if (bytes[at] == '\n')
                ++at;
        }
    }
    return true;
}

void LineSplitter::finish() {
    if (!_overflowed && !_partial.isEmpty()) _endLine();
}

std::optional<QByteArray> LineSplitter::take() {
    if (_lines.isEmpty()) return std::nullopt;
    QByteArray line = _lines.dequeue();
    _held -= line.size();
    return line;
}

void LineSplitter::_endLine() {
    _held += _partial.size();
    _lines.enqueue(std::exchange(_partial, QByteArray()));
}

} // namespace vell
