// Text cutting, trimming, replacing and number formatting; static, pure functions on UTF-8 texts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core::common::util {

/// Lengths, indices and characters count UTF-16 code units (see Utf16); numbers are written by numberToText.
class StringUtility {
public:
    using Macros = std::map<std::string, std::string, std::less<>>;

    /// "" for no source; a longer text is cut to maxLength units, trimmed of blanks, and gets "..." unless the
    /// source's unit at the trimmed cut's length is a blank.
    [[nodiscard]] static std::string shrinkString(const std::optional<std::string>& source, std::int32_t maxLength);
    /// Every occurrence, left to right without overlap; an empty oldSubStr puts newSubStr between every two units.
    [[nodiscard]] static std::string replace(std::string_view str, std::string_view oldSubStr,
                                             std::string_view newSubStr);
    [[nodiscard]] static std::string trim(std::string_view str, std::string_view character = " ");
    /// Removes every leading occurrence of the first unit of `character`; an empty one removes nothing.
    [[nodiscard]] static std::string trimFront(std::string_view str, std::string_view character = " ");
    [[nodiscard]] static std::string trimBack(std::string_view str, std::string_view character = " ");
    /// The first unit ("" for "").
    [[nodiscard]] static std::string stringToCharacter(std::string_view str);
    /// Drops every marker and puts each marked name's non-empty value in place of the name's first occurrence.
    [[nodiscard]] static std::string replaceMacros(std::string_view str, const Macros& macros,
                                                   std::string_view replaceSymbol = "%");
    [[nodiscard]] static bool isValidEmailAddress(std::string_view inputEmail);
    /// 1234567 gives "1,234,567"; the part after the "." is kept as it is.
    [[nodiscard]] static std::string addCommas(double val);
    /// "mm:ss", or "h:mm:ss" from one hour on (hours padded to two digits).
    [[nodiscard]] static std::string secondsToTime(double seconds);
    /// Floored to hundredths; a fractional score as its plain text, a whole one zero-padded to iPrecision (when
    /// given and longer) and grouped by three with ",".
    [[nodiscard]] static std::string formatScore(double iScore, std::int32_t iPrecision = -1);
    /// The lower-cased part between the first and the second "."; "" without a ".".
    [[nodiscard]] static std::string getFileExtention(std::string_view url);
    /// The file's name without folder and extension ("%20" read as a blank); none when nothing matches.
    [[nodiscard]] static std::optional<std::string> getAssetNameFromUrl(std::string_view url);
    /// One "0" in front for each power of ten from 10^(numDigits - 1) down to 1 above the value.
    [[nodiscard]] static std::string addPrecedingZeroes(std::int32_t value, std::int32_t numDigits);
    /// The text in capitals: Latin with its first two supplements, Greek and Cyrillic; "\u00DF" becomes "SS" and
    /// the ligature "\u0153" "OE" (the game's faces have no capital of it); other characters, and bytes that are
    /// not well-formed UTF-8, stay as they are.
    [[nodiscard]] static std::string upperCase(std::string_view text);
};

}  // namespace core::common::util
