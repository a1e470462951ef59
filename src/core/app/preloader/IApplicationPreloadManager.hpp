// The preloader that runs between the context's readiness and the game's creation; reports "complete".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/app/preloader/ApplicationPreloaderView.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::app::preloader {

/// Sends "progress" (a ProgressEvent, total 1) at every progress change and "complete" at the end, or
/// "preloadFailed" once when what the game needs could not be loaded (then failure() says what, and no
/// "complete" follows).
class IApplicationPreloadManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view EVENT_FAILED = "preloadFailed";
    /// What every message of a start that cannot go on begins with.
    static constexpr std::string_view CANNOT_START = "The game could not start: ";

    virtual void initialize() = 0;
    /// The loading-screen view; still available after destroy().
    [[nodiscard]] virtual std::shared_ptr<ApplicationPreloaderView> getView() const = 0;
    virtual void destroy() = 0;
    /// The message shown to the player once loading has failed; empty before.
    [[nodiscard]] virtual std::string failure() const { return {}; }
};

}  // namespace core::app::preloader
