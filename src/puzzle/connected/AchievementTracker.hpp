// One achievement of the achievement file at work: its counters and handlers, listening on the bus for the
// events its rules name, and reporting "onAchievementComplete", "onAchievementPercent" and "onAchievementStep"
// on itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/display/EventDispatcher.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/connected/AchievementParams.hpp"
#include "puzzle/connected/AchievementValues.hpp"

namespace core {
class IApplicationContext;
}
namespace core::eventbus {
class IVelEventBus;
}

namespace puzzle::connected {

class AchievementEventHandler;

/// Owns its handlers and counters; holds the bus weakly and its listeners there until destroy(). After
/// destroy() it hears nothing and reports nothing. A shared tracker keeps itself alive while it handles a bus
/// event, so a report may drop the last other reference.
class AchievementTracker : public platform::display::EventDispatcher,
                           public std::enable_shared_from_this<AchievementTracker> {
public:
    /// Internal calls nested deeper than this stop the event's handling.
    static constexpr int kMaxCallDepth = 16;

    /// Reads the counters and handlers of the `achievement` element (which it need not outlive) and listens on
    /// the context's bus once for each handler's name.
    AchievementTracker(const std::shared_ptr<core::IApplicationContext>& context, const pugi::xml_node& achievement);
    ~AchievementTracker() override;

    /// Runs the handler of that name with `params` as the event's data; nothing when there is none.
    void triggerEventHandler(std::string_view name, const AchievementParams& params = {});
    /// The handler of an internal event called by an effect, one level deeper; past kMaxCallDepth it logs and
    /// stops the rest of the event.
    void callEventHandler(std::string_view name, const AchievementParams& params);
    /// Logs the report and sends an event of type `name` on the tracker with its id and the progress.
    void dispatchAchievementProgressEvent(std::string_view name, std::int32_t value);
    /// Logs and returns a summary of every counter and every field of the data.
    std::string toString(std::string_view eventName, const AchievementParams& params) const;
    void destroy();

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const AchievementCounters& counters() const { return counters_; }
    /// Destroyed, or the event in hand has run into the depth limit.
    [[nodiscard]] bool stopped() const { return destroyed_ || aborted_; }

private:
    void onBusEvent(platform::display::Event& event);
    void runHandler(std::string_view name, const AchievementParams& params);

    std::weak_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::string id_;
    std::string name_;
    AchievementCounters counters_;
    std::map<std::string, std::shared_ptr<AchievementEventHandler>, std::less<>> handlers_;
    platform::events::SubscriptionSet busListeners_;
    int depth_ = 0;
    bool aborted_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::connected
