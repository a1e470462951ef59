/*
 * Orders a group's variant suffixes at construction, then hands them out as full ids, one per
 * call. The cursor walks that order, while a random draw ignores the cursor and may repeat a
 * suffix. After destroy the list is empty, so next falls back to the bare group name.
 */
#include "core/sounds/Queue.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/util/SharedRandomSource.hpp"
#include "core/sounds/PlayBehavior.hpp"
#include "core/sounds/Utils.hpp"

namespace core::sounds {

Queue::Queue(std::string mainSoundName, std::vector<std::string> soundNums, std::string playBehavior)
    : mainSoundName_(std::move(mainSoundName)),
      soundNums_(std::move(soundNums)),
      playBehavior_(std::move(playBehavior)) {
    if (playBehavior_ == PlayBehavior::RANDOM || playBehavior_ == PlayBehavior::SHUFFLE) {
        soundNums_ = Utils::shuffleArray(soundNums_);
    } else if (playBehavior_ == PlayBehavior::SEQUENCE) {
        // By numeric value; suffixes that are no number go last, in their order.
        std::stable_sort(soundNums_.begin(), soundNums_.end(), [](const std::string& a, const std::string& b) {
            const double x = Utils::numberFromText(a);
            const double y = Utils::numberFromText(b);
            // NaN compares false with everything, so it is handled apart to keep the consistent
            // ordering that std::stable_sort requires.
            if (std::isnan(y)) return !std::isnan(x);
            return !std::isnan(x) && x < y;
        });
    }
}

std::string Queue::next() {
    if (soundNums_.empty()) return mainSoundName_;
    if (playBehavior_ == PlayBehavior::RANDOM) {
        const auto n = soundNums_.size();
        // With 4 suffixes a draw of 0.7 gives 2.8, cut to index 2; the min below keeps a draw of 1
        // inside the list.
        auto at = static_cast<std::size_t>(common::util::SharedRandomSource::next() * static_cast<double>(n));
        last_ = soundNums_[std::min(at, n - 1)];
    } else {
        if (cursor_ >= soundNums_.size()) {
            cursor_ = 0;
            if (playBehavior_ == PlayBehavior::SHUFFLE) soundNums_ = Utils::shuffleArray(soundNums_);
        }
        last_ = soundNums_[cursor_++];
    }
    return mainSoundName_ + "#" + last_;
}

void Queue::destroy() {
    soundNums_.clear();
    cursor_ = 0;
}

}  // namespace core::sounds
