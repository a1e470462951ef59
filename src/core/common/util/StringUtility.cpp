/*
 * Cuts, searches, formats and capitalises UTF-8 text without keeping state between calls. Where
 * positions or lengths matter, the text is turned into UTF-16 units, worked on by index and turned
 * back, so a character beyond U+FFFF counts as two. Scores, times and comma grouping start from
 * numberToText and edit its digits, while the file-name functions and upperCase walk the UTF-8
 * bytes. shrinkString builds on trim, and getAssetNameFromUrl on replace.
 */
#include "core/common/util/StringUtility.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common/util/NumberConversion.hpp"
#include "core/common/util/NumberText.hpp"
#include "core/common/util/Utf16.hpp"
#include "platform/runtime/Utf8.hpp"

namespace core::common::util {

namespace {

/// The capital of a code point of the scripts the game's texts use (Latin with its first two supplements,
/// Greek, Cyrillic); others are returned as they are.
char32_t capitalOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xB5) return c;
    // The micro sign's capital is the Greek capital mu, far outside this block.
    if (c == 0xB5) return 0x39C;
    // 0xF7 is the division sign, which sits among the small letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        // In these two runs the capitals have odd codes, so 0x13A goes to 0x139; in the rest of
        // the block they are even, so 0x101 goes to 0x100.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x138 || c == 0x149) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Final sigma shares its capital with the ordinary sigma; subtracting 0x20 would give the
    // unassigned 0x3A2.
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return (c % 2 == 1) ? c - 1 : c;
    // The pairing flips here: capitals are odd, so 0x4C2 goes to 0x4C1. The small letter 0x4CF has
    // its capital at the head of the run, 0x4C0, and is handled apart.
    if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

// The lead byte carries the high bits and the length, and following bytes carry six bits apiece:
// 0x178 becomes C5 B8.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}


using Units = std::u16string;

std::vector<Units> split(const Units& text, char16_t separator) {
    // Starting with one part makes the result one longer than the number of separators, so "a@"
    // gives "a" and "", and an empty text gives one empty part. isValidEmailAddress relies on
    // those empty parts to reject missing pieces.
    std::vector<Units> parts(1);
    for (const char16_t unit : text) {
        if (unit == separator) {
            parts.emplace_back();
        } else {
            parts.back().push_back(unit);
        }
    }
    return parts;
}

bool anyEmpty(const std::vector<Units>& parts) {
    for (const auto& part : parts) {
        if (part.empty()) return true;
    }
    return false;
}

/// A unit of an asset name: ASCII letter, digit, "_", "-" or white space (blank, tab, line feed, vertical tab,
/// form feed, carriage return).
bool isNameUnit(char c) {
    // Bytes of non-ASCII characters match none of these ranges, so an accented letter ends a name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ' || (c >= '\t' && c <= '\r');
}

std::string twoDigits(double value) {
    std::string text = numberToText(value);
    if (Utf16::length(text) < 2) text.insert(0, "0");
    return text;
}

}  // namespace

std::string StringUtility::shrinkString(const std::optional<std::string>& source, std::int32_t maxLength) {
    if (!source) return "";
    const Units units = Utf16::fromUtf8(*source);
    // A negative limit counts as 0; the cast alone would turn it into a huge length and nothing
    // would be cut.
    const std::size_t limit = maxLength < 0 ? 0 : static_cast<std::size_t>(maxLength);
    if (units.size() <= limit) return *source;
    std::string cut = trim(Utf16::toUtf8(units.substr(0, limit)), " ");
    const std::size_t cutLength = Utf16::length(cut);
    // A blank here means the cut fell at a word's end. "hello world" cut to 5 gives "hello", but
    // cut to 7 it gives "hello w...": the dots come on top of maxLength.
    if (units[cutLength] == u' ') return cut;
    return cut + "...";
}

std::string StringUtility::replace(std::string_view str, std::string_view oldSubStr, std::string_view newSubStr) {
    const Units text = Utf16::fromUtf8(str);
    const Units from = Utf16::fromUtf8(oldSubStr);
    const Units to = Utf16::fromUtf8(newSubStr);
    Units out;
    // An empty pattern is found at every position without moving forward, so the loop below would
    // never end. Here "abc" with "-" gives "a-b-c".
    if (from.empty()) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i > 0) out += to;
            out.push_back(text[i]);
        }
        return Utf16::toUtf8(out);
    }
    std::size_t at = 0;
    for (std::size_t found = text.find(from); found != Units::npos; found = text.find(from, at)) {
        out.append(text, at, found - at);
        out += to;
        // The search resumes behind the match in the source text, so inserted text is not searched
        // again and replacing "a" with "aa" ends.
        at = found + from.size();
    }
    out.append(text, at, Units::npos);
    return Utf16::toUtf8(out);
}

std::string StringUtility::trim(std::string_view str, std::string_view character) {
    return trimBack(trimFront(str, character), character);
}

std::string StringUtility::trimFront(std::string_view str, std::string_view character) {
    const Units c = Utf16::fromUtf8(character);
    // Must come before the loop, which reads c[0].
    if (c.empty()) return std::string(str);
    const Units text = Utf16::fromUtf8(str);
    std::size_t start = 0;
    while (start < text.size() && text[start] == c[0]) ++start;
    return Utf16::toUtf8(std::u16string_view(text).substr(start));
}

std::string StringUtility::trimBack(std::string_view str, std::string_view character) {
    const Units c = Utf16::fromUtf8(character);
    if (c.empty()) return std::string(str);
    const Units text = Utf16::fromUtf8(str);
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == c[0]) --end;
    return Utf16::toUtf8(std::u16string_view(text).substr(0, end));
}

std::string StringUtility::stringToCharacter(std::string_view str) {
    const Units text = Utf16::fromUtf8(str);
    if (text.size() == 1) return std::string(str);
    return Utf16::toUtf8(std::u16string_view(text).substr(0, text.empty() ? 0 : 1));
}

std::string StringUtility::replaceMacros(std::string_view str, const Macros& macros, std::string_view replaceSymbol) {
    Units text = Utf16::fromUtf8(str);
    const Units marker = Utf16::fromUtf8(replaceSymbol);
    std::vector<Units> names;
    bool open = false;
    std::size_t openAt = 0;
    while (!text.empty()) {
        // Searching from the start is enough because earlier markers are already erased. In "Hi
        // %name%!" the first marker is at 3; once it is gone the second is at 7, and units 3 to 6
        // are the name.
        const std::size_t at = text.find(marker);
        if (at == Units::npos) break;
        text.erase(at, 1);  // the marker's first unit
        if (!open) {
            openAt = at;
        } else {
            names.push_back(text.substr(openAt, at - openAt));
        }
        // Markers pair up as opening and closing; an unpaired last one is dropped without yielding
        // a name.
        open = !open;
    }
    for (const auto& name : names) {
        const auto value = macros.find(Utf16::toUtf8(name));
        // A name without a value stays in the text as a bare word, its markers already gone.
        if (value == macros.end() || value->second.empty()) continue;
        const std::size_t at = text.find(name);
        if (at != Units::npos) text.replace(at, name.size(), Utf16::fromUtf8(value->second));
    }
    return Utf16::toUtf8(text);
}

bool StringUtility::isValidEmailAddress(std::string_view inputEmail) {
    const Units text = Utf16::fromUtf8(inputEmail);
    const std::size_t blank = text.find(u' ');
    if (blank != Units::npos && blank > 0) return false;
    const auto parts = split(text, u'@');
    // Exactly one "@" with text on both sides.
    if (parts.size() != 2 || anyEmpty(parts)) return false;
    const auto domain = split(parts[1], u'.');
    if (domain.size() < 2 || anyEmpty(domain)) return false;
    return domain.back().size() == 2 || domain.back().size() == 3;
}

std::string StringUtility::addCommas(double val) {
    const std::string text = numberToText(val);
    const std::size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    const std::string rest = dot == std::string::npos ? "" : text.substr(dot);
    // start stops at a minus sign, which keeps the sign out of the grouping. Commas go in from the
    // right, so the positions still to be handled do not shift: for 1234567, end goes from 7 to 4
    // to 1.
    std::size_t end = whole.size();
    std::size_t start = end;
    while (start > 0 && whole[start - 1] >= '0' && whole[start - 1] <= '9') --start;
    // At least four digits must remain, otherwise "123" would get a leading comma.
    while (end - start >= 4) {
        end -= 3;
        whole.insert(end, ",");
    }
    return whole + rest;
}

std::string StringUtility::secondsToTime(double seconds) {
    // 3725 seconds give 1 hour and a rest of 125, hence 2 minutes and 5 seconds: "01:02:05".
    const std::int32_t hours = NumberConversion::toInt32(std::floor(seconds / 3600));
    const double rest = std::fmod(seconds, 3600);
    const double minutes = std::floor(rest / 60);
    const double secs = std::floor(std::fmod(rest, 60));
    const std::string tail = twoDigits(minutes) + ":" + twoDigits(secs);
    return hours > 0 ? twoDigits(hours) + ":" + tail : tail;
}

std::string StringUtility::formatScore(double iScore, std::int32_t iPrecision) {
    // Floors rather than rounds, so 12.345 becomes 12.34.
    const double floored = std::floor(iScore * 100) / 100;
    std::string text = numberToText(floored);
    if (text.find('.') != std::string::npos) return text;
    // A minus sign stays in front of the grouping (a choice: the game formats no negative score).
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    // The sign test comes first because the default -1 would turn into a huge size in the cast.
    // 1234 with precision 6 becomes "001234" and then "001,234".
    if (iPrecision >= 0 && static_cast<std::size_t>(iPrecision) > text.size()) {
        text.insert(0, static_cast<std::size_t>(iPrecision) - text.size(), '0');
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t fromRight = text.size() - i;
        // A comma goes before a digit when the count from it to the end is a multiple of three; i
        // > 0 keeps "123456" from starting with one.
        if (i > 0 && fromRight % 3 == 0) out += ',';
        out += text[i];
    }
    return sign + out;
}

std::string StringUtility::getFileExtention(std::string_view url) {
    const std::size_t first = url.find('.');
    if (first == std::string_view::npos) return "";
    const std::size_t second = url.find('.', first + 1);
    return Utf16::toLowerCase(
        url.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

std::optional<std::string> StringUtility::getAssetNameFromUrl(std::string_view url) {
    const std::string text = replace(url, "%20", " ");
    // The folder part runs over anything but a line end and stops at the last separator a name follows;
    // without one, the name is the first run of name units.
    const std::size_t lineEnd = std::min(text.find_first_of("\n\r"), text.size());
    std::size_t start = std::string::npos;
    // Scans backwards for the last separator with a name behind it, so "img/ui/" gives "ui". For
    // "img/ui/Big%20Star.png" the start is 7 and the name ends at the dot: "Big Star".
    for (std::size_t at = lineEnd; at-- > 0;) {
        if ((text[at] == '/' || text[at] == '\\') && at + 1 < text.size() && isNameUnit(text[at + 1])) {
            start = at + 1;
            break;
        }
    }
    if (start == std::string::npos) {
        const auto first = std::find_if(text.begin(), text.end(), isNameUnit);
        if (first == text.end()) return std::nullopt;
        start = static_cast<std::size_t>(first - text.begin());
    }
    std::size_t end = start;
    while (end < text.size() && isNameUnit(text[end])) ++end;
    return text.substr(start, end - start);
}

std::string StringUtility::addPrecedingZeroes(std::int32_t value, std::int32_t numDigits) {
    std::string zeros;
    if (numDigits >= 1) {
        std::int32_t power = 1;
        // The bound on i stops power at 1000000000, the largest power of ten that fits 32 bits,
        // however large numDigits is.
        for (std::int32_t i = 1; i < numDigits && i < 10; ++i) power *= 10;
        for (; power >= 1; power /= 10) {
            // For 42 with four digits, 1000 and 100 lie above the value, which gives "0042".
            if (power > value) zeros += '0';
        }
    }
    return zeros + std::to_string(value);
}

std::string StringUtility::upperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = platform::runtime::Utf8::decodeAt(text, i);
        // A genuine U+FFFD takes three bytes in UTF-8, so the length of 1 tells a malformed byte
        // from that character.
        if (decoded.value == 0xFFFD && decoded.length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) {
            out += text[i];  // not well-formed: the byte stays as it is
        } else if (decoded.value == 0xDF) {
            out += "SS";
        } else if (decoded.value == 0x153) {
            out += "OE";  // the game's faces have no capital of the ligature
        } else {
            appendUtf8(out, capitalOf(decoded.value));
        }
        i += decoded.length;
    }
    return out;
}

}  // namespace core::common::util
