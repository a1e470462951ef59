/*
 * Seals text with AES-256-GCM and opens it again. encrypt() and decrypt() each derive the cipher
 * key afresh from the text in key_, run a context of their own and turn failed OpenSSL steps into
 * a CryptoError. Both compute their pointers from the same layout of nonce, body and tag, so it
 * must change in both together. Wiped guards clear the key, and in decrypt() the plain text, on
 * return and on a throw. setKey() has to succeed before either method can work.
 */
#include "core/crypto/EcryptionManager.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/crypto/Base64.hpp"
#include "core/crypto/CryptoError.hpp"

namespace core::crypto {

namespace {

using Bytes = std::vector<std::uint8_t>;
using CipherKey = std::array<std::uint8_t, SHA256_DIGEST_LENGTH>;

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

/// Wipes key material when it goes out of scope.
template <class Buffer>
class Wiped {
public:
    explicit Wiped(Buffer& buffer) : buffer_(buffer) {}
    ~Wiped() {
        // OPENSSL_cleanse is used because a plain memset on a dying buffer may be optimised away.
        if (!buffer_.empty()) OPENSSL_cleanse(buffer_.data(), buffer_.size());
    }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;

private:
    // A reference: the buffer must be declared before its guard, so that it outlives it.
    Buffer& buffer_;
};

/// The key bytes of a Base64 key text, checked.
Bytes keyBytes(std::string_view keyText) {
    auto bytes = Base64::decode(keyText);
    if (!bytes) throw CryptoError("EcryptionManager: the key is not Base64 text");
    Wiped wipe(*bytes);
    if (bytes->size() < EcryptionManager::kMinKeyBytes)
        throw CryptoError("EcryptionManager: the key must hold at least 16 bytes");
    // The move empties *bytes before the guard runs, so the caller gets the key intact; on the
    // throw above, the guard wipes it instead.
    return std::move(*bytes);
}

// The SHA-256 digest is 32 bytes, the key size AES-256 needs, whatever the length of the decoded
// key. The caller has to wipe the result.
CipherKey cipherKey(const EncryptedString& key) {
    std::string text = key.value();
    Wiped wipeText(text);
    if (text.empty()) throw CryptoError("EcryptionManager: no key is set");
    Bytes bytes = keyBytes(text);
    Wiped wipeBytes(bytes);
    CipherKey derived{};
    if (SHA256(bytes.data(), bytes.size(), derived.data()) == nullptr)
        throw CryptoError("EcryptionManager: cannot derive the key");
    return derived;
}

CipherContext newContext() {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptoError("EcryptionManager: cannot make a cipher context");
    return context;
}

void check(int rc, const char* what) {
    if (rc != 1) throw CryptoError(std::string("EcryptionManager: ") + what);
}

}  // namespace

std::string EcryptionManager::encrypt(std::string_view src) const {
    // OpenSSL takes lengths as int, so nonce, text and tag together must fit in one.
    if (src.size() > static_cast<std::size_t>(INT_MAX) - kNonceBytes - kTagBytes)
        throw CryptoError("EcryptionManager: the text is too long");
    CipherKey key = cipherKey(key_);
    Wiped wipeKey(key);

    // A 5-byte text makes 12 + 5 + 16 = 33 bytes, which is 44 Base64 characters.
    Bytes sealed(kNonceBytes + src.size() + kTagBytes);
    std::uint8_t* nonce = sealed.data();
    std::uint8_t* body = nonce + kNonceBytes;
    std::uint8_t* tag = body + src.size();
    // A nonce used twice with one key breaks GCM, so each call draws a new one.
    check(RAND_bytes(nonce, static_cast<int>(kNonceBytes)), "no random bytes for the nonce");

    const CipherContext context = newContext();
    // The cipher comes first without a key, since the nonce length is set on a context that knows
    // its cipher and before the nonce is given.
    check(EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr), "cannot start the cipher");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr),
          "cannot set the nonce length");
    check(EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce), "cannot set the key");
    int length = 0;
    if (!src.empty())
        check(EVP_EncryptUpdate(context.get(), body, &length, reinterpret_cast<const unsigned char*>(src.data()),
                                static_cast<int>(src.size())),
              "cannot encrypt");
    int tail = 0;
    // GCM adds no bytes here, but the tag can be read only after this call.
    check(EVP_EncryptFinal_ex(context.get(), body + length, &tail), "cannot encrypt");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag),
          "cannot read the tag");
    return Base64::encode(sealed);
}

std::string EcryptionManager::decrypt(std::string_view src) const {
    CipherKey key = cipherKey(key_);
    Wiped wipeKey(key);

    const auto sealed = Base64::decode(src);
    if (!sealed) throw CryptoError("EcryptionManager: the text is not Base64");
    // Also keeps bodySize below from wrapping under zero; exactly 28 bytes is a sealed empty text.
    if (sealed->size() < kNonceBytes + kTagBytes) throw CryptoError("EcryptionManager: the text is too short");
    const std::uint8_t* nonce = sealed->data();
    const std::uint8_t* body = nonce + kNonceBytes;
    const std::size_t bodySize = sealed->size() - kNonceBytes - kTagBytes;
    Bytes tag(body + bodySize, body + bodySize + kTagBytes);

    const CipherContext context = newContext();
    check(EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr), "cannot start the cipher");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr),
          "cannot set the nonce length");
    check(EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce), "cannot set the key");
    std::string plain(bodySize, '\0');
    // Bytes are decrypted before the tag is checked; if the check fails, the guard wipes them.
    Wiped wipePlain(plain);
    int length = 0;
    if (bodySize > 0)
        check(EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, body,
                                static_cast<int>(bodySize)),
              "cannot decrypt");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()),
          "cannot set the tag");
    int tail = 0;
    // The tag is compared here, so no plain text may be returned before this succeeds.
    if (EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &tail) != 1)
        throw CryptoError(
            "EcryptionManager: the text does not open with this key (wrong key, or the text was changed)");
    return {plain.data(), plain.size()};  // a copy: `plain` itself is wiped on the way out
}

void EcryptionManager::setKey(std::string_view key) {
    // Decoded only to check it: a refusal throws before key_ is touched, and key_ keeps the Base64
    // text, not these bytes.
    Bytes checked = keyBytes(key);
    Wiped wipe(checked);
    key_.setValue(key);
}

void EcryptionManager::setType(std::string_view type) {
    if (type != kCipherType)
        throw CryptoError("EcryptionManager: unknown cipher \"" + std::string(type) +
                          "\"; only aes-256-gcm is offered");
    type_ = std::string(type);
}

}  // namespace core::crypto
