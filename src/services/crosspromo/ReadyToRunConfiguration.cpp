/*
 * Copies the chosen widget's id and lower-cased type into the plain fields callers read, while
 * holding on to the manifest objects behind them.
 */
#include "services/crosspromo/ReadyToRunConfiguration.hpp"

#include <algorithm>

#include "services/crosspromo/manifest/CrossPromoWidget.hpp"

namespace services::crosspromo {

ReadyToRunConfiguration::ReadyToRunConfiguration(std::shared_ptr<const manifest::CrossPromoConfiguration> configuration,
                                                 std::shared_ptr<const manifest::CrossPromoWidget> widget)
    : configuration_(std::move(configuration)), widget_(std::move(widget)) {
    // Without a widget, type and id stay empty.
    if (!widget_) return;
    type = widget_->type();
    // Only A to Z change, whatever the locale: "popupWithMenu" becomes "popupwithmenu".
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    id = widget_->id();
}

}  // namespace services::crosspromo
