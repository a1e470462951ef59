// The parsed cross-promotion manifest: its version, promotion type and configurations, with the document itself.
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/crosspromo/manifest/CrossPromoConfiguration.hpp"

namespace services::crosspromo::manifest {

/// Read-only once built; owns its configurations and shares the document it was built from.
class CrossPromoManifest {
public:
    using Configurations = std::vector<std::shared_ptr<const CrossPromoConfiguration>>;

    /// Builds the whole tree from the document's root element; validates and rejects nothing.
    explicit CrossPromoManifest(std::shared_ptr<const pugi::xml_document> document);

    /// Parses the text; null when it is not a well-formed XML document with a root element.
    [[nodiscard]] static std::shared_ptr<const pugi::xml_document> parseDocument(std::string_view text);
    /// The manifest of that text; null when it is not a well-formed XML document.
    [[nodiscard]] static std::shared_ptr<const CrossPromoManifest> fromText(std::string_view text);

    /// An attribute's text read as a decimal number (blanks around allowed), cut toward zero to 32 bits;
    /// 0 when absent or not a number.
    [[nodiscard]] static std::int32_t readInteger(std::string_view text);

    [[nodiscard]] std::int32_t version() const { return version_; }
    /// As written; compare it lower-cased.
    [[nodiscard]] const std::string& promoType() const { return promoType_; }
    [[nodiscard]] const Configurations& configurations() const { return configurations_; }
    [[nodiscard]] const pugi::xml_document& xml() const { return *xml_; }
    [[nodiscard]] const std::shared_ptr<const pugi::xml_document>& document() const { return xml_; }

private:
    std::shared_ptr<const pugi::xml_document> xml_;
    std::int32_t version_ = 0;
    std::string promoType_;
    Configurations configurations_;
};

}  // namespace services::crosspromo::manifest
