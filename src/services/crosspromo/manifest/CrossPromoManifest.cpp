/*
 * Turns manifest text into a read-only tree of configurations, widgets, assets sets and buttons.
 * fromText() first has parseDocument() accept or reject the text as a whole; the constructor then
 * walks the document once and copies out what it needs. From there on reading is lenient: a
 * missing attribute becomes an empty string or 0 and does not reject the manifest.
 */
#include "services/crosspromo/manifest/CrossPromoManifest.hpp"

#include <cctype>
#include <charconv>
#include <system_error>

#include "core/common/util/NumberConversion.hpp"

namespace services::crosspromo::manifest {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because std::tolower is undefined for negative char values, which
        // bytes above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Whether the text is a whole decimal number: sign, digits with an optional fraction, optional exponent.
bool isDecimal(std::string_view s) {
    // For "-.5e3" the index passes the sign, the point and one digit, then the exponent, and ends
    // at 5, the full length. "12px" stops at 2 of 4 and is refused.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // Digits on either side of the point count together, so "5." and ".5" pass while "." and "-"
    // do not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == s.size();
}

std::string text(const pugi::xml_node& node, const char* name) {
    // pugixml answers a missing attribute with an empty value, not null, so building the string is
    // well defined.
    return node.attribute(name).value();
}

std::int32_t integer(const pugi::xml_node& node, const char* name) {
    return CrossPromoManifest::readInteger(node.attribute(name).value());
}

std::shared_ptr<const CrossPromoWidgetAssets> buildAssets(const pugi::xml_node& node) {
    CrossPromoWidgetAssets::Images images;
    // Element names are not checked here: each child element counts as an image, and comments or
    // text are skipped.
    for (const auto& image : node.children()) {
        if (image.type() != pugi::node_element) continue;
        images.push_back(std::make_shared<const CrossPromoImage>(text(image, "name"), text(image, "fileName")));
    }
    return std::make_shared<const CrossPromoWidgetAssets>(integer(node, "texturesSetIndex"),
                                                          text(node, "guiConfigFile"), std::move(images));
}

std::shared_ptr<const CrossPromoWidget> buildWidget(const pugi::xml_node& node) {
    CrossPromoWidget::AssetsSets assets;
    std::vector<WidgetButtonInfo> buttons;
    // Sets and buttons keep document order. Several "buttons" blocks add to one list, and each
    // "assets" element adds its own set; other elements are ignored.
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (equalsIgnoringCase(child.name(), "assets")) {
            assets.push_back(buildAssets(child));
        } else if (equalsIgnoringCase(child.name(), "buttons")) {
            for (const auto& button : child.children()) {
                if (button.type() != pugi::node_element) continue;
                buttons.emplace_back(text(button, "name"), text(button, "landingUrl"));
            }
        }
    }
    return std::make_shared<const CrossPromoWidget>(text(node, "id"), text(node, "type"), text(node, "assetsUrl"),
                                                    text(node, "hitAreaButtonName"), text(node, "closeButtonName"),
                                                    std::move(assets), std::move(buttons));
}

}  // namespace

std::int32_t CrossPromoManifest::readInteger(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    // Also guards the steps below: an empty text ends here, so front() is valid, and so do "inf"
    // and "nan", which from_chars would accept.
    if (!isDecimal(s)) return 0;
    bool negative = false;
    // from_chars takes no leading plus, so the sign is removed first and put back at the end: "+7"
    // is read as 7.
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Out of range: an exponent too large reads as infinity (0), one too small as 0.
    if (error != std::errc{} || end != s.data() + s.size()) return 0;
    return core::common::util::NumberConversion::toInt32(negative ? -value : value);
}

std::shared_ptr<const pugi::xml_document> CrossPromoManifest::parseDocument(std::string_view text) {
    // load_buffer copies the text, so the caller's view need not outlive this call.
    auto document = std::make_shared<pugi::xml_document>();
    // pugixml expands no entities beyond the predefined five and reads no DOCTYPE. As a fragment it keeps the
    // text beside the root, which a well-formed document has none of; it also takes several roots.
    const auto parsed =
        document->load_buffer(text.data(), text.size(), (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_pi);
    if (!parsed) return nullptr;
    int roots = 0;
    for (const auto& node : document->children()) {
        if (node.type() == pugi::node_element) ++roots;
        // Whitespace around the root makes no node under parse_default, so a trailing newline is
        // fine; real text there rejects the document.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return nullptr;
    }
    // Fragment mode also accepts input with no element at all, so zero roots must be refused here
    // as well as two.
    if (roots != 1) return nullptr;
    return document;
}

std::shared_ptr<const CrossPromoManifest> CrossPromoManifest::fromText(std::string_view text) {
    auto document = parseDocument(text);
    if (!document) return nullptr;
    return std::make_shared<const CrossPromoManifest>(std::move(document));
}

CrossPromoManifest::CrossPromoManifest(std::shared_ptr<const pugi::xml_document> document)
    : xml_(document ? std::move(document) : std::make_shared<const pugi::xml_document>()) {
    // With a null document this is an empty node: version 0, an empty promoType and no
    // configurations follow without further checks.
    const auto root = xml_->document_element();
    version_ = integer(root, "version");
    promoType_ = text(root, "promoType");
    for (const auto& configuration : root.children()) {
        if (configuration.type() != pugi::node_element) continue;
        CrossPromoConfiguration::Widgets widgets;
        for (const auto& widget : configuration.children()) {
            if (widget.type() != pugi::node_element) continue;
            widgets.push_back(buildWidget(widget));
        }
        // Each element under the root becomes a configuration, even one without widgets. They stay
        // in document order; the "order" value is stored, not applied here.
        configurations_.push_back(
            std::make_shared<const CrossPromoConfiguration>(text(configuration, "id"), integer(configuration, "order"),
                                                            text(configuration, "landingUrl"), std::move(widgets)));
    }
}

}  // namespace services::crosspromo::manifest
