/*
 * Keeps a text as two buffers of equal length, a random mask and the text XORed with it, and
 * rebuilds the text on each read. Assignment, setValue() and the destructor run wipe() on the old
 * buffers. The copy that value() returns is plain text, and clearing it is up to the caller.
 */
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
    // Without this test, wipe() would clear the very buffers about to be copied.
    if (this != &other) {
        wipe();
        mask_ = other.mask_;
        masked_ = other.masked_;
    }
    return *this;
}

EncryptedString& EncryptedString::operator=(EncryptedString&& other) noexcept {
    if (this != &other) {
        wipe();
        mask_ = std::move(other.mask_);
        masked_ = std::move(other.masked_);
    }
    return *this;
}

std::string EncryptedString::value() const {
    std::string text(masked_.size(), '\0');
    // 0x41 under mask 0x5C is kept as 0x1D, and 0x1D ^ 0x5C gives 0x41 back.
    for (std::size_t i = 0; i < masked_.size(); ++i) text[i] = static_cast<char>(masked_[i] ^ mask_[i]);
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
    // Both new buffers are complete by now, so a throw above leaves the old value in place.
    wipe();
    mask_ = std::move(mask);
    masked_ = std::move(masked);
}

void EncryptedString::wipe() {
    // clear() only resets the size, so the bytes are overwritten first.
    if (!mask_.empty()) OPENSSL_cleanse(mask_.data(), mask_.size());
    if (!masked_.empty()) OPENSSL_cleanse(masked_.data(), masked_.size());
    mask_.clear();
    masked_.clear();
}

}  // namespace core::crypto
