/*
 * Builds the six layer sprites inside the given container and listens for key releases on that
 * container's stage. The layers are added in enum order, so a later layer draws above an earlier
 * one.
 */
#include "core/panels/PanelManager.hpp"

namespace core::panels {

namespace {
constexpr std::array<const char*, PanelManager::LayerCount> kLayerNames{
    "backgroundLayer", "panelLayer", "dialogLayer", "popupLayer", "popupMessageLayer", "topLayer"};
constexpr std::string_view kKeyUp = "keyUp";
}  // namespace

PanelManager::~PanelManager() {
    // The listener holds a raw this, so it must leave the stage before the manager is gone; the
    // weak pointer covers a stage that died first.
    if (auto stage = keyStage_.lock()) stage->removeEventListenersOf(this);
}

void PanelManager::setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>& container,
                                       int width, int height) {
    container_ = container;
    width_ = width;
    height_ = height;
    if (!container) return;
    // A repeated call drops the earlier listener first, so one key release is not heard twice.
    if (auto old = keyStage_.lock()) old->removeEventListenersOf(this);
    keyStage_.reset();
    if (auto* stage = container->stage()) {
        keyStage_ = stage->weak_from_this();
        stage->addEventListener(
            kKeyUp, [this](platform::display::Event& e) { onKeyUp(e); }, this);
    }
    for (std::size_t i = 0; i < LayerCount; ++i) {
        layers_[i] = std::make_shared<platform::display::Sprite>();
        layers_[i]->name = kLayerNames[i];
        container->addChild(layers_[i]);
    }
}

void PanelManager::onKeyUp(platform::display::Event& /*event*/) {}

}  // namespace core::panels
