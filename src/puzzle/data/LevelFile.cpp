#include "puzzle/data/LevelFile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/common/Logger.hpp"

namespace puzzle::data {

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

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
    const auto attribute = node.attribute(std::string(name).c_str());
    if (attribute.empty()) return std::nullopt;
    return trimmed(attribute.value());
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
    out.generation = LevelFile::bigIntAttribute(tile, "generation");
    out.numToxins = LevelFile::intAttribute(tile, "numToxins", 0);
    return out;
}

}  // namespace

LevelFile LevelFile::parse(std::string_view text) {
    LevelFile file;
    file.document_ = std::make_shared<pugi::xml_document>();
    const auto result = file.document_->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result)
        throw LevelFileError(std::string(PATH) + " is not well-formed XML: " + result.description() + " at offset " +
                             std::to_string(result.offset));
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
    out.tileSpawnColors = intField(level, "TileSpawnColors", out.tileColors);
    out.percentTileScoreVariance = numberField(level, "PercentTileScoreVarience", 0);
    out.thresholdForHilightingHighestValue = numberField(level, "ThresholdForHilightingHighestValue", 0);
    out.randomizeColors = flagField(level, "RandomizeColors");
    for (const auto layout : level.children("GridLayout")) out.gridLayouts.push_back(grid(layout.text().get()));
    if (const auto glass = level.child("_gGlassSpaces")) out.glassSpaces = grid(glass.text().get());
    for (const auto& tile : elementChildren(level.child("SpecificTiles")))
        out.specificTiles.push_back(specificTileOf(tile));
    out.goal = goalOf(elementChildren(level.child("GoalCriteria")));
    return out;
}

LevelFileDescription::Goal LevelFile::goalOf(const std::vector<pugi::xml_node>& goalElements) {
    LevelFileDescription::Goal goal;
    for (const auto& element : goalElements) {
        const char* name = element.name();
        if (std::strcmp(name, "_nScore") == 0) {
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
    if (lines.size() == 1 && lines.front().empty()) lines.clear();
    return lines;
}

std::optional<std::string> LevelFile::text(const pugi::xml_node& level, std::string_view child) {
    const auto node = level.child(std::string(child).c_str());
    if (node.empty()) return std::nullopt;
    return std::string(trimmed(node.text().get()));
}

std::optional<std::int32_t> LevelFile::parseInt(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a "-" of its own; "+-1" is no number.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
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
    if (raw->empty() || error != std::errc() || end != raw->data() + raw->size() || !std::isfinite(value)) {
        logBad(level, child, *raw);
        return absent;
    }
    return value;
}

core::common::BigInt LevelFile::bigIntField(const pugi::xml_node& level, std::string_view child) {
    const auto raw = text(level, child);
    if (!raw) return {};
    if (auto value = core::common::BigInt::fromDecimal(*raw)) return std::move(*value);
    logBad(level, child, *raw);
    return {};
}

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

std::optional<core::common::BigInt> LevelFile::bigIntAttribute(const pugi::xml_node& node, std::string_view name) {
    const auto raw = attributeText(node, name);
    if (!raw) return std::nullopt;
    if (auto value = core::common::BigInt::fromDecimal(*raw)) return value;
    logBadAttribute(node, name, *raw);
    return std::nullopt;
}

bool LevelFile::oneAttribute(const pugi::xml_node& node, std::string_view name) {
    const auto raw = attributeText(node, name);
    return raw && *raw == "1";
}

}  // namespace puzzle::data
