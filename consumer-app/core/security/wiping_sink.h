#pragma once

#include <QByteArray>

#include <streambuf>

namespace vell {

// A stream buffer for a text that may hold a secret: to grow, it moves into a larger block and
// wipes the one it leaves, and it wipes what it still holds when it goes.
class WipingSink final : public std::streambuf {
public:
    WipingSink() = default;
    WipingSink(const WipingSink&) = delete;
    WipingSink& operator=(const WipingSink&) = delete;
    ~WipingSink() override;

    // The text written so far, in one block; the sink is empty afterwards.
    QByteArray take();

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int_type overflow(int_type c) override;

private:
    void _reserve(qsizetype size);

    QByteArray _bytes;
    qsizetype _used = 0;
};

} // namespace vell
