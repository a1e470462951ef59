// The cross-promotion of the maker's other games between levels; served by the cross-promotion module.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "services/crosspromo/CrossPromoEvent.hpp"

namespace services::crosspromo {

/// One widget of the manifest that is ready to run.
struct WidgetConfiguration {
    /// "popupwithmenu" and the manifest's other kinds.
    std::string type;
    std::string id;
};

/// Shared by the module with whoever asks the context for it. Reports its progress as CrossPromoEvent on itself.
class ICrossPromotionManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.crosspromo::ICrossPromotionManager";
    static constexpr std::string_view POPUP_WITH_MENU = "popupwithmenu";
    /// The panel key a "popupwithmenu" widget opens under.
    static constexpr std::string_view POPUP_WITH_MENU_PANEL = "widget.popupWithMenu";

    /// False while no manifest address is set: the service stays off.
    [[nodiscard]] virtual bool isEnabled() const = 0;
    /// Whether a widget is ready to be shown.
    [[nodiscard]] virtual bool hasWidget() const = 0;
    /// Restarts the rotation over the cached manifest of that texture set; reports "init.finished".
    virtual void init(int texturesSetIndex) = 0;
    /// Loads the remote manifest and the widget files; reports "sync.allSyncSuccess" or "sync.allSyncFailed".
    virtual void synchronize() = 0;
    /// A ready widget of that type, or null; a call that finds one moves the rotation on.
    [[nodiscard]] virtual std::shared_ptr<WidgetConfiguration> findReadyToRunWidget(std::string_view type) = 0;
    /// Opens the widget's panel, then reports "widget.open" with the panel key.
    virtual void runWidget(const std::shared_ptr<WidgetConfiguration>& configuration) = 0;
};

}  // namespace services::crosspromo
