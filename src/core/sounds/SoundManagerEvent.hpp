// The events the sound manager sends about its loads.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace core::sounds {

/// `data` carries an nlohmann::ordered_json: {"ratio": 1} for the progress, {"packNumber": n} for a pack.
class SoundManagerEvent : public platform::events::Event {
public:
    static constexpr std::string_view INITIALIZED = "soundmanagerevent.initialized";
    static constexpr std::string_view LOADING_PROGRESS = "soundmanagerevent.loading_progress";
    static constexpr std::string_view OTHER_SOUND_LOADED = "otherSoundLoaded";
    static constexpr std::string_view SOUNDS_PACK_LOADED = "soundPackLoaded";

    explicit SoundManagerEvent(std::string type, bool bubbles = false, std::any data = {})
        : Event(std::move(type), bubbles), data(std::move(data)) {}

    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override {
        return std::make_shared<SoundManagerEvent>(type(), bubbles(), data);
    }

    std::any data;
};

}  // namespace core::sounds
