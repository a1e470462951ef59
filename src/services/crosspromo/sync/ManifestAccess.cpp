#include "services/crosspromo/sync/ManifestAccess.hpp"

#include <pugixml.hpp>

#include <sstream>

namespace services::crosspromo::sync::access {

std::shared_ptr<const manifest::CrossPromoManifest> parseManifest(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    if (!document->load_buffer(text.data(), text.size()) || !document->document_element()) return nullptr;
    return std::make_shared<const manifest::CrossPromoManifest>(std::move(document));
}

std::string manifestText(const manifest::CrossPromoManifest& m) {
    std::ostringstream out;
    m.xml().save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

}  // namespace services::crosspromo::sync::access
