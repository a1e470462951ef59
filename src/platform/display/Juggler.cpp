#include "platform/display/Juggler.hpp"

#include <algorithm>

namespace platform::display {

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
    if (!object || contains(object.get())) return;
    objects_.push_back(object);
    raw_.push_back(object.get());
}

void Juggler::remove(const IAnimatable* object) {
    if (object == nullptr) return;
    for (std::size_t i = 0; i < raw_.size(); ++i) {
        if (raw_[i] != object) continue;
        raw_[i] = nullptr;
        objects_[i].reset();
        dirty_ = true;
    }
    if (depth_ == 0) compact();
}

bool Juggler::contains(const IAnimatable* object) const {
    if (object == nullptr) return false;
    for (std::size_t i = 0; i < raw_.size(); ++i)
        if (raw_[i] == object && !objects_[i].expired()) return true;
    return false;
}

void Juggler::purge() {
    for (std::size_t i = 0; i < raw_.size(); ++i) {
        raw_[i] = nullptr;
        objects_[i].reset();
    }
    dirty_ = true;
    if (depth_ == 0) compact();
}

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    // Objects added meanwhile sit past `count` and wait for the next advance.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (raw_[i] == nullptr) continue;
        const std::shared_ptr<IAnimatable> object = objects_[i].lock();
        if (!object) {
            raw_[i] = nullptr;
            dirty_ = true;
            continue;
        }
        object->advanceTime(seconds);
    }
    if (depth_ == 1) compact();
}

void Juggler::compact() {
    if (!dirty_) return;
    // Drop removed and dead entries, keeping raw_ and objects_ side by side.
    std::size_t out = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (raw_[i] == nullptr || objects_[i].expired()) continue;
        if (out != i) {
            objects_[out] = std::move(objects_[i]);
            raw_[out] = raw_[i];
        }
        ++out;
    }
    objects_.resize(out);
    raw_.resize(out);
    dirty_ = false;
}

}  // namespace platform::display
