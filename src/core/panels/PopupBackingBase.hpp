// What a popup asks of its frame: appear, disappear and release; the game's popup frame derives from it.
#pragma once

#include "platform/display/DisplayObjectContainer.hpp"

namespace core::panels {

/// The popup's container owns it as a child; the popup releases it through destroy().
class PopupBackingBase : public platform::display::Sprite {
public:
    virtual void appear() {}
    virtual void disappear() {}
    /// Stops its animations and pending calls; nothing of it runs afterwards.
    virtual void destroy() {}
};

}  // namespace core::panels
