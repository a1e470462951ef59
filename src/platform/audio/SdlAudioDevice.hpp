// The desktop audio device: SDL's output opened for float32 stereo, one callback that mixes the voice table,
// and a feeder thread that keeps the rings of streamed sounds topped up, off the callback.
// The task queue is borrowed and must outlive the device; closing the device stops the feeder and the callback.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/IAudioDevice.hpp"

namespace platform::events {
class TaskQueue;
}

namespace platform::audio {

class SdlAudioDevice;

/// The open device, or null with SDL's reason.
struct SdlAudioDeviceResult {
    std::unique_ptr<SdlAudioDevice> device;
    std::string error;
    explicit operator bool() const { return device != nullptr; }
};

class SdlAudioDevice final : public IAudioDevice {
    struct Passkey {};

public:
    /// Frames per callback: about 21 ms at 48000 Hz.
    static constexpr int kBufferFrames = 1024;
    /// How often the feeder tops the streams up: a small share of their ring.
    static constexpr std::chrono::milliseconds kFeedPeriod{5};

    /// Opens the default output (SDL_AUDIODRIVER chooses the driver; "dummy" plays to nowhere in real time)
    /// at 44100 or 48000 Hz; SDL converts if the hardware wants something else. Output starts at once.
    [[nodiscard]] static SdlAudioDeviceResult open(events::TaskQueue& tasks, int sampleRate = 48000);

    SdlAudioDevice(Passkey, events::TaskQueue& tasks, std::uint32_t id, std::shared_ptr<Mixer> mixer);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    [[nodiscard]] const std::shared_ptr<Mixer>& mixer() const override { return mixer_; }
    /// Collects the voices the callback finished.
    void pump() override;
    void pause() override;
    void resume() override;
    [[nodiscard]] bool isPaused() const override { return paused_; }

private:
    void feed();

    events::TaskQueue& tasks_;
    std::uint32_t id_;
    std::shared_ptr<Mixer> mixer_;
    bool paused_ = false;
    std::mutex feederMutex_;
    std::condition_variable feederWake_;
    bool stopping_ = false;
    std::thread feeder_;
};

}  // namespace platform::audio
