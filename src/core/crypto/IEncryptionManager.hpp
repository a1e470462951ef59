// Symmetric encryption of text into Base64 text and back; results are the caller's copies.
#pragma once

#include <string>
#include <string_view>

namespace core::crypto {

/// Failures throw CryptoError: no key or a refused key, an unknown cipher, a text that does not open.
class IEncryptionManager {
public:
    static constexpr std::string_view kQualifiedName = "core.crypto::IEncryptionManager";
    virtual ~IEncryptionManager() = default;

    /// The Base64 text of the sealed UTF-8 bytes of src; two calls with one text give different results.
    [[nodiscard]] virtual std::string encrypt(std::string_view src) const = 0;
    /// The text that encrypt() sealed into the Base64 text src.
    [[nodiscard]] virtual std::string decrypt(std::string_view src) const = 0;
    /// Replaces the key, given as Base64 text of at least 16 key bytes; a refused key leaves the old one.
    virtual void setKey(std::string_view key) = 0;
    /// The cipher's name.
    [[nodiscard]] virtual std::string type() const = 0;
    virtual void setType(std::string_view type) = 0;
};

}  // namespace core::crypto
