#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QQueue>

#include <optional>

namespace vell {

// Splits a byte stream into lines ended by a line feed, a carriage return and line feed, or a
// lone carriage return. A carriage return that ends one chunk and a line feed that starts the
// next end a single line. Holds at most `limit` bytes of lines not yet taken.
class LineSplitter {
public:
    explicit LineSplitter(qsizetype limit) : _limit(limit) {}

    // False, now and for every later call, once the held bytes would pass the limit; the
    // splitter then drops what it holds of the unfinished line.
    bool feed(QByteArrayView bytes);
    // End of input: an unfinished last line becomes a line.
    void finish();
    std::optional<QByteArray> take();

private:
    void _endLine();

    qsizetype _limit;
    qsizetype _held = 0;
    QByteArray _partial;
    QQueue<QByteArray> _lines;
    bool _afterCarriageReturn = false;
    bool _overflowed = false;
};

} // namespace vell
