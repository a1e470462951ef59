// The text cipher: AES-256-GCM over OpenSSL, output Base64 of nonce | ciphertext | tag; hands out copies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/crypto/EncryptedString.hpp"
#include "core/crypto/IEncryptionManager.hpp"

namespace core::crypto {

/// The cipher key is SHA-256 of the key bytes. Each call makes a new cipher context with the key and type
/// current at that moment; the manager keeps no cipher state between calls and never logs the key.
class EcryptionManager final : public IEncryptionManager {
public:
    static constexpr std::string_view kCipherType = "aes-256-gcm";
    static constexpr std::size_t kMinKeyBytes = 16;
    static constexpr std::size_t kNonceBytes = 12;
    static constexpr std::size_t kTagBytes = 16;

    EcryptionManager() = default;

    [[nodiscard]] std::string encrypt(std::string_view src) const override;
    [[nodiscard]] std::string decrypt(std::string_view src) const override;
    /// Throws CryptoError for a text that is not Base64 or holds fewer than kMinKeyBytes bytes.
    void setKey(std::string_view key) override;
    [[nodiscard]] std::string type() const override { return type_; }
    /// Only kCipherType is known; any other name throws CryptoError.
    void setType(std::string_view type) override;

private:
    std::string type_{kCipherType};
    EncryptedString key_;
};

}  // namespace core::crypto
