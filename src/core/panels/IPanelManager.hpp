// Draws every panel into the display container it is given, in six layers.
#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"

namespace core::panels {

class IPanelManager {
public:
    static constexpr std::string_view kQualifiedName = "core.panels::IPanelManager";
    virtual ~IPanelManager() = default;
    /// Called once, before the game object is made, with the view's size in whole pixels.
    virtual void setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>& container,
                                     int width, int height) = 0;
};

}  // namespace core::panels
