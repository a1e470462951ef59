/*
 * Plays a list of timed textures by moving a clock and choosing the frame that covers it. Once
 * initialize() has run, stage events put the clip on the stage's juggler and take it off, and the
 * juggler then drives advanceTime(). The clock, the current frame and the shown texture belong
 * together, so jumps go through setCurrentFrame(), which sets all three. It also counts the jumps,
 * which lets advanceTime() notice that a "complete" listener moved the clip.
 */
#include "platform/display/MovieClip.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/display/Stage.hpp"

namespace platform::display {

namespace {
// Runs inside the base initializer, before front() is called, which is undefined on an empty
// vector. The negated comparison also rejects a NaN rate.
const std::vector<std::shared_ptr<Texture>>& checkedFrames(const std::vector<std::shared_ptr<Texture>>& textures,
                                                           double fps) {
    if (textures.empty()) throw std::invalid_argument("Empty texture array");
    if (!(fps > 0)) throw std::invalid_argument("Invalid fps: " + std::to_string(fps));
    return textures;
}
}  // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps)
    : Image(checkedFrames(textures, fps).front()), fps_(fps) {
    frames_.reserve(textures.size());
    for (auto& t : textures) {
        if (!t) throw std::invalid_argument("Texture cannot be null");
        frames_.push_back({std::move(t), 1.0 / fps});
    }
}

// Needs a shared owner because of shared_from_this(), so this work cannot be done in the
// constructor.
void MovieClip::initialize() {
    addEventListener(
        Event::ADDED_TO_STAGE,
        [this](Event&) {
            if (Stage* s = stage()) s->juggler().add(std::dynamic_pointer_cast<MovieClip>(shared_from_this()));
        },
        this);
    addEventListener(
        Event::REMOVED_FROM_STAGE,
        [this](Event&) {
            if (Stage* s = stage()) s->juggler().remove(this);
        },
        this);
    // Covers a clip that is on a stage already and would get no event for it; the juggler ignores
    // a second add.
    if (Stage* s = stage()) s->juggler().add(std::dynamic_pointer_cast<MovieClip>(shared_from_this()));
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    frames_.push_back({std::move(texture), duration > 0 ? duration : 1.0 / fps_});
}

void MovieClip::removeFrameAt(std::size_t index) {
    if (index >= frames_.size()) throw std::out_of_range("Invalid frame index");
    if (frames_.size() == 1) throw std::invalid_argument("Movie clips must have at least one frame");
    frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing the last of three frames while it is shown moves current_ from 2 to 1. The call
    // below then recomputes the clock from the remaining durations.
    if (current_ >= frames_.size()) current_ = frames_.size() - 1;
    setCurrentFrame(current_);
}

void MovieClip::setFrameDuration(std::size_t index, double seconds) {
    if (index >= frames_.size()) throw std::out_of_range("Invalid frame index");
    if (!(seconds > 0)) throw std::invalid_argument("Invalid frame duration");
    frames_[index].duration = seconds;
}

void MovieClip::setCurrentFrame(std::size_t index) {
    if (index >= frames_.size()) throw std::out_of_range("Invalid frame index");
    ++jumps_;
    current_ = index;
    time_ = 0;
    // The clock goes to the start of the frame: with durations 0.1, 0.2 and 0.3, index 2 gives
    // 0.3.
    for (std::size_t i = 0; i < index; ++i) time_ += frames_[i].duration;
    setTexture(frames_[current_].texture);
}

double MovieClip::totalTime() const {
    double total = 0;
    for (const auto& f : frames_) total += f.duration;
    return total;
}

void MovieClip::setFps(double fps) {
    if (!(fps > 0)) throw std::invalid_argument("Invalid fps: " + std::to_string(fps));
    // Going from 12 to 24 fps gives factor 0.5. The clock is scaled as well, so the clip stays at
    // the same point of the same frame.
    const double factor = fps_ / fps;  // every duration keeps its share of the clip
    for (auto& f : frames_) f.duration *= factor;
    time_ *= factor;
    fps_ = fps;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const {
    return !loop && time_ >= totalTime();
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || !(seconds > 0) || isDisposed()) return;
    const double total = totalTime();
    if (!(total > 0)) return;
    // A clip resting at its end starts over only when looping; otherwise it stays complete until
    // something moves the clock.
    if (time_ >= total) {
        if (!loop) return;
        time_ = 0;
        current_ = 0;
    }
    time_ += seconds;
    double frameStart = 0;
    for (std::size_t i = 0; i < current_; ++i) frameStart += frames_[i].duration;
    // One large step may pass several frames; their textures are skipped and only the one arrived
    // at is set.
    while (time_ >= frameStart + frames_[current_].duration) {
        if (current_ + 1 < frames_.size()) {
            frameStart += frames_[current_].duration;
            ++current_;
            continue;
        }
        // The last frame has shown its time.
        const double rest = time_ - total;
        // Clock and picture are put at the end before the event, so a listener finds the last
        // frame shown and, without looping, isComplete() true.
        time_ = total;
        setTexture(frames_[current_].texture);
        const unsigned before = jumps_;
        dispatchEventWith(Event::COMPLETE);
        // The listener may have paused, jumped or disposed the clip; its choice stands and the
        // rest of the step is dropped.
        if (!loop || !playing_ || jumps_ != before || isDisposed()) return;
        // With a total of 1, a clock of 0.9 and a step of 2.3, the rest is 2.2 and the clock goes
        // on at 0.2.
        time_ = std::fmod(rest, total);  // at most one "complete" per advance
        current_ = 0;
        frameStart = 0;
    }
    setTexture(frames_[current_].texture);
}

void MovieClip::dispose() {
    if (Stage* s = stage()) s->juggler().remove(this);
    Image::dispose();
}

}  // namespace platform::display
