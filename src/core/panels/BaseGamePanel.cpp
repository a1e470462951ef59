/*
 * Builds a screen's stack of scaled layers, rescales them when the stage changes and tears the
 * display children down. The position in layers_ decides the scale, so making and resizing the
 * layers must use the same rule. Derived screens place their content through positionElements(),
 * which a resize calls after the scales are set.
 */
#include "core/panels/BaseGamePanel.hpp"

#include "core/panels/PanelGeometry.hpp"
#include "platform/display/IAnimatable.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"

namespace core::panels {

void BaseGamePanel::loadAssets() {
    const PanelGeometry& g = PanelGeometry::current();
    for (int i = 0; i < numLayers(); ++i) {
        auto layer = std::make_shared<platform::display::Sprite>();
        layer->setScale(i == 0 ? g.backgroundScaleFactor : g.contentScaleFactor);
        addChild(layer);
        layers_.push_back(layer);
    }
}

void BaseGamePanel::resizeStageHandler() {
    const PanelGeometry& g = PanelGeometry::current();
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->setScale(i == 0 ? g.backgroundScaleFactor : g.contentScaleFactor);
    positionElements();
}

void BaseGamePanel::removeAllDisplayObjects() {
    while (numChildren() > 0) {
        // The shared pointer keeps the child alive after removeChild() drops the parent's hold,
        // since the steps below still use it.
        const std::shared_ptr<platform::display::DisplayObject> child = getChildAt(numChildren() - 1);
        child->removeEventListeners();
        // Read before the removal, because a child taken off its parent no longer reaches the
        // stage whose juggler may hold it.
        auto* stage = child->stage();
        removeChild(child.get());
        if (auto* clip = dynamic_cast<platform::display::MovieClip*>(child.get())) clip->stop();
        if (auto* animated = dynamic_cast<platform::display::IAnimatable*>(child.get()); animated && stage != nullptr)
            stage->juggler().remove(animated);
        child->dispose();
    }
    layers_.clear();
}

void BaseGamePanel::destroy() {
    removeAllDisplayObjects();
    removeFromParent(true);
}

std::shared_ptr<platform::tween::TweenEngine> BaseGamePanel::tweens() const {
    return context_ != nullptr ? context_->getRealization<platform::tween::TweenEngine>() : nullptr;
}

}  // namespace core::panels
