// The cross-promotion service's reports, sent by the synchroniser and the manager on themselves; none bubbles.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"
#include "services/crosspromo/manifest/WidgetButtonInfo.hpp"

namespace services::crosspromo {

using manifest::WidgetButtonInfo;

/// Its extras are read-only: a code, a message (null unless given) and opaque data (a panel key, a WidgetButtonInfo).
class CrossPromoEvent : public platform::events::Event {
public:
    // Listeners match on the text, not on the identifier, and the two don't always agree:
    // MANIFEST_SYNCHRONIZED carries "manifestSyncSuccess". Changing a string therefore cuts off
    // whoever subscribes by literal.
    static constexpr std::string_view TYPE_LOCAL_MANIFEST_LOADING_SUCCESS =
        "crosspromo.event.sync.localManifestLoadingSuccess";
    static constexpr std::string_view TYPE_LOCAL_MANIFEST_LOADING_FAILED =
        "crosspromo.event.sync.localManifestLoadingFailed";
    static constexpr std::string_view TYPE_REMOTE_MANIFEST_LOADING_SUCCESS =
        "crosspromo.event.sync.remoteManifestLoadingSuccess";
    static constexpr std::string_view TYPE_REMOTE_MANIFEST_LOADING_FAILED =
        "crosspromo.event.sync.remoteManifestLoadingFailed";
    static constexpr std::string_view TYPE_MANIFEST_SYNCHRONIZED = "crosspromo.event.sync.manifestSyncSuccess";
    static constexpr std::string_view TYPE_MANIFEST_SYNCHRONIZATION_FAILED = "crosspromo.event.sync.manifestSyncFailed";
    static constexpr std::string_view TYPE_INITIALIZATION_FINISHED = "crosspromo.event.init.finished";
    static constexpr std::string_view TYPE_ALL_SYNCRONIZATION_SUCCESS = "crosspromo.event.sync.allSyncSuccess";
    static constexpr std::string_view TYPE_ALL_SYNCRONIZATION_FAILED = "crosspromo.event.sync.allSyncFailed";
    static constexpr std::string_view TYPE_WIDGET_OPEN = "crosspromo.event.widget.open";
    static constexpr std::string_view TYPE_WIDGET_CLOSE_BUTTON_PRESSED = "crosspromo.event.widget.closeButtonPressed";
    static constexpr std::string_view TYPE_WIDGET_MENU_BUTTON_PRESSED = "crosspromo.event.widget.menuButtonPressed";
    static constexpr std::string_view TYPE_WIDGET_HIT_AREA_PRESSED = "crosspromo.event.widget.hitAreaPressed";
    static constexpr std::string_view TYPE_WIDGET_CLOSED = "crosspromo.event.widget.closed";

    // The short names the game's flow listens by.
    static constexpr std::string_view INIT_FINISHED = TYPE_INITIALIZATION_FINISHED;
    // An alias of the long constant, not a second report: both hold the same text, so one dispatch
    // reaches listeners registered under either name.
    static constexpr std::string_view SYNC_ALL_SUCCESS = TYPE_ALL_SYNCRONIZATION_SUCCESS;
    static constexpr std::string_view SYNC_ALL_FAILED = TYPE_ALL_SYNCRONIZATION_FAILED;
    static constexpr std::string_view WIDGET_OPEN = TYPE_WIDGET_OPEN;
    static constexpr std::string_view WIDGET_MENU_BUTTON_PRESSED = TYPE_WIDGET_MENU_BUTTON_PRESSED;
    static constexpr std::string_view WIDGET_HIT_AREA_PRESSED = TYPE_WIDGET_HIT_AREA_PRESSED;
    static constexpr std::string_view WIDGET_CLOSED = TYPE_WIDGET_CLOSED;

    // The type is copied into an owned string, so the view passed in need only last for this call.
    // Message and data are taken by value and moved into place. Leaving out the message gives a
    // null one, which is different from an empty one.
    explicit CrossPromoEvent(std::string_view type, std::int32_t code = 0,
                             std::optional<std::string> message = std::nullopt, std::any data = {},
                             bool bubbles = false, bool cancelable = false)
        : Event(std::string(type), bubbles, cancelable),
          code_(code),
          message_(std::move(message)),
          data_(std::move(data)) {}

    /// "crosspromo.event.widget.open" as the manager sends it: the empty message and the panel key.
    [[nodiscard]] static CrossPromoEvent widgetOpen(std::string panelKey) {
        // The message is present but empty, so a test for null finds one here. The key is stored
        // as std::string, and std::any_cast needs that exact type: asking for a string_view or a
        // const char* fails.
        return CrossPromoEvent(TYPE_WIDGET_OPEN, 0, std::string(), std::any(std::move(panelKey)));
    }

    // Copies the whole event, extras included, under its real type, so a listener of the copy can
    // still read code, message and data.
    [[nodiscard]] std::shared_ptr<Event> clone() const override {
        auto copy = std::make_shared<CrossPromoEvent>(*this);
        // The copy constructor also brings over the state of a dispatch in progress; resetting it
        // lets the copy be sent as a fresh event.
        copy->resetDispatchState();
        return copy;
    }

    [[nodiscard]] std::int32_t code() const { return code_; }
    // Null when the sender gave none. Check before dereferencing, as most fields here have
    // defaults.
    [[nodiscard]] const std::optional<std::string>& message() const { return message_; }
    // The reference points into the event and ends with it; copy the value out to keep it after
    // the listener returns.
    [[nodiscard]] const std::any& data() const { return data_; }

private:
    std::int32_t code_;
    std::optional<std::string> message_;
    // Copying the event copies the held value, but a shared_ptr inside would still point at the
    // same object.
    std::any data_;
};

}  // namespace services::crosspromo
