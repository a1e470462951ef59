// Text utilities: cutting, trimming, replacing, macros, addresses and number texts, counted in UTF-16 units.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/common/util/StringUtility.hpp"
#include "core/common/util/Utf16.hpp"

namespace {

using core::common::util::StringUtility;
using core::common::util::Utf16;

TEST(Utf16, CountsCodeUnitsAndRoundTrips) {
    EXPECT_EQ(Utf16::length("abc"), 3U);
    EXPECT_EQ(Utf16::length("é"), 1U);
    EXPECT_EQ(Utf16::length("😀"), 2U);  // a surrogate pair
    EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8("Zoë 😀")), "Zoë 😀");
    EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8("😀").substr(0, 1)), "\xEF\xBF\xBD");  // half a pair
    EXPECT_EQ(Utf16::fromUtf8("a\xFF"), u"a\uFFFD");
}

TEST(StringUtility, ShrinkString) {
    struct Row {
        std::optional<std::string> source;
        int max;
        std::string expected;
    };
    for (const Row& row : {
             Row{std::nullopt, 5, ""}, Row{"abcde", 5, "abcde"}, Row{"abcdefgh", 5, "abcde..."},
             Row{"abcde fgh", 5, "abcde"},  // the cut falls just before a blank
             Row{"abc  defgh", 5, "abc"},   // the cut ends in blanks: trimmed, unit 3 is a blank
             Row{"ab cdefgh", 5, "ab cd..."},
             Row{"Zoë Smith-Jones the Third", 16, "Zoë Smith-Jones"},  // ë is one unit: unit 16 is a blank
             Row{"Zoë Smith-Jonesworth", 16, "Zoë Smith-Jonesw..."},
             Row{"😀😀😀", 3, "😀\xEF\xBF\xBD..."},  // units, not characters
         }) {
        EXPECT_EQ(StringUtility::shrinkString(row.source, row.max), row.expected) << row.source.value_or("<none>");
    }
}

TEST(StringUtility, ReplaceAndTrim) {
    EXPECT_EQ(StringUtility::replace("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(StringUtility::replace("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(StringUtility::replace("abc", "", "-"), "a-b-c");
    EXPECT_EQ(StringUtility::replace("", "", "-"), "");
    EXPECT_EQ(StringUtility::replace("héllo", "é", "e"), "hello");

    EXPECT_EQ(StringUtility::trim("  a b  "), "a b");
    EXPECT_EQ(StringUtility::trimFront("xxaxx", "xyz"), "axx");
    EXPECT_EQ(StringUtility::trimBack("xxaxx", "x"), "xxa");
    EXPECT_EQ(StringUtility::trimFront("  a", ""), "  a");
    EXPECT_EQ(StringUtility::trimFront("", ""), "");
    EXPECT_EQ(StringUtility::trim("xxxx", "x"), "");

    EXPECT_EQ(StringUtility::stringToCharacter("a"), "a");
    EXPECT_EQ(StringUtility::stringToCharacter("abc"), "a");
    EXPECT_EQ(StringUtility::stringToCharacter(""), "");
    EXPECT_EQ(StringUtility::stringToCharacter("éa"), "é");
}

TEST(StringUtility, ReplaceMacros) {
    const StringUtility::Macros macros = {{"name", "Ann"}, {"n", "5"}, {"empty", ""}};
    struct Row {
        std::string text;
        std::string expected;
    };
    for (const Row& row : {
             Row{"Hi %name%!", "Hi Ann!"},
             Row{"%n% of %n%", "5 of 5"},
             Row{"%unknown% x", "unknown x"},
             Row{"%empty%", "empty"},
             Row{"50% off", "50 off"},  // an unpaired marker is dropped too
             Row{"a % b % c %", "a  b  c "},
             Row{"name: %name%", "Ann: name"},  // the earlier unmarked occurrence is the one replaced
             Row{"", ""},
         }) {
        EXPECT_EQ(StringUtility::replaceMacros(row.text, macros), row.expected) << row.text;
    }
    EXPECT_EQ(StringUtility::replaceMacros("{name{ ok", macros, "{"), "Ann ok");
}

TEST(StringUtility, IsValidEmailAddress) {
    struct Row {
        std::string text;
        bool valid;
    };
    for (const Row& row :
         {Row{"a@b.com", true}, Row{"a.b@c.co", true}, Row{"a@b.info", false}, Row{"a@b.c", false}, Row{"a@b", false},
          Row{"@b.com", false}, Row{"a@@b.com", false}, Row{"a@b..com", false}, Row{"a b@c.com", false},
          Row{" a@b.com", true}, Row{" a b@c.com", true}, Row{"a@b.com.", false}, Row{"", false}}) {
        EXPECT_EQ(StringUtility::isValidEmailAddress(row.text), row.valid) << "'" << row.text << "'";
    }
}

TEST(StringUtility, NumberTexts) {
    struct Row {
        double value;
        std::string commas;
    };
    for (const Row& row : {Row{1234567, "1,234,567"}, Row{12.75, "12.75"}, Row{-1234, "-1,234"}, Row{999, "999"},
                           Row{1e21, "1e+21"}, Row{1000, "1,000"}, Row{1234.5678, "1,234.5678"}, Row{0, "0"}}) {
        EXPECT_EQ(StringUtility::addCommas(row.value), row.commas);
    }

    struct Score {
        double value;
        int precision;
        std::string text;
    };
    for (const Score& row :
         {Score{1234567, -1, "1,234,567"}, Score{1000, -1, "1,000"}, Score{999, -1, "999"}, Score{12.345, -1, "12.34"},
          Score{12.5, -1, "12.5"}, Score{5, 3, "005"}, Score{5, 4, "0,005"}, Score{0, -1, "0"},
          Score{100000, -1, "100,000"}, Score{1000000, -1, "1,000,000"}, Score{0.5, -1, "0.5"}, Score{123, 2, "123"},
          Score{-1234, -1, "-1,234"}, Score{12.999, -1, "12.99"}}) {
        EXPECT_EQ(StringUtility::formatScore(row.value, row.precision), row.text) << row.value;
    }

    struct Clock {
        double seconds;
        std::string text;
    };
    for (const Clock& row : {Clock{0, "00:00"}, Clock{59.9, "00:59"}, Clock{59, "00:59"}, Clock{61, "01:01"},
                             Clock{3600, "01:00:00"}, Clock{360000, "100:00:00"}, Clock{3661.5, "01:01:01"}}) {
        EXPECT_EQ(StringUtility::secondsToTime(row.seconds), row.text) << row.seconds;
    }

    struct Zeroes {
        int value;
        int digits;
        std::string text;
    };
    for (const Zeroes& row : {Zeroes{5, 3, "005"}, Zeroes{42, 2, "42"}, Zeroes{123, 2, "123"}, Zeroes{0, 2, "000"},
                              Zeroes{7, 0, "7"}, Zeroes{7, 10, "0000000007"}, Zeroes{-3, 2, "00-3"}}) {
        EXPECT_EQ(StringUtility::addPrecedingZeroes(row.value, row.digits), row.text);
    }
}

TEST(Utf16, LowerCaseIsUnicodeAware) {
    struct Row {
        const char* text;
        const char* lower;
    };
    for (const Row& row : {
             Row{"ABC xyz 09", "abc xyz 09"},
             Row{"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},  // \u00C4\u00D6\u00DC\u00DF
             Row{"\xC3\x80\xC3\x9E\xC3\x97", "\xC3\xA0\xC3\xBE\xC3\x97"},  // \u00C0\u00DE, and \u00D7 is no letter
             Row{"\xC4\x80\xC4\x81\xC5\xB8", "\xC4\x81\xC4\x81\xC3\xBF"},  // \u0100\u0101\u0178: runs of pairs
             Row{"\xC4\xB0", "i"},                                         // \u0130: the one-to-one mapping
             Row{"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2",
                 "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},      // \u041F\u0420\u0418\u0412\u0415\u0422
             Row{"\xCE\xA3\xCE\xA9", "\xCF\x83\xCF\x89"},                  // \u03A3\u03A9
             Row{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                  // \U00010400 past the 16-bit units
             Row{"\xE2\x85\xA0\xE2\x92\xB6", "\xE2\x85\xB0\xE2\x93\x90"},  // \u2160\u24B6: numbers and symbols
             Row{"a\xFFQ", "a\xEF\xBF\xBDq"},                              // a bad byte becomes U+FFFD
         })
        EXPECT_EQ(Utf16::toLowerCase(row.text), row.lower) << row.text;
}

TEST(StringUtility, FileNames) {
    EXPECT_EQ(StringUtility::getFileExtention("atlas.PNG"), "png");
    EXPECT_EQ(StringUtility::getFileExtention("a.Tar.gz"), "tar");
    EXPECT_EQ(StringUtility::getFileExtention("noext"), "");
    EXPECT_EQ(StringUtility::getFileExtention("x.\xC3\x84\x42.c"),
              "\xC3\xA4"
              "b");  // "x.\u00C4B.c": "\u00E4b"

    struct Row {
        std::string url;
        std::optional<std::string> name;
    };
    // Expected values are what the earlier pattern search, (?:.*[\/\\])?([\w\s-]+)(?:\.\w{1,4})?, returned
    // (for the long inputs: what it returned for shorter ones of the same shape).
    const Row rows[] = {
        {"assets/textures/1x/game-atlas.png", "game-atlas"},
        {"C:\\art\\my file.jpeg", "my file"},
        {"dir/My%20Picture.png", "My Picture"},
        {"plain", "plain"},
        {"a/b/name.toolong", "name"},
        {"///", std::nullopt},
        {"", std::nullopt},
        {"::", std::nullopt},
        {"http://cdn.example.com/img/hero_01.png?v=3", "hero_01"},
        {"dir\\sub/file.txt", "file"},
        {"name.png", "name"},
        {"dir/file.", "file"},
        {"a/b/c.d.e.f", "c"},
        // No name after the last separator: the last one that has a name after it.
        {"a/b/", "b"},
        {"a/b/.png", "b"},
        {"a/b/*.png", "b"},
        {"a/**/c", "c"},
        {"x/?", "x"},
        {"?/x", "x"},
        {".hidden", "hidden"},
        {"a/.b", "a"},
        {"a\\\\b", "b"},
        // Blanks, hyphens and "%20".
        {"-", "-"},
        {"a/-/b", "b"},
        {"a/ /", " "},
        {"a b/c d", "c d"},
        {"a/b c/", "b c"},
        {"a/%20b.png", " b"},
        {"%20", " "},
        {"%2", "2"},
        {"a/b%20%20c.jpg", "b  c"},
        // White space belongs to the name; a line end stops the folder part.
        {"tab\there.png", "tab\there"},
        {"one\ntwo/three.png", "one\ntwo"},
        {"x/one\ntwo.png", "one\ntwo"},
        {"a/b\rc/d.png", "b\rc"},
        {"\n", "\n"},
        {"\r\n/x.png", "\r\n"},
        {"/x/\n", "\n"},
        // Bytes outside ASCII and control characters end a name.
        {"caf\xC3\xA9.png", "caf"},
        {"\xC3\xA9t\xC3\xA9/\xC3\xA9.png", "t"},
        {"dir/\x01name", "dir"},
        {"dir/na\x01me.png", "na"},
        // Long inputs (the pattern search overflowed the stack or took seconds on these).
        {std::string(30000, 'a'), std::string(30000, 'a')},
        {"dir/" + std::string(30000, 'b') + ".png", std::string(30000, 'b')},
        {std::string(20000, '/'), std::nullopt},
        {std::string(20000, '/') + "x", "x"},
        {std::string(20000, '.') + "/", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StringUtility::getAssetNameFromUrl(row.url), row.name) << row.url;
    }
}

TEST(StringUtility, UpperCaseCoversTheLettersOfEveryLocaleAndKeepsTheRest) {
    struct Row {
        std::string text;
        std::string shown;
    };
    const Row rows[] = {
        {"daily flight", "DAILY FLIGHT"},
        {"chrysalide \xC3\xA9t\xC3\xA9", "CHRYSALIDE \xC3\x89T\xC3\x89"},
        {"Stra\xC3\x9F" "e", "STRASSE"},
        {"\xC3\xA7" "a y est", "\xC3\x87" "A Y EST"},
        {"s\xC3\xAD, \xC2\xBFqu\xC3\xA9?", "S\xC3\x8D, \xC2\xBFQU\xC3\x89?"},
        // Cyrillic, with the letter yo outside the main block.
        {"\xD1\x85\xD0\xBE\xD0\xB4\xD1\x8B \xD1\x91", "\xD0\xA5\xD0\x9E\xD0\x94\xD0\xAB \xD0\x81"},
        // Greek, final sigma included.
        {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3"},
        // The faces have no capital ligature: its two letters stand in for it.
        {"\xC5\x93uf", "OEUF"},
        {"\xC3\xB7 1,234", "\xC3\xB7 1,234"},
        {"", ""},
        // Bytes that are not well-formed stay as they are.
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3"},
    };
    for (const Row& row : rows) EXPECT_EQ(StringUtility::upperCase(row.text), row.shown) << row.text;
}

}  // namespace
