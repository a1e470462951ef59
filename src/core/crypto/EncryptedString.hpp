// One text kept in memory under a random mask, so that the plain text never stands in a field; reads are copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core::crypto {

/// Every write draws a new mask; the buffers are wiped when replaced or destroyed.
class EncryptedString {
public:
    explicit EncryptedString(std::string_view initialValue = "");
    ~EncryptedString();
    EncryptedString(const EncryptedString& other) = default;
    EncryptedString& operator=(const EncryptedString& other);
    EncryptedString(EncryptedString&& other) noexcept = default;
    EncryptedString& operator=(EncryptedString&& other) noexcept;

    /// Exactly the text last written.
    [[nodiscard]] std::string value() const;
    void setValue(std::string_view text);

private:
    void wipe();

    std::vector<std::uint8_t> mask_;
    std::vector<std::uint8_t> masked_;
};

}  // namespace core::crypto
