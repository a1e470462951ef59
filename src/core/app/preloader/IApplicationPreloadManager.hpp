// The preloader that runs between the context's readiness and the game's creation; reports "complete".
#pragma once

#include <memory>

#include "core/app/preloader/ApplicationPreloaderView.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::app::preloader {

/// Sends "progress" (a ProgressEvent, total 1) at every progress change and "complete" at the end.
class IApplicationPreloadManager : public platform::events::EventDispatcher {
public:
    virtual void initialize() = 0;
    /// The loading-screen view; still available after destroy().
    [[nodiscard]] virtual std::shared_ptr<ApplicationPreloaderView> getView() const = 0;
    virtual void destroy() = 0;
};

}  // namespace core::app::preloader
