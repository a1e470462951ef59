#include "core/app/ApplicationView.hpp"

#include <algorithm>

#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace core::app {

using platform::display::DisplayFramework;

ApplicationView::~ApplicationView() {
    dispose();
}

void ApplicationView::initialize(platform::native::NativeStage& stage) {
    stage_ = stage.weakRef();
    // Our stage has no scale mode, alignment, quality or tab focus to set: the window letterboxes the canvas.
    width_ = stage.stageWidth();
    height_ = stage.stageHeight();
    stage.addEventListener(
        platform::events::Event::RESIZE, [this](platform::events::Event&) { resizeStageHandler(); }, this);
    resizeStageHandler();
}

void ApplicationView::initializeDisplay() {
    if (nativeStage() == nullptr || framework_) return;
    auto* stage = nativeStage();
    DisplayFramework::Settings settings;
    settings.viewport = {0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    settings.multitouchEnabled = true;
    settings.handleLostContext = true;  // lets the asset layer restore lost textures
    settings.showStats = showStats_;
    framework_ = std::make_unique<DisplayFramework>(*stage, std::move(settings));
    framework_->addEventListener(
        DisplayFramework::ROOT_CREATED, [this](platform::events::Event&) { onRootCreated(); }, this);
}

void ApplicationView::onRootCreated() {
    framework_->removeEventListenersOf(this);
    displayView_ = framework_->root();
    dispatchEventType(platform::events::Event::COMPLETE);
    // The "complete" listeners have run to their end; only now does the framework start.
    if (!framework_) return;
    framework_->start();
    resizeStageHandler();
}

void ApplicationView::resizeStageHandler() {
    auto* stage = nativeStage();
    if (stage == nullptr) return;
    width_ = std::max(minWidth_, stage->stageWidth());
    height_ = std::max(minHeight_, stage->stageHeight());
    if (displayView_ && framework_) {
        framework_->setViewport({0, 0, static_cast<double>(width_), static_cast<double>(height_)});
        framework_->stage().setStageWidth(width_);
        framework_->stage().setStageHeight(height_);
    }
}

void ApplicationView::dispose() {
    if (auto* stage = nativeStage()) stage->removeEventListenersOf(this);
    try {
        if (framework_) framework_->dispose();
    } catch (...) {
        // A failing framework release must not stop the shut-down.
    }
    framework_.reset();
}

}  // namespace core::app
