// The base of every game screen: layers at the cover scale (layer 0) and the fit scale (the others), and the
// hooks the flow director drives: logic, render, resize, activate, deactivate and destroy.
#pragma once

#include <memory>
#include <vector>

#include "core/panels/panelManager/Panel.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::panels {

/// Owns its layers (its children). The tween engine is the context's (platform.tween::TweenEngine), held weakly.
class BaseGamePanel : public panelManager::Panel {
public:
    explicit BaseGamePanel(IApplicationContext* context) : Panel(context) {}

    /// Rescales every layer to the current geometry, then positionElements().
    virtual void resizeStageHandler();
    /// Once per fixed logic step (dT in milliseconds).
    virtual void updateLogic(double /*dT*/) {}
    /// Once per display frame with the main loop's interpolation phase.
    virtual void renderDisplay(double /*phase*/) {}
    virtual void activate() {}
    virtual void deactivate() {}
    /// removeAllDisplayObjects(), then off its parent and disposed.
    virtual void destroy();

    [[nodiscard]] const std::vector<std::shared_ptr<platform::display::Sprite>>& layers() const { return layers_; }

protected:
    /// The number of layers (2 here).
    [[nodiscard]] virtual int numLayers() const { return 2; }
    /// Makes the layers; does not call assetsLoaded().
    void loadAssets() override;
    virtual void buildElements() {}
    virtual void positionElements() {}
    virtual void exit() {}
    /// Every direct child, last first: listeners removed, taken off, stopped (movie clips), taken off the
    /// stage's animator, disposed.
    void removeAllDisplayObjects();
    /// The context's tween engine, or null.
    [[nodiscard]] std::shared_ptr<platform::tween::TweenEngine> tweens() const;

    std::vector<std::shared_ptr<platform::display::Sprite>> layers_;
};

}  // namespace core::panels
