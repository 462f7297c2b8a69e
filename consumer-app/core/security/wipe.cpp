/*
 * Zeroes secret storage in place with sodium_memzero: byte arrays, UTF-16 texts, and every string
 * inside a JSON value at any depth.
 */
#include "security/wipe.h"

#include <sodium.h>

namespace vell {

void wipe(QByteArray& bytes) {
    sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

void wipe(QString& text) {
    // size() counts QChars, so the bytes cleared are twice that.
    sodium_memzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
}

void wipeTexts(Json& value) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        sodium_memzero(text.data(), text.size());
        return;
    }
    if (value.is_structured())
        for (Json& element : value)
            wipeTexts(element);
}

} // namespace vell
