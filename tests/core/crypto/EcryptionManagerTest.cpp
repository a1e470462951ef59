// The text cipher: round trips, fresh nonces, and the refusals of wrong keys, changed, cut or malformed texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/crypto/Base64.hpp"
#include "core/crypto/CryptoError.hpp"
#include "core/crypto/EcryptionManager.hpp"
#include "core/crypto/EncryptedString.hpp"

namespace {

using core::crypto::Base64;
using core::crypto::CryptoError;
using core::crypto::EcryptionManager;
using core::crypto::EncryptedString;
using ::testing::HasSubstr;
using ::testing::Not;

// Makes a repeatable key in Base64, the form setKey takes. Byte i is seed + 7 * i modulo 256, so
// with one seed a shorter key is the beginning of a longer one.
std::string keyOf(std::size_t bytes, std::uint8_t seed) {
    Base64::Bytes key(bytes);
    for (std::size_t i = 0; i < bytes; ++i) key[i] = static_cast<std::uint8_t>(seed + i * 7);
    return Base64::encode(key);
}

// Turns the outcome into text, so one matcher covers both a wrong message and a missing error. An
// exception of another type passes through and fails the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CryptoError& error) {
        return error.what();
    }
    return "<no error>";
}

class CipherTest : public ::testing::Test {
protected:
    // Both members are already initialised when this body runs, so the key can be set here
    // although it is declared further down.
    CipherTest() { cipher.setKey(key); }
    const std::string key = keyOf(32, 1);
    EcryptionManager cipher;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The text is a std::string because one case holds a zero byte.
struct TextCase {
    const char* name;
    std::string text;
};

class RoundTripTest : public CipherTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RoundTripTest, DecryptGivesBackTheTextAndTheSealIsNonceTextTag) {
    const std::string& text = GetParam().text;
    const std::string sealed = cipher.encrypt(text);
    const auto bytes = Base64::decode(sealed);
    // This must be an ASSERT, since the next check dereferences the result.
    ASSERT_TRUE(bytes);
    // The seal adds no padding: nonce and tag take 28 bytes together, so an empty text seals to 28
    // bytes and a 4-byte text to 32.
    EXPECT_EQ(bytes->size(), EcryptionManager::kNonceBytes + text.size() + EcryptionManager::kTagBytes);
    EXPECT_EQ(cipher.decrypt(sealed), text);
}

// The short texts lie around the 16-byte AES block, where padding or a partial block would show up
// in the size. The one with a zero inside needs its explicit length, as a C string would end after
// "a".
INSTANTIATE_TEST_SUITE_P(Texts, RoundTripTest,
                         ::testing::Values(TextCase{"Empty", ""}, TextCase{"Fifteen", "fifteen bytes.."},
                                           TextCase{"Sixteen", "sixteen bytes..."},
                                           TextCase{"SeventeenUnicode", "h\xC3\xA9llo w\xC3\xB6rld 17"},
                                           TextCase{"ZeroInside", std::string("a\0b", 3)},
                                           TextCase{"Long", std::string(5000, 'x')}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CipherTest, SameTextTwiceSealsDifferently) {
    const std::string a = cipher.encrypt("same");
    const std::string b = cipher.encrypt("same");
    // Each call draws a new nonce, and because it travels inside the sealed text both versions
    // still open.
    EXPECT_NE(a, b);
    EXPECT_EQ(cipher.decrypt(a), "same");
    EXPECT_EQ(cipher.decrypt(b), "same");
}

TEST_F(CipherTest, OtherKeyCannotOpen) {
    const std::string sealed = cipher.encrypt("secret");
    EcryptionManager other;
    other.setKey(keyOf(32, 2));
    // The tag check fails under a different key, so the caller gets an error and not garbled text.
    EXPECT_THAT(errorOf([&] { (void)other.decrypt(sealed); }), HasSubstr("does not open"));
}

TEST_F(CipherTest, AnyChangedByteIsRefused) {
    const auto sealed = *Base64::decode(cipher.encrypt("level 12: 4096 points"));
    // Nonce, body and tag: every region is covered by the tag.
    for (std::size_t at : {std::size_t{0}, std::size_t{11}, std::size_t{12}, sealed.size() / 2, sealed.size() - 1}) {
        // A new copy for each round keeps the change to a single byte. Offsets 0 and 11 are the
        // ends of the nonce, 12 is the first byte of the body and the last offset lies in the tag.
        auto changed = sealed;
        changed[at] ^= 0x01;
        EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(Base64::encode(changed)); }), HasSubstr("does not open"))
            << "byte " << at;
    }
}

TEST_F(CipherTest, CutOrMalformedTextIsRefused) {
    const std::string sealed = cipher.encrypt("text");
    auto bytes = *Base64::decode(sealed);
    // Shortens the decoded bytes and encodes them again, so the result is valid Base64 and the
    // refusal must come from the cipher.
    const auto cut = [&](std::size_t size) {
        return Base64::encode(Base64::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
    };
    // 31 of the 32 bytes still have room for nonce and tag, so this fails at the tag check. With
    // 27 bytes they no longer fit, which is reported as a length error.
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(cut(bytes.size() - 1)); }), HasSubstr("does not open"));
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(cut(27)); }), HasSubstr("too short"));
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(""); }), HasSubstr("too short"));
    // Here the Base64 text itself is cut, from 44 characters to 43. The two cases after it keep
    // the length and break only the alphabet.
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(sealed.substr(0, sealed.size() - 1)); }), HasSubstr("not Base64"));
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(" " + sealed.substr(1)); }), HasSubstr("not Base64"));
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt("!!!!" + sealed.substr(4)); }), HasSubstr("not Base64"));
}

struct KeyCase {
    const char* name;
    std::string key;
    const char* error;
};

class KeyRefusalTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRefusalTest, RefusedKeyLeavesTheOldOneAndIsNotInTheMessage) {
    EcryptionManager cipher;
    cipher.setKey(keyOf(32, 9));
    // Sealed before the refused call and opened after it, which shows that the old key is still in
    // use.
    const std::string sealed = cipher.encrypt("kept");
    const std::string message = errorOf([&] { cipher.setKey(GetParam().key); });
    EXPECT_THAT(message, HasSubstr(GetParam().error));
    // Every text contains the empty string, so the check below could not hold for an empty key.
    if (!GetParam().key.empty()) {
        EXPECT_THAT(message, Not(HasSubstr(GetParam().key)));
    }
    EXPECT_EQ(cipher.decrypt(sealed), "kept");
}

// The minimum counts decoded bytes, not characters: 15 bytes encode to 20 characters and are still
// refused.
INSTANTIATE_TEST_SUITE_P(Keys, KeyRefusalTest,
                         ::testing::Values(KeyCase{"Empty", "", "at least 16 bytes"},
                                           KeyCase{"FifteenBytes", keyOf(15, 3), "at least 16 bytes"},
                                           KeyCase{"NotBase64", "not a key at all!", "not Base64"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CipherWithoutKeyTest, RefusesToWork) {
    EcryptionManager cipher;
    EXPECT_THAT(errorOf([&] { (void)cipher.encrypt("x"); }), HasSubstr("no key"));
    // "AAAA" is valid Base64 but decodes to only three bytes, so this also shows that the missing
    // key is reported ahead of the short length.
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt("AAAA"); }), HasSubstr("no key"));
}

TEST(CipherKeyTest, SixteenByteKeyWorksAndEveryKeyByteCounts) {
    EcryptionManager a;
    a.setKey(keyOf(16, 5));
    EXPECT_EQ(a.decrypt(a.encrypt("ok")), "ok");
    // Two keys that share their first 32 bytes are different keys.
    EcryptionManager b;
    b.setKey(keyOf(32, 5));
    EcryptionManager c;
    // This key repeats the 32 bytes of the one above and adds a last byte, 5 + 32 * 7 = 229. Had
    // the key been cut to 32 bytes, the text would open.
    c.setKey(keyOf(33, 5));
    EXPECT_THAT(errorOf([&] { (void)c.decrypt(b.encrypt("x")); }), HasSubstr("does not open"));
}

TEST(CipherTypeTest, OnlyGcmIsOffered) {
    EcryptionManager cipher;
    EXPECT_EQ(cipher.type(), "aes-256-gcm");
    cipher.setType("aes-256-gcm");
    EXPECT_THAT(errorOf([&] { cipher.setType("aes-256-ecb"); }), HasSubstr("unknown cipher"));
    // A refused type leaves the current one in place.
    EXPECT_EQ(cipher.type(), "aes-256-gcm");
}

TEST(EncryptedStringTest, ReadsBackExactlyWhatWasWritten) {
    const std::string secret = "c2YurgC1QDnlgPK4TEc9RYqbefX=";
    EncryptedString held(secret);
    EXPECT_EQ(held.value(), secret);
    held.setValue("");
    EXPECT_EQ(held.value(), "");
    held.setValue(std::string("a\0b", 3));
    EXPECT_EQ(held.value(), std::string("a\0b", 3));
    EncryptedString copy = held;
    EXPECT_EQ(copy.value(), held.value());
}

TEST(Base64Test, EncodesAndDecodesStrictly) {
    EXPECT_EQ(Base64::encode({'f', 'o', 'o', 'b'}), "Zm9vYg==");
    EXPECT_EQ(Base64::decode("Zm9vYg=="), (Base64::Bytes{'f', 'o', 'o', 'b'}));
    EXPECT_EQ(Base64::decode("Zm9vYmE="), (Base64::Bytes{'f', 'o', 'o', 'b', 'a'}));
    EXPECT_EQ(Base64::decode(""), Base64::Bytes{});
    // In turn: a length of seven, a line break, a pad inside a group, three pads, and a letter
    // after a pad.
    for (const char* bad : {"Zm9vYg=", "Zm9v\nYg==", "Zm=vYg==", "Zm9vY===", "Zm9vYg=A"})
        EXPECT_FALSE(Base64::decode(bad)) << bad;
}

TEST(Base64Test, EveryLengthRoundTrips) {
    Base64::Bytes bytes;
    // Lengths 0 to 39 meet all three remainders modulo 3, and so endings with no pad, one and two.
    // The array grows after the check, so n is its size.
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Base64::decode(Base64::encode(bytes)), bytes) << n << " bytes";
        bytes.push_back(static_cast<std::uint8_t>(0xFF - n * 37));
    }
}

TEST(Base64Test, RefusesEveryOtherSpelling) {
    // With two pads the last letter carries four unused bits, with one pad two, and they must be
    // zero. In "Zg==" the g stands for 32, binary 100000; h is 33 and sets one of those bits,
    // though a lenient decoder would still read "f".
    struct Case {
        const char* why;
        std::string text;
    };
    const Case cases[] = {
        // "Zg==" and "Zm8=" are the only spellings of "f" and "fo".
        {"spare bits set under two pads", "Zh=="},
        {"spare bits set under two pads", "Zv=="},
        {"spare bits set under one pad", "Zm9="},
        {"spare bits set under one pad", "Zm9vYmF="},
        {"three pads", "Z==="},
        {"four pads", "Zm9v===="},
        {"length not a multiple of four", "Zg="},
        {"length not a multiple of four", "Zm9vY"},
        {"URL-safe alphabet", "Zm9v-_=="},
        {"blank", "Zm9 Yg=="},
        {"byte above ASCII", "Zm9v\x80Yg="},
        {"NUL", std::string("Zm9v\0Yg=", 8)},
        {"data after padding", "Zg==Zg=="},
        {"data after padding", "Zm9vYg==AAAA"},
        {"pad inside a group", "Z=g="},
    };
    for (const Case& c : cases) EXPECT_FALSE(Base64::decode(c.text)) << c.why << ": " << c.text;
    EXPECT_EQ(Base64::decode("Zg=="), (Base64::Bytes{'f'}));
    EXPECT_EQ(Base64::decode("Zm8="), (Base64::Bytes{'f', 'o'}));
}

TEST_F(CipherTest, OneSealedTextHasOneSpelling) {
    const std::string sealed = cipher.encrypt("text");  // 32 bytes sealed: one "=" and two spare bits
    ASSERT_EQ(sealed.back(), '=');
    ASSERT_NE(sealed[sealed.size() - 2], '=');
    std::string other = sealed;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t value = alphabet.find(sealed[sealed.size() - 2]);
    // The lowest bit of this letter is spare and zero in the proper spelling, so setting it always
    // gives another letter, such as J (9) for I (8), while the bytes it stands for stay the same.
    other[other.size() - 2] = alphabet[value | 1];
    EXPECT_THAT(errorOf([&] { (void)cipher.decrypt(other); }), HasSubstr("not Base64"));
    EXPECT_EQ(cipher.decrypt(sealed), "text");
}

}  // namespace
