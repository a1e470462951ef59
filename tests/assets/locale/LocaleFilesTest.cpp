// The packaged text tables: every locale holds exactly the required keys, with texts the game can show as read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path kRepo{SOLIVA_SOURCE_DIR};
const std::filesystem::path kLocaleDir = kRepo / "assets" / "data" / "locale";
const std::filesystem::path kRequiredKeysFile = kRepo / "tests" / "assets" / "locale" / "required_keys.txt";
const std::filesystem::path kLevelFile = kRepo / "assets" / "config" / "levels.xml";

// The per-file tests and the translation comparison run over this list, so a new locale directory
// stays unchecked until it is added here.
const std::vector<std::string> kLocales = {"de-DE", "en-UK", "en-US", "es-ES", "fr-FR", "it-IT", "ru-RU"};
constexpr std::string_view kDefaultLocale = "en-US";

// Every tag the game defines. NEWLINE and SPACE are defined once at start and may stand in any text read with
// substitutions; a value tag is defined by its reader right before the lookup, so it may only stand in the keys
// whose readers define it (elsewhere it would show a stale value).
struct TagRule {
    std::string_view tag;
    std::vector<std::string_view> definingKeyPrefixes;  // empty: defined for every substituted text
};
// A prefix may also be a whole key. AMT is allowed in every "dailyChallenge_goal_" text, but among
// the "dailyChallenge_fail_" texts only in the two clear goals, so %AMT% in
// "dailyChallenge_fail_highScore" is an error.
const std::vector<TagRule> kGameTags = {
    {"NEWLINE", {}},
    {"SPACE", {}},
    {"AMT",
     {"dailyChallenge_goal_", "dailyChallenge_note_", "dailyChallenge_fail_clearHigh", "dailyChallenge_fail_clearLow"}},
    {"GAME_SERVICE", {"game_services_auth_"}},
};

// Keys whose every reader asks for substitutions; tags in any other key would reach the screen unfilled.
const std::set<std::string, std::less<>> kSubstitutedKeys = {
    "contextfue_blockedSwap_tooMany",
    "contextfue_blockedSwap_tooManyMovesWithoutMatching",
    "contextfue_blockedSwap_tooSmall",
    "contextfue_largeAndLargeMustAlign",
    "contextfue_onlyOneChanceForExtraMoves",
    "contextfue_releaseToUndo",
    "dailyChallenge_fail_clearHigh",
    "dailyChallenge_fail_clearLow",
    "dailyChallenge_fail_highScore",
    "dailyChallenge_fail_lowScore",
    "dailyChallenge_fail_treasureBonus",
    "dailyChallenge_goal_clearHigh",
    "dailyChallenge_goal_clearLow",
    "dailyChallenge_goal_highScore",
    "dailyChallenge_goal_lowScore",
    "dailyChallenge_goal_treasureBonus",
    "dailyChallenge_newBestScore",
    "dailyChallenge_note_clearHigh_complete",
    "dailyChallenge_note_clearHigh_incomplete",
    "dailyChallenge_note_clearLow_complete",
    "dailyChallenge_note_clearLow_incomplete",
    "dailyChallenge_note_highScore_complete",
    "dailyChallenge_note_highScore_incomplete",
    "dailyChallenge_note_lowScore_complete",
    "dailyChallenge_note_lowScore_incomplete",
    "dailyChallenge_note_treasureBonus_complete",
    "dailyChallenge_note_treasureBonus_incomplete",
    "facebook_connect_expanded",
    "game_services_achievements",
    "game_services_auth_attempt_body",
    "game_services_auth_attempt_title",
    "game_services_auth_failed_body",
    "game_services_auth_failed_title",
    "game_services_leaderboard",
    "game_services_signOut",
    "level0fue_beforeSettingOff",
    "level0fue_conception",
    "level0fue_giantLargesSplitBack",
    "level0fue_haikuUnveil",
    "level0fue_memorizeLargeAndLargeMustAlign",
    "level0fue_notesPiecesMergeScoresCombine",
    "level0fue_onlyWayToIncreaseScore",
    "level0fue_playerFullyConceived",
    "level0fue_pushThroughMe",
    "level1fue_guidesDefineWorld",
    "level1fue_keepEyeOnMoves",
    "level1fue_theirTotalScoreSum",
    "level2fue_caterpillarNewlyHatched",
    "level2fue_mergeThePinksInOneMove",
    "level2fue_prevailTriumphPossibilites",
    "level3fue_giantIsForceOfPower",
    "level3fue_giantsNoLongerSplit",
    "level3fue_thePlayerSlows",
    "level4fue_finalStageOfMetamorph",
    "options_button_credits",
    "options_button_moreGames",
    "options_credits1_text",
    "options_credits2_text",
    "pause_button_menu",
    "pause_button_reset",
    "pause_button_resume",
    "rateGame_shareFeedback",
    "rateGame_submitStoreRating",
    "rateGame_text",
    "utility_bigNumber_delimiter",
};

// Returns a pointer into `kGameTags`, or null for a tag the game does not define.
const TagRule* findTag(std::string_view tag) {
    auto it = std::find_if(kGameTags.begin(), kGameTags.end(), [tag](const TagRule& rule) { return rule.tag == tag; });
    return it == kGameTags.end() ? nullptr : &*it;
}

// Tags without prefixes, NEWLINE and SPACE, hold the same value everywhere and do not count as
// value tags.
bool isValueTag(const TagRule& rule) {
    return !rule.definingKeyPrefixes.empty();
}

bool definesTagFor(const TagRule& rule, std::string_view key) {
    if (!isValueTag(rule)) return true;
    return std::any_of(rule.definingKeyPrefixes.begin(), rule.definingKeyPrefixes.end(),
                       [key](std::string_view prefix) { return key.starts_with(prefix); });
}

// Binary mode keeps the bytes as stored, which the UTF-8 check depends on. A file that cannot be
// opened gives an empty string and no error, so callers have to notice that themselves.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string_view withoutBom(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    return bytes;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass the ASCII test
        // below without this cast.
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        // The smallest code point that needs a sequence of this length; anything lower is an
        // overlong form.
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up cannot
            // start a character.
            return false;
        }
        // Has to come before the loop, which reads up to `length - 1` bytes past the lead.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // These ranges can only be judged on the finished value. C0 AF decodes to 0x2F, below the
        // two-byte minimum 0x80; ED A0 80 gives 0xD800, the first surrogate; F4 90 80 80 gives
        // 0x110000, one past the limit.
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// ASCII only and independent of the C locale, so a hyphen or any byte of a multi-byte character
// ends a tag name.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Tokens as the substitution manager finds them: "%", one or more word characters, "%", left to right without
// overlap. A "%" that opens no token is reported, since a broken tag shows on screen as written.
struct TokenScan {
    // Names without their percent signs, in text order and with repeats kept.
    std::vector<std::string> tags;
    bool hasStrayPercent = false;
};

// In "%NEWLINE%%NEWLINE%" the first token runs from index 0 to 8 and the scan resumes at 9, where
// the second opens. A closing "%" is thus never reused as an opening one.
TokenScan scanTokens(std::string_view text) {
    TokenScan scan;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && isWordChar(text[end])) ++end;
        // Needs at least one name character, so "%%" is no token, and a closing "%" before the
        // text ends.
        if (end > i + 1 && end < text.size() && text[end] == '%') {
            scan.tags.emplace_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            scan.hasStrayPercent = true;
            // Moves past this "%" only, so a later one can still open a token: "50%%AMT%" reports
            // a stray percent and also finds AMT.
            ++i;
        }
    }
    return scan;
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Entry {
    std::string key;
    // Tells a missing key attribute from an empty one, since both leave `key` empty.
    bool hasKey = false;
    std::string text;
};

// Entries as the game reads them: children of the root named exactly "Texts", one entry per element child,
// character content with comments dropped.
std::vector<Entry> readEntries(const pugi::xml_document& document) {
    std::vector<Entry> entries;
    for (const pugi::xml_node& texts : document.document_element().children("Texts")) {
        for (const pugi::xml_node& item : texts.children()) {
            if (item.type() != pugi::node_element) continue;
            Entry entry;
            const pugi::xml_attribute key = item.attribute("key");
            entry.hasKey = !key.empty();
            entry.key = key.value();
            for (const pugi::xml_node& part : item.children()) {
                // A comment or CDATA section splits the text into several nodes, so the parts are
                // joined: "ab", a comment and "cd" give "abcd". Child elements and their text are
                // left out.
                if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) entry.text += part.value();
            }
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

struct RequiredKey {
    std::string key;
    std::string source;
};

// One key per line, then a tab and its source; empty lines are skipped. A line without a tab gets
// an empty source, which the RequiredKeys test reports.
std::vector<RequiredKey> readRequiredKeys() {
    std::vector<RequiredKey> keys;
    std::istringstream lines(readBytes(kRequiredKeysFile));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        keys.push_back(tab == std::string::npos ? RequiredKey{line, ""}
                                                : RequiredKey{line.substr(0, tab), line.substr(tab + 1)});
    }
    return keys;
}

// Repeated keys collapse here without notice; the RequiredKeys test is what catches them.
std::set<std::string, std::less<>> requiredKeySet() {
    std::set<std::string, std::less<>> keys;
    for (const auto& required : readRequiredKeys()) keys.insert(required.key);
    return keys;
}

std::filesystem::path tablePath(const std::string& locale) {
    return kLocaleDir / locale / "localization.xml";
}

// One locale's file in every form the tests need: raw bytes for the encoding check, the tree for
// its structure and the entries for keys and texts.
struct LoadedTable {
    std::string bytes;
    pugi::xml_parse_result parsed;
    pugi::xml_document document;
    std::vector<Entry> entries;
};

// Fills a table the caller owns, because a pugi document cannot be copied. It asserts nothing, so
// callers must check `parsed` before they trust `entries`. `load_buffer` parses a copy of its own,
// which leaves `bytes` as read from disk.
void load(const std::string& locale, LoadedTable& table) {
    table.bytes = readBytes(tablePath(locale));
    table.parsed =
        table.document.load_buffer(table.bytes.data(), table.bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    // After a parse error the tree may hold only part of the file, so the entries stay empty.
    if (table.parsed) table.entries = readEntries(table.document);
}

// The last of several entries with one key wins; HoldsExactlyTheRequiredKeysOnce reports such
// duplicates.
std::map<std::string, std::string, std::less<>> textsByKey(const std::vector<Entry>& entries) {
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& entry : entries) texts[entry.key] = entry.text;
    return texts;
}

// A set, so a translation may move or repeat a value tag and still match. NEWLINE and SPACE are
// left out because line breaks may differ between languages, and unknown tags are left to
// TagsAreDefinedAndFilledByTheirReaders.
std::set<std::string> valueTagsOf(std::string_view text) {
    std::set<std::string> tags;
    for (const auto& tag : scanTokens(text).tags) {
        const TagRule* rule = findTag(tag);
        if (rule != nullptr && isValueTag(*rule)) tags.insert(tag);
    }
    return tags;
}

TEST(LocaleChecks, TokenScanFindsTagsAndBrokenTags) {
    struct Case {
        std::string_view text;
        std::vector<std::string> tags;
        bool stray;
    };
    const std::vector<Case> cases = {
        {"Best: %AMT%", {"AMT"}, false},
        {"MORE%NEWLINE%GAMES", {"NEWLINE"}, false},
        {"%NEWLINE%%NEWLINE%", {"NEWLINE", "NEWLINE"}, false},
        {"plain text", {}, false},
        {"100% done", {}, true},
        {"Goal: %AMT", {}, true},
        {"Goal: % AMT%", {}, true},
        {"%GAME-SERVICE%", {}, true},
        {"%%", {}, true},
    };
    for (const auto& c : cases) {
        const TokenScan scan = scanTokens(c.text);
        EXPECT_EQ(scan.tags, c.tags) << c.text;
        EXPECT_EQ(scan.hasStrayPercent, c.stray) << c.text;
    }
}

TEST(LocaleChecks, Utf8CheckRejectsMalformedBytes) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"plain", true},
        {"\xC3\xA9t\xC3\xA9", true},  // été
        {"\xD1\x91\xD0\xB6", true},   // ёж
        {"\xF0\x9F\xA6\x8B", true},   // U+1F98B
        {"caf\xE9", false},           // Latin-1 byte
        {"\xC3", false},              // cut sequence
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE2\x82", false},          // cut three-byte sequence
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(RequiredKeys, EachLineNamesOneKeyAndWhereItComesFrom) {
    const auto keys = readRequiredKeys();
    // Without this a missing or empty list would skip the loop below.
    ASSERT_FALSE(keys.empty()) << kRequiredKeysFile;
    std::set<std::string> seen;
    for (const auto& required : keys) {
        // `all_of` is true for an empty key, hence the separate test.
        EXPECT_TRUE(!required.key.empty() && std::all_of(required.key.begin(), required.key.end(), isWordChar))
            << "bad key '" << required.key << "'";
        EXPECT_FALSE(required.source.empty()) << required.key << " has no source";
        EXPECT_TRUE(seen.insert(required.key).second) << required.key << " listed twice";
    }
    // Keeps the hand-written set in step with the key file: a key renamed or removed there fails
    // here until the set follows.
    for (const auto& key : kSubstitutedKeys) EXPECT_TRUE(seen.contains(key)) << key << " is not a required key";
}

TEST(Fallbacks, ShippedTableNamesOnlyTheShippedLocales) {
    pugi::xml_document document;
    const auto parsed = document.load_file((kLocaleDir / "fallbacks.xml").c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    EXPECT_TRUE(isValidUtf8(withoutBom(readBytes(kLocaleDir / "fallbacks.xml"))));

    std::vector<std::pair<std::string, std::string>> rows;
    for (const pugi::xml_node& row : document.document_element().children()) {
        if (row.type() != pugi::node_element) continue;
        rows.emplace_back(row.attribute("prefix").value(), row.attribute("locale").value());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"en", "en-US"}, {"fr", "fr-FR"}, {"it", "it-IT"}, {"de", "de-DE"}, {"es", "es-ES"}, {"ru", "ru-RU"},
    };
    // Compares the order of the rows as well as their content. en-UK is a shipped locale but has
    // no row, since the prefix "en" leads to en-US.
    EXPECT_EQ(rows, expected);
    for (const auto& [prefix, locale] : rows) {
        EXPECT_NE(std::find(kLocales.begin(), kLocales.end(), locale), kLocales.end()) << locale;
        EXPECT_EQ(locale.substr(0, locale.find('-')), prefix) << locale;
    }
}

class LocaleFile : public ::testing::TestWithParam<std::string> {
protected:
    // Runs anew before each test of each locale. A fatal failure here keeps the test body from
    // running, so the bodies can rely on a parsed table.
    void SetUp() override {
        load(GetParam(), table);
        ASSERT_TRUE(table.parsed) << tablePath(GetParam()) << ": " << table.parsed.description() << " at byte "
                                  << table.parsed.offset;
    }

    LoadedTable table;
};

TEST_P(LocaleFile, IsUtf8XmlWithTextSections) {
    EXPECT_TRUE(isValidUtf8(withoutBom(table.bytes)));
    // Without a Texts element there are no entries, and the tests that only loop over entries
    // would pass with nothing checked.
    EXPECT_TRUE(table.document.document_element().child("Texts")) << "no Texts element under the root";
}

TEST_P(LocaleFile, HoldsExactlyTheRequiredKeysOnce) {
    const auto required = requiredKeySet();
    std::map<std::string, int, std::less<>> counts;
    for (const auto& entry : table.entries) {
        EXPECT_TRUE(entry.hasKey) << "an entry has no key attribute (text '" << entry.text << "')";
        // An entry without a key is counted under the empty string, so it also shows up below as
        // an extra key.
        ++counts[entry.key];
    }
    for (const auto& [key, count] : counts) {
        EXPECT_EQ(count, 1) << key << " appears " << count << " times";
        EXPECT_TRUE(required.contains(key)) << "extra key " << key;
    }
    // The loop above finds repeated and extra keys; only this opposite direction finds missing
    // ones.
    for (const auto& key : required) EXPECT_TRUE(counts.contains(key)) << "missing key " << key;
}

TEST_P(LocaleFile, TextsAreNotEmptyAndSurviveTrimming) {
    for (const auto& entry : table.entries) {
        const std::string& text = entry.text;
        const bool blank = std::all_of(text.begin(), text.end(), isXmlSpace);
        EXPECT_FALSE(blank) << entry.key << " is empty";
        // An empty text counts as blank, and `front()` and `back()` must not be called on it.
        if (blank) continue;
        EXPECT_FALSE(isXmlSpace(text.front()) || isXmlSpace(text.back()))
            << entry.key << " has white space at an end, which the loader drops: '" << text << "'";
    }
}

TEST_P(LocaleFile, TagsAreDefinedAndFilledByTheirReaders) {
    for (const auto& entry : table.entries) {
        const TokenScan scan = scanTokens(entry.text);
        EXPECT_FALSE(scan.hasStrayPercent) << entry.key << " has a broken tag: '" << entry.text << "'";
        if (scan.tags.empty()) continue;
        // Applies to every tag, NEWLINE and SPACE included, because a reader that asks for no
        // substitutions fills none of them.
        EXPECT_TRUE(kSubstitutedKeys.contains(entry.key))
            << entry.key << " is read without substitutions, so its tags would show: '" << entry.text << "'";
        for (const auto& tag : scan.tags) {
            const TagRule* rule = findTag(tag);
            if (rule == nullptr) {
                ADD_FAILURE() << entry.key << " uses %" << tag << "%, which the game never defines";
                continue;
            }
            // Being substituted is not enough for a value tag. "dailyChallenge_newBestScore" is in
            // `kSubstitutedKeys`, yet %AMT% in it fails here, as no AMT prefix matches that key.
            EXPECT_TRUE(definesTagFor(*rule, entry.key))
                << entry.key << " uses %" << tag << "%, but its reader does not define it";
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "de-DE" becomes
// "de_DE".
std::string localeTestName(const ::testing::TestParamInfo<std::string>& locale) {
    std::string name = locale.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedLocales, LocaleFile, ::testing::ValuesIn(kLocales), localeTestName);

// A translation that drops or adds a value tag loses the number, or shows a stale one.
TEST(Translations, KeepTheValueTagsOfTheDefaultTexts) {
    LoadedTable reference;
    load(std::string(kDefaultLocale), reference);
    ASSERT_TRUE(reference.parsed);
    const auto defaults = textsByKey(reference.entries);
    for (const auto& locale : kLocales) {
        if (locale == kDefaultLocale) continue;
        LoadedTable table;
        load(locale, table);
        // Ends the whole test, so the locales after an unreadable one are not compared in that
        // run.
        ASSERT_TRUE(table.parsed) << locale;
        for (const auto& entry : table.entries) {
            auto it = defaults.find(entry.key);
            // A key the default table lacks has nothing to compare with; the key test of each
            // locale reports the mismatch.
            if (it == defaults.end()) continue;
            EXPECT_EQ(valueTagsOf(entry.text), valueTagsOf(it->second))
                << locale << " " << entry.key << ": '" << entry.text << "' against '" << it->second << "'";
        }
    }
}

// The level file names display names and daily kinds from which keys are built at run time.
TEST(LevelFile, EveryBuiltKeyIsRequired) {
    if (!std::filesystem::exists(kLevelFile)) GTEST_SKIP() << kLevelFile << " is not there yet";
    pugi::xml_document document;
    const auto parsed = document.load_file(kLevelFile.c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    const auto required = requiredKeySet();

    // Sections are told apart by their position among the elements, not by name, and the third
    // holds the daily levels. Moving a section in the level file changes which rules apply to it.
    std::vector<pugi::xml_node> sections;
    for (const pugi::xml_node& node : document.document_element().children()) {
        if (node.type() == pugi::node_element) sections.push_back(node);
    }
    // Fatal, because the loop below indexes the first three sections without a further check.
    ASSERT_GE(sections.size(), 3U);
    for (std::size_t s = 0; s < 3; ++s) {
        const bool daily = s == 2;
        for (const pugi::xml_node& level : sections[s].children()) {
            if (level.type() != pugi::node_element) continue;
            std::string name = level.attribute("playerFacingName").value();
            // A daily level without a name is checked as "game_levelName_flight". In the other two
            // sections a nameless level builds no name key and is passed over.
            if (name.empty() && daily) name = "flight";
            if (!name.empty()) {
                EXPECT_TRUE(required.contains("game_levelName_" + name)) << "game_levelName_" << name;
            }
            const std::string kind = level.attribute("type").value();
            // Only daily levels with a type build the keys below.
            if (!daily || kind.empty()) continue;
            // A type of "clearHigh" needs four keys: "dailyChallenge_goal_clearHigh",
            // "dailyChallenge_fail_clearHigh" and the note key with "_complete" and with
            // "_incomplete". A new type in the level file therefore needs all four in the key
            // list.
            for (const std::string& key :
                 {"dailyChallenge_goal_" + kind, "dailyChallenge_fail_" + kind,
                  "dailyChallenge_note_" + kind + "_complete", "dailyChallenge_note_" + kind + "_incomplete"}) {
                EXPECT_TRUE(required.contains(key)) << key;
            }
        }
    }
}

}  // namespace
