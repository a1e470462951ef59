// An image that steps through a list of textures at a frame rate.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/IAnimatable.hpp"
#include "platform/display/Image.hpp"

namespace platform::display {

/// Its default animator is the stage's juggler: it joins on "addedToStage" and leaves on
/// "removedFromStage". Sends "complete" each time the last frame has shown its time (then loops when
/// `loop`, else stops on the last frame).
class MovieClip : public Image, public IAnimatable {
public:
    /// Throws std::invalid_argument for an empty list or fps <= 0.
    MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps = 12);
    void initialize();  // wires the stage listeners; call once after make_shared

    void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
    void removeFrameAt(std::size_t index);
    void setFrameDuration(std::size_t index, double seconds);
    [[nodiscard]] std::size_t numFrames() const { return frames_.size(); }
    [[nodiscard]] std::size_t currentFrame() const { return current_; }
    void setCurrentFrame(std::size_t index);
    [[nodiscard]] double totalTime() const;
    [[nodiscard]] double currentTime() const { return time_; }
    [[nodiscard]] double fps() const { return fps_; }
    void setFps(double fps);

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    /// Pauses and goes back to the first frame.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isComplete() const;
    bool loop = true;

    void advanceTime(double seconds) override;
    /// Leaves the stage's juggler too.
    void dispose() override;

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
    };
    std::vector<Frame> frames_;
    double fps_;
    double time_ = 0;
    std::size_t current_ = 0;
    bool playing_ = true;
    unsigned jumps_ = 0;  // counts setCurrentFrame calls, so a "complete" listener's jump is kept
};

}  // namespace platform::display
