// The application's event bus: the plain channel of the platform bus plus a channel of display events.
#pragma once

#include <any>
#include <functional>
#include <string_view>

#include "core/eventbus/Topic.hpp"
#include "platform/display/Event.hpp"
#include "platform/events/IEventBus.hpp"
#include "platform/events/Listener.hpp"
#include "platform/events/Subscription.hpp"

namespace core::eventbus {

/// The two channels never meet: a display event reaches only display listeners, a runtime event only plain
/// listeners, even when the type texts are equal. Plain topics are key texts: pass `Topic(x).key()`.
///
/// Display listeners: a listener made with platform::events::memberListener carries an identity ("the same
/// function of the same object") and is registered once per (type, topic); removal by that identity, by the
/// listener itself or by the returned id. A plain callback has no identity: every add is a new registration,
/// removed only by its id.
///
/// A display dispatch calls the listeners present when it started, in order; one added meanwhile is not called
/// by it, one removed meanwhile is skipped. A listener that throws ends the dispatch and the exception reaches
/// the caller. The bus keeps the callables; it never owns a listener's object.
class IVelEventBus : public platform::events::IEventBus {
public:
    static constexpr std::string_view kQualifiedName = "core.eventbus::IVelEventBus";

    using DisplayCallback = std::function<void(platform::display::Event&)>;
    using DisplayListener = platform::events::Listener<void(platform::display::Event&)>;

    /// Appends the listener to (type, topic) unless it is there already and not removed. Returns the id of its
    /// registration (the existing one for a duplicate); kNoListener for an empty callback.
    virtual platform::events::ListenerId addDisplayEventListener(std::string_view type, DisplayListener listener,
                                                                 const Topic& topic = {}) = 0;
    virtual platform::events::ListenerId addDisplayEventListener(std::string_view type, DisplayCallback callback,
                                                                 const Topic& topic = {}) = 0;
    /// As addDisplayEventListener; the listener stays while the returned Subscription does.
    [[nodiscard]] virtual platform::events::Subscription subscribeDisplay(std::string_view type,
                                                                          DisplayListener listener,
                                                                          const Topic& topic = {}) = 0;
    [[nodiscard]] virtual platform::events::Subscription subscribeDisplay(std::string_view type,
                                                                          DisplayCallback callback,
                                                                          const Topic& topic = {}) = 0;
    /// Removes every registration of the listener's identity from (type, topic); anything else does nothing.
    virtual void removeDisplayEventListener(std::string_view type, const platform::events::ListenerIdentity& identity,
                                            const Topic& topic = {}) = 0;
    virtual void removeDisplayEventListener(std::string_view type, const DisplayListener& listener,
                                            const Topic& topic = {}) = 0;
    /// Removes the registration with that id, whatever its type and topic.
    virtual void removeDisplayEventListener(platform::events::ListenerId id) = 0;
    /// Empties the display registry; a running dispatch still calls the rest of the listeners it started with.
    virtual void removeAllDisplayEventListeners() = 0;
    /// Calls the listeners of (event type, topic) with the event; the event's flags are not consulted.
    virtual void dispatchDisplayEvent(platform::display::Event& event, const Topic& topic = {}) = 0;
    /// Dispatches an event from the display framework's pool (bubbles false) and gives it back afterwards, also
    /// when a listener throws. Listeners must not keep the event; they may keep its data.
    virtual void dispatchDisplayEventWith(std::string_view type, std::any data = {}, const Topic& topic = {}) = 0;
};

}  // namespace core::eventbus
