#include "services/crosspromo/sync/ManifestAccess.hpp"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <sstream>

namespace services::crosspromo::sync::access {

std::shared_ptr<const manifest::CrossPromoManifest> parseManifest(std::string_view text) {
    auto document = manifest::CrossPromoManifest::parseDocument(text);
    if (!document || !document->document_element()) return nullptr;
    // An error page served with a success status is no manifest: it would replace the cached one.
    std::string root = document->document_element().name();
    std::transform(root.begin(), root.end(), root.begin(), [](unsigned char c) { return std::tolower(c); });
    if (root == "html") return nullptr;
    return std::make_shared<const manifest::CrossPromoManifest>(std::move(document));
}

std::string manifestText(const manifest::CrossPromoManifest& m) {
    std::ostringstream out;
    m.xml().save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

}  // namespace services::crosspromo::sync::access
