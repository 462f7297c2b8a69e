#include "wiped_json.h"

#include <iterator>

namespace vell {
namespace {

// One input byte as the JSON lexer keeps it beside its token buffer, for its error texts. The
// byte overwrites itself when dropped, so the lexer's vector of them frees nothing readable;
// and as those error texts are plain strings nobody wipes, it shows in them as '?'.
class lexerByte {
public:
    lexerByte() = default;
    explicit lexerByte(char c) : _c(c) {}
    lexerByte(const lexerByte&) = default;
    lexerByte& operator=(const lexerByte&) = default;
    ~lexerByte() { *static_cast<volatile char*>(&_c) = 0; }

    char value() const { return _c; }
    explicit operator char() const { return '?'; }
    explicit operator unsigned char() const { return '?'; }
    bool operator==(const lexerByte& other) const { return _c == other._c; }

private:
    char _c = 0;
};

// The request's bytes, handed to the lexer as lexerBytes.
class lexerInput {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = lexerByte;
    using difference_type = std::ptrdiff_t;
    using pointer = const lexerByte*;
    using reference = lexerByte;

    explicit lexerInput(const char* at) : _at(at) {}
    lexerByte operator*() const { return lexerByte(*_at); }
    lexerInput& operator++() {
        ++_at;
        return *this;
    }
    bool operator==(const lexerInput& other) const { return _at == other._at; }

private:
    const char* _at;
};

} // namespace
} // namespace vell

// What the lexer asks of its character type.
template <> struct std::char_traits<vell::lexerByte> {
    using char_type = vell::lexerByte;
    using int_type = int;
    static constexpr int_type eof() noexcept { return -1; }
    static int_type to_int_type(const char_type& c) noexcept {
        return static_cast<unsigned char>(c.value());
    }
    static char_type to_char_type(int_type i) noexcept { return char_type(static_cast<char>(i)); }
};

namespace vell {

wipedJson parseWiped(std::string_view text) {
    return wipedJson::parse(lexerInput(text.data()), lexerInput(text.data() + text.size()), nullptr,
                            false);
}

} // namespace vell
