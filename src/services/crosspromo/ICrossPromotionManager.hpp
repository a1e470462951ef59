// The cross-promotion of the maker's other games between levels; served by the cross-promotion module.
#pragma once

#include <string>
#include <string_view>

namespace services::crosspromo {

/// Shared by the module with whoever asks the context for it.
class ICrossPromotionManager {
public:
    static constexpr std::string_view kQualifiedName = "core.crosspromo::ICrossPromotionManager";
    virtual ~ICrossPromotionManager() = default;
    /// False while no manifest address is set: the service stays off.
    [[nodiscard]] virtual bool isEnabled() const = 0;
    /// Whether a widget is ready to be shown.
    [[nodiscard]] virtual bool hasWidget() const = 0;
};

}  // namespace services::crosspromo
