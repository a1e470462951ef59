// A tween scheduler: property tweens, chains and delayed calls advanced by advanceTime(seconds).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/containers/DeferredList.hpp"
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
///
/// Every tween and delayed call ends in one of two ways: it completes (its followers in a chain begin then)
/// or it is killed, by a kill call, an overwrite or the loss of its target (its followers are dropped too).
/// Adding, ending and killing a tween take constant time; killTweensOf and killDelayedCallsTo take time
/// in proportion to the tweens or calls of that target or key.
class TweenEngine {
public:
    /// The name under which an application context serves the game's engine.
    static constexpr std::string_view kQualifiedName = "platform.tween::TweenEngine";

    TweenEngine() = default;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    /// Tweens the properties of `target` to the given values over `duration` seconds, e.g.
    /// `to(sprite, 1.0, {prop<&Sprite::x>(100), prop<&Sprite::alpha>(0)})`. The accessors reach the target
    /// only through the engine, while it holds the target alive.
    template <class T>
    TweenHandle to(const std::shared_ptr<T>& target, double duration,
                   std::type_identity_t<std::vector<To<T>>> properties, TweenVars vars = {}) {
        return add(std::weak_ptr<void>(target), targetKeyOf(target.get()), duration,
                   std::make_unique<BoundProperties<T>>(std::move(properties)), std::move(vars), {});
    }

    /// As `to`, but the tween waits for `previous` (a tween or a delayed call) to complete and begins its delay
    /// then, at the exact time `previous` ended. Killing `previous` (or losing its target) drops this one too. When
    /// `previous` is no longer active the tween begins at once.
    template <class T>
    TweenHandle chain(TweenHandle previous, const std::shared_ptr<T>& target, double duration,
                      std::type_identity_t<std::vector<To<T>>> properties, TweenVars vars = {}) {
        return add(std::weak_ptr<void>(target), targetKeyOf(target.get()), duration,
                   std::make_unique<BoundProperties<T>>(std::move(properties)), std::move(vars), previous);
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

    /// Moves every tween and delayed call on by `seconds`. A negative or non-finite step moves nothing and
    /// calls nothing; so does a call from inside a callback of this engine.
    void advanceTime(double seconds);
    /// Seconds advanced since construction.
    [[nodiscard]] double time() const { return time_; }

private:
    /// The properties of one tween with their target type: they take the locked target as void*, which is
    /// valid because the engine's weak_ptr<void> was made from the shared_ptr<T>.
    class Properties {
    public:
        virtual ~Properties() = default;
        [[nodiscard]] virtual std::size_t size() const = 0;
        [[nodiscard]] virtual const std::string& name(std::size_t i) const = 0;
        [[nodiscard]] virtual double end(std::size_t i) const = 0;
        /// 0 without a getter.
        [[nodiscard]] virtual double get(std::size_t i, void* target) const = 0;
        /// Nothing without a setter.
        virtual void set(std::size_t i, void* target, double value) const = 0;
    };
    template <class T>
    class BoundProperties final : public Properties {
    public:
        explicit BoundProperties(std::vector<To<T>>&& properties) : properties_(std::move(properties)) {}
        [[nodiscard]] std::size_t size() const override { return properties_.size(); }
        [[nodiscard]] const std::string& name(std::size_t i) const override { return properties_[i].name; }
        [[nodiscard]] double end(std::size_t i) const override { return properties_[i].value; }
        [[nodiscard]] double get(std::size_t i, void* target) const override {
            const auto& getter = properties_[i].get;
            return getter ? getter(*static_cast<T*>(target)) : 0;
        }
        void set(std::size_t i, void* target, double value) const override {
            const auto& setter = properties_[i].set;
            if (setter) setter(*static_cast<T*>(target), value);
        }

    private:
        std::vector<To<T>> properties_;
    };

    struct Track {
        double start = 0;
        bool active = true;
    };
    using Handle = containers::DeferredHandle;
    struct Entry {
        std::uint64_t serial = 0;  // creation order
        bool delayedCall = false;
        std::weak_ptr<void> target;
        /// The target key of a tween, the call key of a delayed call; null: in no index.
        const void* key = nullptr;
        std::size_t keySlot = 0;  // its place in the index under `key`
        std::unique_ptr<Properties> properties;
        std::vector<Track> tracks;
        double duration = 0;
        TweenVars vars;
        double startAt = 0;
        Handle after;  // waiting for that entry to complete
        bool started = false;
    };
    using List = containers::DeferredList<Entry>;
    using Index = std::unordered_map<const void*, std::vector<Handle>>;

    TweenHandle add(std::weak_ptr<void> target, const void* key, double duration,
                    std::unique_ptr<Properties> properties, TweenVars&& vars, TweenHandle previous);
    TweenHandle insert(Entry&& entry, TweenHandle previous);
    void step(Handle handle, Entry& entry);
    void start(Handle handle, Entry& entry, void* target);
    /// Renders at `local` seconds after the start; true when the tween ended with this render.
    bool render(Entry& entry, double local, void* target);
    /// The one way out for tweens and delayed calls: a completed entry releases its followers to begin at
    /// `endTime` and then calls its onComplete; a killed one takes its followers along.
    void finish(Handle handle, bool completed, double endTime = 0);
    [[nodiscard]] Index& indexOf(const Entry& entry) { return entry.delayedCall ? callsTo_ : tweensOf_; }
    void unindex(const Entry& entry);

    List entries_;
    Index tweensOf_;                                                    // target key -> its tweens
    Index callsTo_;                                                     // call key -> its delayed calls
    std::unordered_map<std::uint64_t, std::vector<Handle>> followers_;  // entry id -> entries chained after it
    std::uint64_t nextSerial_ = 1;
    double time_ = 0;
    bool autoOverwrite_ = false;
    bool advancing_ = false;
};

}  // namespace platform::tween
