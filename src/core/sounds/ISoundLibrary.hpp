// A library built into the application from which sounds are made by class name (pack -1 of the sound list).
#pragma once

#include <memory>
#include <string_view>

namespace platform::audio {
class Sound;
}

namespace core::sounds {

class ISoundLibrary {
public:
    virtual ~ISoundLibrary() = default;
    /// The sound of that class name, or null when the library holds none.
    [[nodiscard]] virtual std::shared_ptr<platform::audio::Sound> createSound(std::string_view className) = 0;
};

}  // namespace core::sounds
