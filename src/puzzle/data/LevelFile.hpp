// The one reader of the level file: its three sections by position and the typed fields of a Level element.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/BigInt.hpp"
#include "puzzle/data/LevelFileDescription.hpp"

namespace puzzle::data {

/// The level file could not be had or has not the form the game needs; the game cannot start without it.
class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Owns the parsed document; the level elements it hands out stay valid while a copy of it lives.
class LevelFile {
public:
    static constexpr std::string_view PATH = "assets/config/levels.xml";
    static constexpr std::size_t kSections = 3;
    /// The largest grid a layout may draw.
    static constexpr int kMaxColumns = 12;
    static constexpr int kMaxRows = 9;
    /// Whole numbers of the file (scores, tile values, goal thresholds) have at most this many digits.
    static constexpr std::size_t kMaxDigits = 1000;
    /// Toxins one specific tile may carry.
    static constexpr std::int32_t kMaxToxins = 16;

    /// Parses the text; throws LevelFileError for text that is not XML or a root with fewer than three section
    /// elements. Comments and other nodes than elements are skipped.
    [[nodiscard]] static LevelFile parse(std::string_view text);

    /// The Level elements of section 0 (stages), 1 (tutorials) or 2 (daily levels), in file order.
    [[nodiscard]] const std::vector<pugi::xml_node>& section(std::size_t index) const { return sections_.at(index); }
    /// The parsed document, for holders of its elements.
    [[nodiscard]] const std::shared_ptr<pugi::xml_document>& document() const { return document_; }

    /// What the Level element tells the board builder, read by the readers below.
    [[nodiscard]] static LevelFileDescription describe(const pugi::xml_node& level);
    /// The goal the children of a `GoalCriteria` element list (an empty list: no condition).
    [[nodiscard]] static LevelFileDescription::Goal goalOf(const std::vector<pugi::xml_node>& goalElements);
    /// Each numeric field of the Level element (its specific tiles and goal included) whose value is a number
    /// outside the field's playable range, one text each ("MatchSize 1000000 is not 2 to 4"), in field order. A
    /// field that is absent or no number at all is not listed: it reads as absent.
    [[nodiscard]] static std::vector<std::string> outOfRange(const pugi::xml_node& level);
    /// A character grid: the text trimmed, tabs and carriage returns deleted, split at line feeds. Spaces stay.
    [[nodiscard]] static std::vector<std::string> grid(std::string_view text);

    // Field readers, shared by every reader of a Level element. Numbers are strict decimal: leading zeros do not
    // make octal, blanks around the text are ignored, anything else (an infinity or NaN included) reads as absent
    // (with a debug line). Attributes are read by the same rules as child elements. A whole number of more than
    // kMaxDigits digits is not read (it reads as absent, with a debug line).

    /// The child's text without surrounding blanks; none when the child is absent.
    [[nodiscard]] static std::optional<std::string> text(const pugi::xml_node& level, std::string_view child);
    [[nodiscard]] static std::int32_t intField(const pugi::xml_node& level, std::string_view child,
                                               std::int32_t absent);
    [[nodiscard]] static double numberField(const pugi::xml_node& level, std::string_view child, double absent);
    [[nodiscard]] static core::common::BigInt bigIntField(const pugi::xml_node& level, std::string_view child);
    /// True only for the text "true".
    [[nodiscard]] static bool flagField(const pugi::xml_node& level, std::string_view child);
    /// A decimal integer text, strictly, with an optional "+" or "-"; none otherwise.
    [[nodiscard]] static std::optional<std::int32_t> parseInt(std::string_view text);

    [[nodiscard]] static std::int32_t intAttribute(const pugi::xml_node& node, std::string_view name,
                                                   std::int32_t absent);
    /// A decimal whole number of any size; none when absent or not one.
    [[nodiscard]] static std::optional<core::common::BigInt> bigIntAttribute(const pugi::xml_node& node,
                                                                             std::string_view name);
    /// True only for the text "1".
    [[nodiscard]] static bool oneAttribute(const pugi::xml_node& node, std::string_view name);

private:
    std::shared_ptr<pugi::xml_document> document_;
    std::vector<std::vector<pugi::xml_node>> sections_;
};

}  // namespace puzzle::data
