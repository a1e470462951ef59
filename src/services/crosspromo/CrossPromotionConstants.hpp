// The cross-promotion service's promotion modes, widget types and manager statuses.
#pragma once

#include <cstdint>
#include <string_view>

namespace services::crosspromo {

class CrossPromotionConstants {
public:
    /// The one mode that changes the choice: any other promotion type rotates.
    static constexpr std::string_view MODE_RANDOM = "random";
    static constexpr std::string_view MODE_RANDOM_WITH_WEIGHTS = "random_weights";
    static constexpr std::string_view MODE_ONE_BY_ONE = "one_by_one";
    static constexpr std::string_view MODE_PRIORITY = "priority";

    /// Widget types, lower-cased: each opens its own panel.
    static constexpr std::string_view WIDGET_TYPE_FULLSCREEN = "fullscreen";
    static constexpr std::string_view WIDGET_TYPE_FULLSCREEN_WITH_MENU = "fullscreenwithmenu";
    static constexpr std::string_view WIDGET_TYPE_POPUP_WITH_MENU = "popupwithmenu";

    /// The manager's statuses (the synchroniser's are other numbers).
    static constexpr std::int32_t STATUS_NOT_INITIALIZED = 0;
    static constexpr std::int32_t STATUS_INITIALIZED = 1;
    static constexpr std::int32_t STATUS_ASSETS_SYNCHRONIZATION_INPROGRESS = 2;
    static constexpr std::int32_t STATUS_ASSETS_SYNCHRONIZATION_FAILED = 3;
    static constexpr std::int32_t STATUS_ASSETS_SYNCHRONIZED = 4;
};

}  // namespace services::crosspromo
