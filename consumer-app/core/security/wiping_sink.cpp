/*
 * Collects stream output in a QByteArray whose size is the capacity, while _used is the length
 * written so far. Growing copies into a fresh block and wipes the old one, and take() hands out
 * just the written bytes.
 */
#include "security/wiping_sink.h"

#include "security/wipe.h"

#include <algorithm>
#include <utility>

namespace vell {

namespace {

constexpr qsizetype kFirstBlock = 256;

} // namespace

WipingSink::~WipingSink() {
    wipe(_bytes);
}

QByteArray WipingSink::take() {
    // Shrinking keeps the block where it is.
    _bytes.resize(_used);
    _used = 0;
    return std::exchange(_bytes, QByteArray());
}

std::streamsize WipingSink::xsputn(const char* data, std::streamsize count) {
    const auto size = static_cast<qsizetype>(count);
    _reserve(_used + size);
    std::copy(data, data + size, _bytes.data() + _used);
    _used += size;
    return count;
}

WipingSink::int_type WipingSink::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
}

void WipingSink::_reserve(qsizetype size) {
    if (size <= _bytes.size()) return;
    // The new block is the largest of the need, twice the old size and 256 bytes: for example, 300
    // bytes into an empty sink make a 300-byte block, and 10 more make it 600.
    QByteArray larger(std::max({size, 2 * _bytes.size(), kFirstBlock}), Qt::Uninitialized);
    std::copy(_bytes.cbegin(), _bytes.cbegin() + _used, larger.begin());
    wipe(_bytes);
    _bytes = std::move(larger);
}

} // namespace vell
