#include "puzzle/data/LevelFile.hpp"

#include <charconv>
#include <cmath>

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

std::optional<std::string> LevelFile::text(const pugi::xml_node& level, std::string_view child) {
    const auto node = level.child(std::string(child).c_str());
    if (node.empty()) return std::nullopt;
    return std::string(trimmed(node.text().get()));
}

std::optional<std::int32_t> LevelFile::parseInt(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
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

}  // namespace puzzle::data
