// The preloader: runs the preloader actions one after the other, then reports "complete" on a later turn.
#pragma once

#include <memory>
#include <vector>

#include "core/app/preloader/IApplicationPreloadManager.hpp"
#include "core/app/preloader/IApplicationPreloaderAction.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace core::app::preloader {

using PreloaderActions = std::vector<std::shared_ptr<IApplicationPreloaderAction>>;

class ApplicationPreloadManager : public IApplicationPreloadManager {
public:
    /// `tasks` carries the "later loop turn" completions; the context must outlive the manager.
    ApplicationPreloadManager(std::shared_ptr<IApplicationContext> context, PreloaderActions actions,
                              platform::runtime::TaskQueue& tasks);
    ~ApplicationPreloadManager() override;

    void initialize() override;
    [[nodiscard]] std::shared_ptr<ApplicationPreloaderView> getView() const override { return view_; }
    void destroy() override;

    /// Sum of the actions' weights, capped at 1.
    [[nodiscard]] double actionsWeight() const { return actionsWeight_; }

private:
    void runNextAction();
    void onActionDone(platform::events::Event& event);
    void reportProgress(double value);
    void finish();

    std::shared_ptr<IApplicationContext> context_;
    PreloaderActions actions_;
    platform::runtime::TaskQueue* tasks_;
    std::shared_ptr<ApplicationPreloaderView> view_;
    int actionIndex_ = -1;
    double actionsWeight_ = 0;
    double actionsProgress_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace core::app::preloader
