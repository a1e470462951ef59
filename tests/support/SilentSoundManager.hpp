// A sound manager that holds and plays nothing; fakes override the calls they watch.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/sounds/ISoundManager.hpp"

namespace testing_support {

// Gives the overridden calls empty bodies or fixed answers and keeps no state, so nothing passed
// to one call shows in the result of another. After muteSoundType(1, true), for example,
// isSoundTypeMuted(1) still returns false.
class SilentSoundManager : public core::sounds::ISoundManager {
public:
    void initialize(const pugi::xml_node&, BatchPtr, std::shared_ptr<core::sounds::ISoundLibrary>) override {}
    // Null even for an id that was just handed to addSound, so code under test must cope with a
    // missing clip.
    [[nodiscard]] std::shared_ptr<core::sounds::ISoundClip> getSound(std::string_view) override { return nullptr; }
    void addSound(std::shared_ptr<platform::audio::Sound>, std::shared_ptr<core::sounds::SoundClipParams>) override {}
    void removeSound(std::string_view) override {}
    [[nodiscard]] std::int32_t getNumSounds(std::int32_t) const override { return 0; }
    // Neither callback is ever invoked, so code that waits for one to continue will not get past
    // this point. The returned channel is null as well.
    std::shared_ptr<core::sounds::ISoundClipChannel> playSound(std::string_view, double, double, std::int32_t, double,
                                                               Callback, Callback) override {
        return nullptr;
    }
    void stopSound(std::string_view) override {}
    void pauseSound(std::string_view) override {}
    void resumeSound(std::string_view) override {}
    void stopAllSounds(std::int32_t) override {}
    void pauseAllSounds(std::int32_t) override {}
    void resumeAllSounds(std::int32_t) override {}
    void toggleSoundType(std::int32_t) override {}
    void muteSoundType(std::int32_t, bool) override {}
    [[nodiscard]] bool isSoundTypeMuted(std::int32_t) const override { return false; }
    void setSoundTypeVolume(std::int32_t, double) override {}
    // Stays at 1 whatever setSoundTypeVolume was given; a test that reads a volume back needs its
    // own override.
    [[nodiscard]] double getSoundTypeVolume(std::int32_t) const override { return 1; }
    void addSoundWithoutParams(std::shared_ptr<platform::audio::Sound>, std::string_view, double) override {}
    void loadOtherSounds(BatchPtr) override {}
    void loadSoundsPack(std::int32_t, BatchPtr) override {}
};

}  // namespace testing_support
