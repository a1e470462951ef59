// A tween scheduler: property tweens, chains and delayed calls advanced by advanceTime(seconds).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tween/Ease.hpp"
#include "platform/tween/Property.hpp"

namespace platform::tween {

/// What a tween does, when it starts, to the other tweens of its target.
enum class Overwrite {
    Engine,      ///< whatever the engine's mode says (Auto when autoOverwrite is on, else None)
    None,        ///< nothing
    Auto,        ///< takes over from running tweens of the target only the properties it animates
    AllOnStart,  ///< stops every tween of the target created before it, running or waiting
};

/// One animated property and the value it ends at.
struct To {
    Property property;
    double value = 0;
};

struct TweenVars {
    double delay = 0;
    Ease ease = kDefaultEase;
    /// Number of plays; 0 plays without end.
    int repeatCount = 1;
    /// Every second play runs backwards (the curve mirrored in time).
    bool reverse = false;
    Overwrite overwrite = Overwrite::Engine;
    /// After the delay, once: the start values are taken, then this runs.
    std::function<void()> onStart;
    /// After the values were set, on every advance that moves the tween.
    std::function<void()> onUpdate;
    /// After the last play ended; not when the tween is killed.
    std::function<void()> onComplete;
};

/// Names a tween or delayed call of one engine; 0 names nothing. Stays valid after the tween ended.
struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

/// The identity of a target: the address of the whole object (so a base pointer names the same target).
template <class T>
[[nodiscard]] const void* targetKeyOf(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(object);
    } else {
        return static_cast<const void*>(object);
    }
}

/// Targets are held weakly: a tween whose target died is dropped without a call. Tweens and delayed calls
/// added during an advance run from the next one; those killed during it are skipped, and compacted
/// afterwards. Callbacks may kill anything, their own tween included. The engine owns its tweens;
/// handles carry no ownership.
class TweenEngine {
public:
    TweenEngine() = default;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    /// Tweens the properties of `target` to the given values over `duration` seconds.
    template <class T>
    TweenHandle to(const std::shared_ptr<T>& target, double duration, std::vector<To> properties, TweenVars vars = {}) {
        return add(std::weak_ptr<void>(target), targetKeyOf(target.get()), duration, std::move(properties),
                   std::move(vars), 0);
    }

    /// As `to`, but the tween waits for `previous` to complete and begins its delay then, at the exact time
    /// `previous` ended. Killing `previous` (or losing its target) drops this one too. When `previous` is
    /// no longer active the tween begins at once.
    template <class T>
    TweenHandle chain(TweenHandle previous, const std::shared_ptr<T>& target, double duration,
                      std::vector<To> properties, TweenVars vars = {}) {
        return add(std::weak_ptr<void>(target), targetKeyOf(target.get()), duration, std::move(properties),
                   std::move(vars), previous.id);
    }

    /// Calls `fn` once after `seconds`. `key` lets killDelayedCallsTo cancel it with others of that key.
    TweenHandle delayedCall(double seconds, std::function<void()> fn, const void* key = nullptr);

    /// Stops one tween or delayed call without completing it; false when it was not active.
    bool kill(TweenHandle handle);
    /// Stops the tweens of a target, waiting ones included. With property names, only those properties
    /// stop; a tween left with none stops entirely.
    void killTweensOf(const void* targetKey, std::initializer_list<std::string_view> properties = {});
    template <class T>
    void killTweensOf(const T* target, std::initializer_list<std::string_view> properties = {}) {
        killTweensOf(targetKeyOf(target), properties);
    }
    template <class T>
    void killTweensOf(const std::shared_ptr<T>& target, std::initializer_list<std::string_view> properties = {}) {
        killTweensOf(targetKeyOf(target.get()), properties);
    }
    /// Cancels every delayed call registered under `key` (a null key matches nothing).
    void killDelayedCallsTo(const void* key);
    /// Stops every tween and delayed call, completing none.
    void killAll();

    [[nodiscard]] bool isActive(TweenHandle handle) const;
    /// Whether a live target has a tween that is not finished (waiting ones included).
    [[nodiscard]] bool isTweening(const void* targetKey) const;
    template <class T>
    [[nodiscard]] bool isTweening(const T* target) const {
        return isTweening(targetKeyOf(target));
    }
    template <class T>
    [[nodiscard]] bool isTweening(const std::shared_ptr<T>& target) const {
        return isTweening(targetKeyOf(target.get()));
    }
    /// Tweens and delayed calls not yet finished or killed.
    [[nodiscard]] std::size_t activeCount() const;

    /// While on, tweens with Overwrite::Engine overwrite automatically. Off at first.
    void setAutoOverwrite(bool on) { autoOverwrite_ = on; }
    [[nodiscard]] bool autoOverwrite() const { return autoOverwrite_; }

    /// Moves every tween and delayed call on by `seconds` (negative counts as 0). A call from inside a
    /// callback of this engine is ignored.
    void advanceTime(double seconds);
    /// Seconds advanced since construction.
    [[nodiscard]] double time() const { return time_; }

private:
    struct Track {
        Property property;
        double end = 0;
        double start = 0;
        bool active = true;
    };
    struct Entry {
        std::uint64_t id = 0;
        bool delayedCall = false;
        std::weak_ptr<void> target;
        const void* targetKey = nullptr;
        const void* callKey = nullptr;
        std::vector<Track> tracks;
        double duration = 0;
        TweenVars vars;
        double startAt = 0;
        std::uint64_t after = 0;  // waiting for that tween to complete
        bool started = false;
        bool dead = false;
    };

    TweenHandle add(std::weak_ptr<void> target, const void* key, double duration, std::vector<To>&& properties,
                    TweenVars&& vars, std::uint64_t after);
    [[nodiscard]] Entry* find(std::uint64_t id) const;
    void start(Entry& entry);
    /// Renders at `local` seconds after the start; true when the tween ended with this render.
    bool render(Entry& entry, double local);
    void markDead(Entry& entry);
    void releaseFollowers(const Entry& finished, double endTime);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> graveyard_;
    std::uint64_t nextId_ = 1;
    double time_ = 0;
    bool autoOverwrite_ = false;
    bool advancing_ = false;
    bool compacting_ = false;
};

}  // namespace platform::tween
