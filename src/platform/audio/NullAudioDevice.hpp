// The audio device of headless runs and tests: no thread and no output; pump() mixes exactly as much as the
// injectable clock moved since the last pump, in blocks, topping up the streams before each, so playheads and
// streams follow that clock to the frame. What it mixed can be kept in a buffer for tests. The clock and the
// task queue are borrowed and must outlive the device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/IAudioDevice.hpp"

namespace platform::time {
class IClock;
}
namespace platform::events {
class TaskQueue;
}

namespace platform::audio {

class NullAudioDevice final : public IAudioDevice {
public:
    static constexpr int kDefaultSampleRate = 48000;

    /// Time counts from the clock's reading now.
    NullAudioDevice(const time::IClock& clock, events::TaskQueue& tasks, int sampleRate = kDefaultSampleRate);

    [[nodiscard]] const std::shared_ptr<Mixer>& mixer() const override { return mixer_; }
    /// Mixes the frames due by the clock (none while paused or if the clock went back), then collects the
    /// voices that ended.
    void pump() override;
    /// Mixes up to the clock's time first; clock time while paused is not played.
    void pause() override;
    void resume() override;
    [[nodiscard]] bool isPaused() const override { return paused_; }
    /// Now unless set otherwise: tests repeat exactly. Headless runs use Sliced (repeatable, and loading many
    /// sounds does not stall a frame); a null device standing in for a window's missing output uses Auto.
    [[nodiscard]] Mp3Decode mp3Decode() const override { return mp3Decode_; }
    void setMp3Decode(Mp3Decode mode) { mp3Decode_ = mode; }

    /// While on, every mixed frame is appended to captured() (interleaved stereo floats).
    void setCapture(bool on) { capture_ = on; }
    [[nodiscard]] const std::vector<float>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }

private:
    void advance();

    const time::IClock& clock_;
    events::TaskQueue& tasks_;
    std::shared_ptr<Mixer> mixer_;
    double lastClockMs_;
    double playedMs_ = 0;
    std::uint64_t framesMixed_ = 0;
    bool paused_ = false;
    bool capture_ = false;
    Mp3Decode mp3Decode_ = Mp3Decode::Now;
    std::vector<float> captured_;
    std::vector<float> scratch_;
};

}  // namespace platform::audio
