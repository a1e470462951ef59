// How the synchroniser reads the manifest records: their fields, the parse of a manifest text and its text form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/crosspromo/CrossPromoEvent.hpp"
#include "services/crosspromo/manifest/CrossPromoManifest.hpp"
#include "services/crosspromo/manifest/SyncStatus.hpp"

namespace services::crosspromo::sync {

using ReportEvent = services::crosspromo::CrossPromoEvent;

namespace access {

template <class T>
const T& deref(const T& value) {
    return value;
}
template <class T>
const T& deref(const std::shared_ptr<T>& pointer) {
    return *pointer;
}

inline std::int32_t version(const manifest::CrossPromoManifest& m) {
    return m.version();
}
inline const auto& configurations(const manifest::CrossPromoManifest& m) {
    return m.configurations();
}
inline const std::string& id(const manifest::CrossPromoConfiguration& c) {
    return c.id();
}
inline const auto& widgets(const manifest::CrossPromoConfiguration& c) {
    return c.widgets();
}
inline const std::string& id(const manifest::CrossPromoWidget& w) {
    return w.id();
}
inline const std::string& assetsUrl(const manifest::CrossPromoWidget& w) {
    return w.assetsUrl();
}
/// The widget's assets set for that index, or null.
inline const manifest::CrossPromoWidgetAssets* assetsFor(const manifest::CrossPromoWidget& w, std::int32_t index) {
    const auto assets = w.getAssets(index);
    return assets ? &*assets : nullptr;
}
inline const std::string& guiConfigName(const manifest::CrossPromoWidgetAssets& a) {
    return a.guiConfigName();
}
inline const auto& images(const manifest::CrossPromoWidgetAssets& a) {
    return a.images();
}
inline const std::string& name(const manifest::CrossPromoImage& i) {
    return i.name();
}
inline const std::string& fileName(const manifest::CrossPromoImage& i) {
    return i.fileName();
}

/// The manifest of a well-formed XML text; null for any other text and for an HTML page.
[[nodiscard]] std::shared_ptr<const manifest::CrossPromoManifest> parseManifest(std::string_view text);
/// The manifest's document as XML text (UTF-8, no byte-order mark).
[[nodiscard]] std::string manifestText(const manifest::CrossPromoManifest& m);

}  // namespace access
}  // namespace services::crosspromo::sync
