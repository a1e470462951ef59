/*
 * Turns the text of the level file into sections of XML nodes, and a level's node into plain
 * values. Parsing is strict about structure and throws when the XML is broken or sections are
 * missing. Reading fields is lenient: an absent value gets its default silently, and a number that
 * cannot be read is logged and replaced by its default too. Values that are readable but outside
 * their range are kept as read and described in a separate list of messages, which works on the
 * raw text. The small readers for elements and attributes share the trimming and number rules, so
 * both sources accept the same spellings.
 */
#include "puzzle/data/LevelFile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/common/Logger.hpp"
#include "puzzle/data/RecordValues.hpp"

namespace puzzle::data {

namespace {

// Marks a range without an upper end; boundsText() then words the message by the lower end alone.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
/// Significant digits an int64 always holds.
constexpr std::size_t kWideDigits = 18;
/// Longer texts are cut in the log lines.
constexpr std::size_t kShownChars = 24;

// Returns a view into the given text, not a copy, so that text must outlive the result. Text of
// blanks only gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Keeps file order and skips nodes that are not elements, such as text between tags. A null node
// has no children, so callers may pass the result of a failed child lookup and get an empty list.
std::vector<pugi::xml_node> elementChildren(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> out;
    for (auto child : node.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

void logBad(const pugi::xml_node& level, std::string_view child, std::string_view text) {
    core::common::Logger::log("LevelFile: <" + std::string(child) + "> of <" + level.name() + "> is not a number: '" +
                              std::string(text) + "'");
}

void logBadAttribute(const pugi::xml_node& node, std::string_view name, std::string_view text) {
    core::common::Logger::log("LevelFile: " + std::string(name) + " of <" + node.name() + "> is not a number: '" +
                              std::string(text) + "'");
}

/// The attribute's text without surrounding blanks; none when the attribute is absent.
std::optional<std::string_view> attributeText(const pugi::xml_node& node, std::string_view name) {
    // The copy supplies the terminating zero that pugixml needs and a string view does not
    // promise. The returned view points into the document, not into this copy.
    const auto attribute = node.attribute(std::string(name).c_str());
    if (attribute.empty()) return std::nullopt;
    return trimmed(attribute.value());
}

/// A whole number's text split as the readers take it: an optional sign, then one or more digits.
struct WholeText {
    bool negative = false;
    std::string_view digits;
};

// Leading zeros stay in `digits`: "+007" gives "007", not negative. A sign without digits, a
// second sign or any other character gives none.
std::optional<WholeText> wholeText(std::string_view text) {
    text = trimmed(text);
    WholeText out;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        out.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!RecordValues::isDigits(text)) return std::nullopt;
    out.digits = text;
    return out;
}

/// A number's text for a log line, cut when long.
std::string shown(std::string_view text) {
    text = trimmed(text);
    if (text.size() <= kShownChars) return std::string(text);
    return std::string(text.substr(0, kShownChars)) + "... (" + std::to_string(text.size()) + " characters)";
}

// Whole bounds are printed without decimals: 4 gives "4" where a plain conversion of the double
// would give "4.000000".
std::string boundsText(double low, double high) {
    const auto number = [](double v) {
        const auto whole = static_cast<std::int64_t>(v);
        return static_cast<double>(whole) == v ? std::to_string(whole) : std::to_string(v);
    };
    // Has to come before the line that formats `high`, because infinity cannot be converted to an
    // int64.
    if (high == kNoLimit) return "is below " + number(low);
    return "is not " + number(low) + " to " + number(high);
}

/// Collects the fields whose values lie outside their ranges, as LevelFile::outOfRange lists them.
class RangeCheck {
public:
    // The list is held by reference and belongs to the caller, so it must outlive the check.
    // Messages are appended in the order of the calls.
    explicit RangeCheck(std::vector<std::string>& out) : out_(out) {}

    /// A whole number from `low` to `high`; a number too long for any range is outside it.
    void whole(const std::string& label, const std::optional<std::string_view>& raw, std::int64_t low,
               std::int64_t high) {
        if (!raw) return;
        const auto text = wholeText(*raw);
        // Text that is no number is not a range matter; the field readers log it and use their
        // default.
        if (!text) return;
        auto digits = text->digits;
        // Drops leading zeros but leaves the last digit: "007" becomes "7" and "000" becomes "0".
        // wholeText() ensures at least one digit, so size() - 1 cannot wrap around.
        digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
        bool inside = digits.size() <= kWideDigits;
        if (inside) {
            std::int64_t value = 0;
            // No error check is needed, since the text is digits only and at most 18 of them,
            // which always fits. The sign was split off before and is applied afterwards.
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (text->negative) value = -value;
            inside = value >= low && value <= high;
        }
        if (!inside)
            out_.push_back(label + " " + shown(*raw) + " " +
                           boundsText(static_cast<double>(low), static_cast<double>(high)));
    }

    /// A finite real from `low` to `high`.
    void real(const std::string& label, const std::optional<std::string_view>& raw, double low, double high) {
        if (!raw) return;
        const auto text = trimmed(*raw);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Passes over text that is not a finite number to its last character, such as "1.5x" or
        // "inf"; numberField() logs that case.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return;
        if (value < low || value > high) out_.push_back(label + " " + shown(text) + " " + boundsText(low, high));
    }

    /// A whole number of any size from 0, with at most kMaxDigits digits.
    void big(const std::string& label, const std::optional<std::string_view>& raw) {
        if (!raw) return;
        const auto text = wholeText(*raw);
        if (!text) return;
        // Leading zeros count here, as they do in boundedBigInt(), so a number reported as too
        // long is one the reader does not take either.
        if (text->digits.size() > LevelFile::kMaxDigits) {
            out_.push_back(label + " " + shown(*raw) + " has more than " + std::to_string(LevelFile::kMaxDigits) +
                           " digits");
        } else if (text->negative && text->digits.find_first_not_of('0') != std::string_view::npos) {
            // Reached only when some digit is not 0, so "-0" and "-000" pass as 0.
            out_.push_back(label + " " + shown(*raw) + " is below 0");
        }
    }

    /// "N" or "LOW-HIGH", each part as big() takes it.
    void threshold(const std::string& label, const std::optional<std::string_view>& raw) {
        if (!raw) return;
        const auto text = trimmed(*raw);
        const auto dash = text.find('-');
        if (dash == std::string_view::npos) {
            big(label, text);
            return;
        }
        std::string_view high = text.substr(dash + 1);
        // Cut at a second dash in the same way as LevelData::drawThreshold, so the check looks at
        // the part that is really drawn from.
        high = high.substr(0, high.find('-'));
        for (const auto part : {text.substr(0, dash), high}) {
            // Parts that are not digits are left to drawThreshold(), which logs them. One message
            // covers the whole text, even when both parts are too long.
            if (RecordValues::isDigits(part) && part.size() > LevelFile::kMaxDigits) {
                out_.push_back(label + " " + shown(text) + " has a number of more than " +
                               std::to_string(LevelFile::kMaxDigits) + " digits");
                return;
            }
        }
    }

private:
    std::vector<std::string>& out_;
};

// None means that the element is absent, while an empty element gives "". The view is not trimmed
// and points into the document; the range checks trim it themselves. A null `node` also gives
// none, so a child of a missing GoalCriteria needs no test of its own.
std::optional<std::string_view> childText(const pugi::xml_node& node, const char* child) {
    const auto element = node.child(child);
    if (element.empty()) return std::nullopt;
    return std::string_view(element.text().get());
}

std::optional<std::string_view> attributeValue(const pugi::xml_node& node, const char* name) {
    const auto attribute = node.attribute(name);
    if (attribute.empty()) return std::nullopt;
    return std::string_view(attribute.value());
}

/// A whole number of at most kMaxDigits digits; none (logged) for a longer one or one that is no number.
std::optional<core::common::BigInt> boundedBigInt(std::string_view raw, const std::function<void()>& logBadText) {
    // The length is tested before the conversion, so an overlong number is never converted. Text
    // that is no whole number falls through to fromDecimal().
    if (const auto text = wholeText(raw); text && text->digits.size() > LevelFile::kMaxDigits) {
        core::common::Logger::log("LevelFile: a number of " + std::to_string(text->digits.size()) +
                                  " digits is not read; at most " + std::to_string(LevelFile::kMaxDigits));
        return std::nullopt;
    }
    auto value = core::common::BigInt::fromDecimal(raw);
    // The caller supplies the log call because only it knows whether the text came from an element
    // or an attribute, and under which name.
    if (!value) logBadText();
    return value;
}

LevelFileDescription::SpecificTile specificTileOf(const pugi::xml_node& tile) {
    LevelFileDescription::SpecificTile out;
    out.col = LevelFile::intAttribute(tile, "col", -1);
    out.row = LevelFile::intAttribute(tile, "row", -1);
    out.color = LevelFile::intAttribute(tile, "color", -1);
    out.size = LevelFile::intAttribute(tile, "size", 1);
    out.isVertical = LevelFile::oneAttribute(tile, "isVertical");
    out.isDivisibleTile = LevelFile::oneAttribute(tile, "isDivisibleTile");
    out.isImmovable = LevelFile::oneAttribute(tile, "isImmovable");
    // Stays empty when the attribute is absent or unreadable, so a tile without a generation
    // differs from one with generation 0.
    out.generation = LevelFile::bigIntAttribute(tile, "generation");
    out.numToxins = LevelFile::intAttribute(tile, "numToxins", 0);
    return out;
}

}  // namespace

// The buffer is copied by pugixml, so `text` may go away after the call. The nodes in the sections
// are handles into the shared document, and whoever keeps one must keep the document too.
LevelFile LevelFile::parse(std::string_view text) {
    LevelFile file;
    file.document_ = std::make_shared<pugi::xml_document>();
    const auto result = file.document_->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result)
        throw LevelFileError(std::string(PATH) + " is not well-formed XML: " + result.description() + " at offset " +
                             std::to_string(result.offset));
    // Sections are taken by their position under the root and not by name, so their order in the
    // file matters. Elements after the first kSections are ignored.
    const auto sections = elementChildren(file.document_->document_element());
    if (sections.size() < kSections)
        throw LevelFileError(std::string(PATH) + " has " + std::to_string(sections.size()) +
                             " sections; the stages, the tutorials and the daily levels are needed");
    for (std::size_t s = 0; s < kSections; ++s) file.sections_.push_back(elementChildren(sections[s]));
    return file;
}

LevelFileDescription LevelFile::describe(const pugi::xml_node& level) {
    LevelFileDescription out;
    out.fueLevelID = intField(level, "FUELevelID", -1);
    out.matchSize = intField(level, "MatchSize", 2);
    out.maxTileSize = intField(level, "MaxTileSize", 3);
    out.tileColors = intField(level, "TileColors", 3);
    // Uses the colour count just read as its default, so it must follow that line: a level with
    // TileColors 2 and no TileSpawnColors spawns from 2.
    out.tileSpawnColors = intField(level, "TileSpawnColors", out.tileColors);
    out.percentTileScoreVariance = numberField(level, "PercentTileScoreVarience", 0);
    out.thresholdForHilightingHighestValue = numberField(level, "ThresholdForHilightingHighestValue", 0);
    out.randomizeColors = flagField(level, "RandomizeColors");
    // One grid per GridLayout element, in file order; an empty element still adds a grid without
    // rows.
    for (const auto layout : level.children("GridLayout")) out.gridLayouts.push_back(grid(layout.text().get()));
    if (const auto glass = level.child("_gGlassSpaces")) out.glassSpaces = grid(glass.text().get());
    for (const auto& tile : elementChildren(level.child("SpecificTiles")))
        out.specificTiles.push_back(specificTileOf(tile));
    out.goal = goalOf(elementChildren(level.child("GoalCriteria")));
    // Only reports: a value listed here stays in the description exactly as it was read.
    out.outOfRange = outOfRange(level);
    return out;
}

// Works on the raw text because the finished description no longer shows what was written: a
// number too large for an int32 has already been replaced by its default there. A MatchSize of 5
// yields "MatchSize 5 is not 2 to 4".
std::vector<std::string> LevelFile::outOfRange(const pugi::xml_node& level) {
    std::vector<std::string> out;
    RangeCheck check(out);
    check.whole("NumMovesAllowed", childText(level, "NumMovesAllowed"), 0, 9999);
    check.big("StartingTotalScore", childText(level, "StartingTotalScore"));
    check.big("TargetScoreToUnlockNextStage", childText(level, "TargetScoreToUnlockNextStage"));
    check.threshold("ThresholdValueStringForGoals", childText(level, "ThresholdValueStringForGoals"));
    check.big("TreasureValueBase", childText(level, "TreasureValueBase"));
    check.whole("TreasureBonusValueChainMultiplier", childText(level, "TreasureBonusValueChainMultiplier"), 0,
                std::numeric_limits<std::int32_t>::max());
    // Without an upper end, so a score of -1 reads "GoalCriteria _nScore -1 is below 0".
    check.real("GoalCriteria _nScore", childText(level.child("GoalCriteria"), "_nScore"), 0, kNoLimit);
    check.whole("FUELevelID", childText(level, "FUELevelID"), -1, 99);
    check.whole("MatchSize", childText(level, "MatchSize"), 2, 4);
    check.whole("MaxTileSize", childText(level, "MaxTileSize"), 1, 4);
    check.whole("TileColors", childText(level, "TileColors"), 0, 3);
    check.whole("TileSpawnColors", childText(level, "TileSpawnColors"), 0, 3);
    check.real("PercentTileScoreVarience", childText(level, "PercentTileScoreVarience"), 0, 1);
    check.real("ThresholdForHilightingHighestValue", childText(level, "ThresholdForHilightingHighestValue"), 0,
               kNoLimit);
    int number = 0;
    for (const auto& tile : elementChildren(level.child("SpecificTiles"))) {
        // Tiles are numbered from 1 in file order. The trailing space separates the number from
        // the attribute name, as in "specific tile 2 col".
        const std::string label = "specific tile " + std::to_string(++number) + " ";
        // The lower end of -1 matches the default that specificTileOf() uses for an absent col,
        // row or color, so writing the default out is not reported.
        check.whole(label + "col", attributeValue(tile, "col"), -1, kMaxColumns - 1);
        check.whole(label + "row", attributeValue(tile, "row"), -1, kMaxRows - 1);
        check.whole(label + "color", attributeValue(tile, "color"), -1, 3);
        check.whole(label + "size", attributeValue(tile, "size"), 1, 5);
        check.big(label + "generation", attributeValue(tile, "generation"));
        check.whole(label + "numToxins", attributeValue(tile, "numToxins"), 0, kMaxToxins);
    }
    return out;
}

// Apart from the score, a condition is switched on by the presence of its element; the text inside
// is not read, so even a ClearWalls element containing "false" sets it. Elements with other names
// are ignored, and an empty list gives a goal without conditions.
LevelFileDescription::Goal LevelFile::goalOf(const std::vector<pugi::xml_node>& goalElements) {
    LevelFileDescription::Goal goal;
    for (const auto& element : goalElements) {
        const char* name = element.name();
        if (std::strcmp(name, "_nScore") == 0) {
            // Goes through the parent to reuse numberField() with its logging. The lookup is by
            // name, so with several _nScore elements the first one supplies the value each time.
            goal.scoreRequired = numberField(element.parent(), "_nScore", 0);
        } else if (std::strcmp(name, "TotalScoreHigher") == 0) {
            goal.isTotalScoreHigher = true;
        } else if (std::strcmp(name, "TotalScoreLower") == 0) {
            goal.isTotalScoreLower = true;
        } else if (std::strcmp(name, "AllTilesScoreHigher") == 0) {
            goal.areAllTilesScoreHigher = true;
        } else if (std::strcmp(name, "AllTilesScoreLower") == 0) {
            goal.areAllTilesScoreLower = true;
        } else if (std::strcmp(name, "ClearWalls") == 0) {
            goal.doClearWalls = true;
        }
    }
    return goal;
}

// Splits a layout into its rows. The outer trim removes the line breaks next to the tags, and
// dropping tabs removes the file's indentation: "\n\t0 1\n\t2 3\n" gives "0 1" and "2 3". Dropping
// "\r" makes Windows line ends split like the others. A blank line between rows stays as an empty
// row, so row numbers do not shift.
std::vector<std::string> LevelFile::grid(std::string_view text) {
    std::string cleaned(trimmed(text));
    std::erase_if(cleaned, [](char c) { return c == '\t' || c == '\r'; });
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = cleaned.find('\n', start);
        lines.push_back(cleaned.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The loop adds at least one line even for empty text; this turns that single empty line into
    // no rows.
    if (lines.size() == 1 && lines.front().empty()) lines.clear();
    return lines;
}

// None stands for an absent element and "" for an empty one. The number readers rely on the
// difference: the first gives the default silently, the second is logged as a bad number.
std::optional<std::string> LevelFile::text(const pugi::xml_node& level, std::string_view child) {
    const auto node = level.child(std::string(child).c_str());
    if (node.empty()) return std::nullopt;
    return std::string(trimmed(node.text().get()));
}

std::optional<std::int32_t> LevelFile::parseInt(std::string_view text) {
    text = trimmed(text);
    // from_chars does not accept a leading plus, so it is taken off here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a "-" of its own; "+-1" is no number.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Both tests are needed: "12a" converts without an error but stops before the end, and
    // "3000000000" is read to the end but does not fit an int32.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int32_t LevelFile::intField(const pugi::xml_node& level, std::string_view child, std::int32_t absent) {
    const auto raw = text(level, child);
    if (!raw) return absent;
    if (const auto value = parseInt(*raw)) return *value;
    logBad(level, child, *raw);
    return absent;
}

double LevelFile::numberField(const pugi::xml_node& level, std::string_view child, double absent) {
    const auto raw = text(level, child);
    if (!raw) return absent;
    double value = 0;
    const auto [end, error] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
    // The finite test matters because from_chars also accepts "inf" and "nan" as numbers.
    if (raw->empty() || error != std::errc() || end != raw->data() + raw->size() || !std::isfinite(value)) {
        logBad(level, child, *raw);
        return absent;
    }
    return value;
}

core::common::BigInt LevelFile::bigIntField(const pugi::xml_node& level, std::string_view child) {
    const auto raw = text(level, child);
    if (!raw) return {};
    // An unreadable or overlong number becomes 0, the same as an absent one, but leaves a log
    // line.
    return boundedBigInt(*raw, [&] { logBad(level, child, *raw); }).value_or(core::common::BigInt());
}

// Only the exact lower-case "true" counts. Other text, such as "True" or "1", is false and is not
// logged.
bool LevelFile::flagField(const pugi::xml_node& level, std::string_view child) {
    const auto raw = text(level, child);
    return raw && *raw == "true";
}

std::int32_t LevelFile::intAttribute(const pugi::xml_node& node, std::string_view name, std::int32_t absent) {
    const auto raw = attributeText(node, name);
    if (!raw) return absent;
    if (const auto value = parseInt(*raw)) return *value;
    logBadAttribute(node, name, *raw);
    return absent;
}

// Unlike bigIntField(), hands on the missing value instead of 0, so the caller can tell the two
// apart.
std::optional<core::common::BigInt> LevelFile::bigIntAttribute(const pugi::xml_node& node, std::string_view name) {
    const auto raw = attributeText(node, name);
    if (!raw) return std::nullopt;
    return boundedBigInt(*raw, [&] { logBadAttribute(node, name, *raw); });
}

// Attributes spell a set flag as "1", whereas flagField() expects "true" in elements; neither
// accepts the other's spelling.
bool LevelFile::oneAttribute(const pugi::xml_node& node, std::string_view name) {
    const auto raw = attributeText(node, name);
    return raw && *raw == "1";
}

}  // namespace puzzle::data
