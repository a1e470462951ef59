// A span in which hits are handed over together: the hits tracked while it lives are kept in one step when it
// ends. Move-only; the extension that made it must outlive it.
#pragma once

#include <functional>
#include <utility>

namespace platform::ext::analytics {

class HitHandOver {
public:
    HitHandOver() = default;
    explicit HitHandOver(std::function<void()> end) : end_(std::move(end)) {}
    ~HitHandOver() { finish(); }
    HitHandOver(HitHandOver&& other) noexcept : end_(std::exchange(other.end_, {})) {}
    HitHandOver& operator=(HitHandOver&& other) noexcept {
        if (this != &other) {
            finish();
            end_ = std::exchange(other.end_, {});
        }
        return *this;
    }
    HitHandOver(const HitHandOver&) = delete;
    HitHandOver& operator=(const HitHandOver&) = delete;

    /// Ends the span now (the destructor then does nothing).
    void finish() {
        if (auto end = std::exchange(end_, {})) end();
    }

private:
    std::function<void()> end_;
};

}  // namespace platform::ext::analytics
