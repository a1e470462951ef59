// The events of sound clips and channels and of the manager's type settings.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace core::sounds {

/// `data` is opaque to the event; the manager's type events carry an nlohmann::ordered_json {"_type": type}.
class SoundClipEvent : public platform::events::Event {
public:
    static constexpr std::string_view LOADED = "sce.loaded";
    static constexpr std::string_view VOLUME_CHANGED = "sce.volchanged";
    static constexpr std::string_view MUTE_CHANGED = "sce.mutechanged";
    static constexpr std::string_view TYPE_OFF = "sce.typeoff";
    static constexpr std::string_view TYPE_ON = "sce.typeon";
    static constexpr std::string_view COMPLETE = "sce.complete";
    static constexpr std::string_view LOOP = "sce.loop";

    explicit SoundClipEvent(std::string type, bool bubbles = false, std::any data = {})
        : Event(std::move(type), bubbles), data(std::move(data)) {}

    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override {
        return std::make_shared<SoundClipEvent>(type(), bubbles(), data);
    }

    std::any data;
};

}  // namespace core::sounds
