#include "services/platformservice/bridge/EcmaEscape.hpp"

#include "core/common/util/Utf16.hpp"

namespace services::platformservice::bridge {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char16_t kReplacement = 0xFFFD;

bool staysAsIs(char16_t unit) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')) return true;
    switch (unit) {
        case u'@':
        case u'*':
        case u'_':
        case u'+':
        case u'-':
        case u'.':
        case u'/':
            return true;
        default:
            return false;
    }
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

/// The value of `count` hex digits at `at`, or -1.
int hexRun(std::u16string_view units, std::size_t at, std::size_t count) {
    if (at + count > units.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hexValue(units[at + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

namespace {

/// Writes the escaped form of one unit at `out`; returns the end. Room for 6 chars is needed.
char* escapeUnit(char16_t unit, char* out) {
    if (staysAsIs(unit)) {
        *out++ = static_cast<char>(unit);
    } else if (unit < 0x100) {
        *out++ = '%';
        *out++ = kHex[unit >> 4];
        *out++ = kHex[unit & 0xF];
    } else {
        *out++ = '%';
        *out++ = 'u';
        *out++ = kHex[(unit >> 12) & 0xF];
        *out++ = kHex[(unit >> 8) & 0xF];
        *out++ = kHex[(unit >> 4) & 0xF];
        *out++ = kHex[unit & 0xF];
    }
    return out;
}

}  // namespace

std::string EcmaEscape::escape(std::string_view text) {
    // ASCII bytes are one unit each; runs of other bytes go through the UTF-16 conversion (no UTF-8 sequence
    // holds an ASCII byte, so the runs decode as the whole text would). A unit takes at most 6 chars and at least
    // one byte of UTF-8.
    std::string out(text.size() * 6, '\0');
    char* end = out.data();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            end = escapeUnit(byte, end);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80) ++j;
        for (const char16_t unit : core::common::util::Utf16::fromUtf8(text.substr(i, j - i)))
            end = escapeUnit(unit, end);
        i = j;
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

std::string EcmaEscape::escape(std::u16string_view units) {
    std::string out(units.size() * 6, '\0');
    char* end = out.data();
    for (const char16_t unit : units) end = escapeUnit(unit, end);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

std::string EcmaEscape::unescape(std::string_view text) {
    const std::u16string units = core::common::util::Utf16::fromUtf8(text);
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit != u'%') {
            out += unit;
            continue;
        }
        if (i + 1 < units.size() && units[i + 1] == u'u') {
            const int value = hexRun(units, i + 2, 4);
            if (value >= 0) {
                out += static_cast<char16_t>(value);
                i += 5;
                continue;
            }
        } else {
            const int value = hexRun(units, i + 1, 2);
            if (value >= 0) {
                out += static_cast<char16_t>(value);
                i += 2;
                continue;
            }
        }
        out += kReplacement;
    }
    // Lone surrogates become U+FFFD here.
    return core::common::util::Utf16::toUtf8(out);
}

}  // namespace services::platformservice::bridge
