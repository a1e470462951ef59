#include "core/app/preloader/ApplicationPreloadManager.hpp"

#include <algorithm>

#include "core/IApplicationContext.hpp"
#include "core/app/preloader/ApplicationPreloaderActionEvent.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace core::app::preloader {

void ApplicationPreloaderView::progress(double value, double /*time*/) {
    progress_ = std::clamp(value, 0.0, 1.0);
}

void ApplicationPreloaderView::destroy() {
    while (numChildren() > 0) removeChild(children().back().get());
}

ApplicationPreloadManager::ApplicationPreloadManager(std::shared_ptr<IApplicationContext> context,
                                                     PreloaderActions actions, platform::runtime::TaskQueue& tasks)
    : context_(std::move(context)),
      actions_(std::move(actions)),
      tasks_(&tasks),
      view_(std::make_shared<ApplicationPreloaderView>()) {
    for (const auto& action : actions_) {
        if (action) actionsWeight_ += action->getProgressWeight();
    }
    actionsWeight_ = std::min(actionsWeight_, 1.0);
}

ApplicationPreloadManager::~ApplicationPreloadManager() {
    destroy();
}

void ApplicationPreloadManager::initialize() {
    std::weak_ptr<bool> alive = alive_;
    tasks_->post([this, alive] {
        if (!alive.expired()) runNextAction();
    });
}

void ApplicationPreloadManager::runNextAction() {
    if (!context_) return;
    // Skip absent entries; every action reports completion or failure, and either moves on.
    while (++actionIndex_ < static_cast<int>(actions_.size())) {
        auto& action = actions_[static_cast<std::size_t>(actionIndex_)];
        if (!action) continue;
        action->addEventListener(
            ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED,
            [this](platform::events::Event& e) { onActionDone(e); }, this);
        action->addEventListener(
            ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED,
            [this](platform::events::Event& e) { onActionDone(e); }, this);
        action->execute(*context_);
        return;
    }
    finish();
}

void ApplicationPreloadManager::onActionDone(platform::events::Event& event) {
    auto* done = event.as<ApplicationPreloaderActionEvent>();
    if (done == nullptr || done->action() == nullptr) return;
    done->action()->removeEventListenersOf(this);
    actionsProgress_ += done->action()->getProgressWeight();
    reportProgress((1.0 - actionsWeight_) + std::min(actionsProgress_, actionsWeight_));
    std::weak_ptr<bool> alive = alive_;
    tasks_->post([this, alive] {
        if (!alive.expired()) runNextAction();
    });
}

void ApplicationPreloadManager::reportProgress(double value) {
    view_->progress(value);
    platform::net::ProgressEvent event(std::string(platform::net::ProgressEvent::PROGRESS), value, 1.0);
    dispatchEvent(event);
}

void ApplicationPreloadManager::finish() {
    reportProgress(1.0);
    dispatchEventType(platform::events::Event::COMPLETE);
}

void ApplicationPreloadManager::destroy() {
    for (const auto& action : actions_) {
        if (action) action->removeEventListenersOf(this);
    }
    alive_ = std::make_shared<bool>(true);  // pending turns of the old run are dropped
    context_.reset();
}

}  // namespace core::app::preloader
