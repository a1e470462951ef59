// The contract of everything that loads: files and the resources of the resource queue.
#pragma once

#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace core::assets::fileManager {

/// Sends "complete" when loading succeeded and "error" (an error event with empty text) when it failed.
class IResource : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view ERROR = "error";

    [[nodiscard]] virtual std::string path() const = 0;
    [[nodiscard]] virtual std::string resourceId() const = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    /// 0 to 1.
    [[nodiscard]] virtual double progress() const = 0;
    virtual void load() = 0;
    virtual void unload() = 0;

protected:
    /// "error" with an empty text.
    void dispatchError();
};

/// Sends "error" (an error event with an empty text) on any dispatcher.
void dispatchErrorEvent(platform::events::EventDispatcher& target);

}  // namespace core::assets::fileManager
