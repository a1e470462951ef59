// The panel manager's display seam: the container, its size and the six layer containers.
#pragma once

#include <array>
#include <memory>

#include "core/panels/IPanelManager.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace core::panels {

/// Owns its layers; they are children of the container it was given.
class PanelManager : public IPanelManager {
public:
    enum Layer : std::size_t { Background, Panel, Dialog, Popup, PopupMessage, Top, LayerCount };

    PanelManager() = default;
    ~PanelManager() override;
    PanelManager(const PanelManager&) = delete;
    PanelManager& operator=(const PanelManager&) = delete;

    void setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>& container, int width,
                             int height) override;

    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObjectContainer>& container() const {
        return container_;
    }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& layer(Layer which) const { return layers_[which]; }

protected:
    /// A key was released on the container's stage.
    virtual void onKeyUp(platform::display::Event& event);

private:
    std::shared_ptr<platform::display::DisplayObjectContainer> container_;
    std::weak_ptr<platform::display::DisplayObject> keyStage_;
    int width_ = 0;
    int height_ = 0;
    std::array<std::shared_ptr<platform::display::Sprite>, LayerCount> layers_{};
};

}  // namespace core::panels
