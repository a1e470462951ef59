// The base of every panel: a sprite that builds itself in initialize() and closes through its hide transition.
#pragma once

#include <any>
#include <memory>
#include <string>

#include "core/IApplicationContext.hpp"
#include "core/fsm/IFSM.hpp"
#include "core/panels/lifecycle/BasePanelFSMConfiguration.hpp"
#include "core/panels/panelManager/IPanel.hpp"
#include "core/panels/transition/IPanelTransition.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"

namespace core::panels::panelManager {

/// Made by the panel manager with the application context (borrowed: it outlives every panel). Owns its
/// transitions and its state machine.
class Panel : public platform::display::Sprite, public IPanel {
public:
    explicit Panel(IApplicationContext* context) : context_(context) {}
    ~Panel() override;

    /// Reserved to the manager; runs once. Stores the values, makes the state machine "fsm.panel.<name>",
    /// runs loadAssets() and then makes the missing transitions.
    void initialize(const std::string& name, std::any data, int width, int height);

    [[nodiscard]] const std::string& name() const override { return panelName_; }
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    /// PANEL; subclasses override it to choose another default layer.
    [[nodiscard]] int layer() const override;
    [[nodiscard]] const std::any& data() const override { return data_; }
    void setData(std::any data) override { data_ = std::move(data); }
    [[nodiscard]] int panelWidth() const override { return width_; }
    [[nodiscard]] int panelHeight() const override { return height_; }
    void close() override;

    /// Reserved to the manager: stores the size and calls updatePosition.
    void updateSizeInternal(int width, int height);

    [[nodiscard]] const std::shared_ptr<core::fsm::IFSM>& fsm() const { return fsm_; }

protected:
    virtual void open() {}
    virtual void updatePosition(int /*width*/, int /*height*/) {}
    /// Calls assetsLoaded() at once.
    virtual void loadAssets() { assetsLoaded(); }
    /// open(), updatePosition(width, height), then the show transition.
    void assetsLoaded();
    [[nodiscard]] virtual std::unique_ptr<transition::IPanelTransition> createShowTransition();
    [[nodiscard]] virtual std::unique_ptr<transition::IPanelTransition> createHideTransition();
    /// The show transition has finished: "--Show scene <name>".
    virtual void doSceneShowing();
    /// The hide transition has finished: "--Hide scene <name>", then (once) "close" on the panel.
    virtual void doSceneHiding();
    [[nodiscard]] virtual std::shared_ptr<lifecycle::BasePanelFSMConfiguration> createFSMConfiguration();

    IApplicationContext* context_;
    std::shared_ptr<core::fsm::IFSM> fsm_;

private:
    bool initialized_ = false;
    std::string panelName_;
    std::any data_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<transition::IPanelTransition> showTransition_;
    std::unique_ptr<transition::IPanelTransition> hideTransition_;
    platform::events::Subscription showListener_;
    platform::events::Subscription hideListener_;
};

}  // namespace core::panels::panelManager
