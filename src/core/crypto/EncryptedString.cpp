#include "core/crypto/EncryptedString.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <limits>
#include <utility>

#include "core/crypto/CryptoError.hpp"

namespace core::crypto {

EncryptedString::EncryptedString(std::string_view initialValue) {
    setValue(initialValue);
}

EncryptedString::~EncryptedString() {
    wipe();
}

EncryptedString& EncryptedString::operator=(const EncryptedString& other) {
    if (this != &other) {
        wipe();
        _mask = other._mask;
        _masked = other._masked;
    }
    return *this;
}

EncryptedString& EncryptedString::operator=(EncryptedString&& other) noexcept {
    if (this != &other) {
        wipe();
        _mask = std::move(other._mask);
        _masked = std::move(other._masked);
    }
    return *this;
}

std::string EncryptedString::value() const {
    std::string text(_masked.size(), '\0');
    for (std::size_t i = 0; i < _masked.size(); ++i) text[i] = static_cast<char>(_masked[i] ^ _mask[i]);
    return text;
}

void EncryptedString::setValue(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw CryptoError("EncryptedString: text too long");
    std::vector<std::uint8_t> mask(text.size());
    if (!mask.empty() && RAND_bytes(mask.data(), static_cast<int>(mask.size())) != 1)
        throw CryptoError("EncryptedString: no random bytes for the mask");
    std::vector<std::uint8_t> masked(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) masked[i] = static_cast<std::uint8_t>(text[i]) ^ mask[i];
    wipe();
    _mask = std::move(mask);
    _masked = std::move(masked);
}

void EncryptedString::wipe() {
    if (!_mask.empty()) OPENSSL_cleanse(_mask.data(), _mask.size());
    if (!_masked.empty()) OPENSSL_cleanse(_masked.data(), _masked.size());
    _mask.clear();
    _masked.clear();
}

}  // namespace core::crypto
