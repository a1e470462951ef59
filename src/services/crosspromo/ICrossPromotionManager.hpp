// The cross-promotion of the maker's other games between levels; served by the cross-promotion module.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "services/crosspromo/CrossPromoEvent.hpp"

namespace services::crosspromo {

/// One widget of the manifest that is ready to run; the manager's own answers are ReadyToRunConfiguration.
struct WidgetConfiguration {
    virtual ~WidgetConfiguration() = default;
    /// "popupwithmenu" and the manifest's other kinds, lower-cased.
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
    /// Whether a widget of any shown type is ready; the rotation does not move.
    [[nodiscard]] virtual bool hasWidget() const = 0;
    /// Restarts the rotation and reads the cache for that texture set (none below 0); reports "init.finished".
    virtual void init(int texturesSetIndex) = 0;
    /// Status 2, then loads the remote manifest and the widget files; reports "sync.allSyncSuccess" or
    /// "sync.allSyncFailed", possibly before it returns.
    virtual void synchronize() = 0;
    /// A ready widget of that type (compared with the widget's lower-cased type, the argument as given), or null;
    /// a call that finds one moves the one rotation every caller shares.
    [[nodiscard]] virtual std::shared_ptr<WidgetConfiguration> findReadyToRunWidget(std::string_view type) = 0;
    /// Makes the widget's textures and opens its panel, then reports "widget.open" with the panel key.
    virtual void runWidget(const std::shared_ptr<WidgetConfiguration>& configuration) = 0;
    /// Forgets the manifests and deletes the cache; status, mode and rotation stay.
    virtual void clearCache() {}
    /// The version of the manifest in hand, 0 without one.
    [[nodiscard]] virtual int getContentVersion() const { return 0; }
    /// 0 not initialised, 1 initialised, 2 synchronising, 3 failed, 4 synchronised.
    [[nodiscard]] virtual int getStatus() const { return 0; }
    /// Stops hearing the synchroniser; an open widget stays open.
    virtual void destroy() {}
};

}  // namespace services::crosspromo
