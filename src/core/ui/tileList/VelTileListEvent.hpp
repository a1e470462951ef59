// The tile list's two notices: a renderer was selected, and the position changed.
#pragma once

#include <string_view>

namespace core::ui::tileList {

/// Sent on the list, not bubbling; the data is an ordered_json object ({index} or {position}).
struct VelTileListEvent {
    static constexpr std::string_view SELECT = "veltilelistevent.select";
    static constexpr std::string_view POSITION_CHANGED = "veltilelistevent.position_changed";
};

}  // namespace core::ui::tileList
