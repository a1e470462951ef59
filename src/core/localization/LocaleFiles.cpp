/*
 * Turns raw locale bytes into an XML document and then into plain lists that no longer depend on
 * it. A caller parses first, checks for null, and passes the document to the reader that suits the
 * file kind. Both readers accept either a whole document or its root element.
 */
#include "core/localization/LocaleFiles.hpp"

#include <pugixml.hpp>
#include <string_view>

namespace core::localization {

namespace {

/// The root element of a document, or the element itself.
pugi::xml_node rootOf(const pugi::xml_node& document) {
    if (document.type() != pugi::node_document) return document;
    for (const pugi::xml_node child : document.children())
        if (child.type() == pugi::node_element) return child;
    // A null node has no children, so the readers then return empty lists.
    return {};
}

std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string withLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound check lets a lone backslash at the end through unchanged. The four characters
        // a, backslash, n, b become three: a, line feed, b.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<pugi::xml_document> LocaleFiles::parse(std::span<const std::uint8_t> bytes) {
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer works on its own copy, so the bytes may be released once this returns.
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result || !doc->document_element()) return nullptr;
    return doc;
}

std::vector<LocaleFiles::Text> LocaleFiles::texts(const pugi::xml_node& document) {
    std::vector<Text> out;
    const pugi::xml_node root = rootOf(document);
    for (const pugi::xml_node group : root.children("Texts")) {
        for (const pugi::xml_node entry : group.children()) {
            if (entry.type() != pugi::node_element) continue;
            std::string content;
            // Only text directly inside the entry counts; text within nested elements is left out.
            for (const pugi::xml_node part : entry.children())
                if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) content += part.value();
            // Trimming comes first, so a written backslash-n at either end survives as a line
            // feed, while real line breaks there are removed.
            out.push_back({entry.attribute("key").value(), withLineFeeds(trimmed(content))});
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> LocaleFiles::fallbacks(const pugi::xml_node& document) {
    std::vector<std::pair<std::string, std::string>> out;
    const pugi::xml_node root = rootOf(document);
    for (const pugi::xml_node row : root.children())
        if (row.type() == pugi::node_element)
            out.emplace_back(row.attribute("prefix").value(), row.attribute("locale").value());
    return out;
}

}  // namespace core::localization
