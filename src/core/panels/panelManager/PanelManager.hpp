// The panel manager: named panel factories, the open list, six display layers, the dialog queue and Escape.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/panels/panelManager/Dialog.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/panels/panelManager/Panel.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace core::panels::panelManager {

/// Owns its layer sprites (children of the container it is given) and the open panels' entries; the layers
/// own the panels' display. The context is borrowed and may be null.
class PanelManager : public IPanelManager {
public:
    explicit PanelManager(IApplicationContext* context = nullptr);
    ~PanelManager() override;
    PanelManager(const PanelManager&) = delete;
    PanelManager& operator=(const PanelManager&) = delete;

    std::shared_ptr<IPanel> open(const std::string& namePanel, std::any data = {}, bool reopenIfExists = true,
                                 int layer = -1, bool singleOpenDialog = false, int timeOutOpenDialog = 0) override;
    void closeByName(const std::string& namePanel, bool allInstances = false) override;
    void close(const std::shared_ptr<IPanel>& panelToClose) override;
    void bringPanelToFront(const std::string& namePanel) override;
    void bringPanelToBack(const std::string& namePanel) override;
    void updateSize(int width, int height) override;
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<IPanel>>> getPanel(
        const std::string& namePanel) const override;
    void findPanels(std::string_view namePanel, std::vector<std::shared_ptr<IPanel>>& into) const override;
    void closeAllDialog() override;
    using IPanelManager::registerPanel;
    void registerPanel(const std::string& panelName, PanelFactory factory, bool isDialog = false) override;
    void setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>& container, int width,
                             int height) override;

    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObjectContainer>& container() const {
        return parent_;
    }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// The layer sprite of a layer number (1 to 6), or null.
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> layerSprite(int layer) const;
    /// The open panels, oldest first.
    [[nodiscard]] const std::vector<std::shared_ptr<Panel>>& openPanels() const { return listOpenPanel_; }
    [[nodiscard]] std::size_t queuedDialogs() const { return listDialogWaitOpen_.size(); }

protected:
    /// A key was released on the container's stage.
    virtual void keyHandler(std::uint32_t keyCode);

private:
    struct Registration {
        PanelFactory factory;
        bool isDialog = false;
    };
    struct DialogRequest {
        std::string namePanel;
        std::any data;
        bool reopenIfExists = true;
        int layer = -1;
        int timeOutOpenDialog = 0;
        int time = 0;
    };

    void closePanel(const std::shared_ptr<Panel>& panel);
    void closePanelHandler(const std::shared_ptr<Panel>& panel);
    void checkDialogOpen();
    [[nodiscard]] bool isOpen(const Panel* panel) const;

    IApplicationContext* context_;
    std::shared_ptr<platform::display::DisplayObjectContainer> parent_;
    std::weak_ptr<platform::display::DisplayObject> keyStage_;
    int width_ = 0;
    int height_ = 0;
    std::map<std::string, Registration, std::less<>> listPanel_;
    std::vector<std::shared_ptr<Panel>> listOpenPanel_;
    std::array<std::shared_ptr<platform::display::Sprite>, 6> listLayer_{};
    std::deque<DialogRequest> listDialogWaitOpen_;
};

}  // namespace core::panels::panelManager
