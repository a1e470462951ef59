// The error the text cipher throws: a refused key or type, or a text that does not open.
#pragma once

#include <stdexcept>

namespace core::crypto {

/// Its message never holds key material.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace core::crypto
