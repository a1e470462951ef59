// A tween scheduler: property tweens, chains and delayed calls advanced by advanceTime(seconds).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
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
/// in proportion to the tweens or calls of that target or key. The memory of ended tweens and calls is kept for
/// the next ones.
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
        return add(targetKeyOf(target.get()),
                   make<TweenBody<T>>(target, duration, std::move(vars), std::move(properties)), {});
    }

    /// As `to`, but the tween waits for `previous` (a tween or a delayed call) to complete and begins its delay
    /// then, at the exact time `previous` ended. Killing `previous` (or losing its target) drops this one too. When
    /// `previous` is no longer active the tween begins at once.
    template <class T>
    TweenHandle chain(TweenHandle previous, const std::shared_ptr<T>& target, double duration,
                      std::type_identity_t<std::vector<To<T>>> properties, TweenVars vars = {}) {
        return add(targetKeyOf(target.get()),
                   make<TweenBody<T>>(target, duration, std::move(vars), std::move(properties)), previous);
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
    /// A property's start value, and whether the tween still animates it.
    struct Track {
        double start = 0;
        bool active = true;
    };

    class TweenMemory;

    /// What an entry holds besides its place in the list: its callbacks and, for a tween, its target, timing and
    /// properties, the latter with their target type. They take the locked target as void*, which is valid because
    /// the weak_ptr<void> was made from the shared_ptr<T>. The tracks of the first few properties live in the
    /// object itself.
    class Body {
    public:
        Body(TweenMemory& memory, std::weak_ptr<void> target, double duration, TweenVars&& vars, std::size_t count)
            : memory(&memory), target(std::move(target)), duration(duration), vars(std::move(vars)), count_(count) {
            if (count > kInlineTracks) moreTracks_.resize(count);
        }
        virtual ~Body() = default;
        Body(const Body&) = delete;
        Body& operator=(const Body&) = delete;

        TweenMemory* memory;  // where its memory goes back
        std::weak_ptr<void> target;
        double duration;
        TweenVars vars;

        [[nodiscard]] std::size_t size() const { return count_; }
        [[nodiscard]] Track& track(std::size_t i) { return count_ > kInlineTracks ? moreTracks_[i] : tracks_[i]; }
        [[nodiscard]] virtual const std::string& name(std::size_t i) const = 0;
        [[nodiscard]] virtual double end(std::size_t i) const = 0;
        /// 0 without a getter.
        [[nodiscard]] virtual double get(std::size_t i, void* target) const = 0;
        /// Nothing without a setter.
        virtual void set(std::size_t i, void* target, double value) const = 0;

    private:
        static constexpr std::size_t kInlineTracks = 4;
        std::size_t count_;
        std::array<Track, kInlineTracks> tracks_{};
        std::vector<Track> moreTracks_;
    };
    template <class T>
    class TweenBody final : public Body {
    public:
        TweenBody(TweenMemory& memory, const std::shared_ptr<T>& target, double duration, TweenVars&& vars,
                  std::vector<To<T>>&& properties)
            : Body(memory, std::weak_ptr<void>(target), duration, std::move(vars), properties.size()),
              properties_(std::move(properties)) {}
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
    /// A delayed call's: its function, as onComplete, and no properties.
    class CallBody final : public Body {
    public:
        CallBody(TweenMemory& memory, TweenVars&& vars) : Body(memory, {}, 0, std::move(vars), 0) {}
        [[nodiscard]] const std::string& name(std::size_t i) const override;
        [[nodiscard]] double end(std::size_t /*i*/) const override { return 0; }
        [[nodiscard]] double get(std::size_t /*i*/, void* /*target*/) const override { return 0; }
        void set(std::size_t /*i*/, void* /*target*/, double /*value*/) const override {}
    };

    /// The memory of bodies that ended, kept for the next ones: tweens come and go by the thousand, and every
    /// body has at most the size of a Body and a vector.
    class TweenMemory {
    public:
        static constexpr std::size_t kBlockSize = sizeof(Body) + sizeof(std::vector<char>);
        TweenMemory() = default;
        TweenMemory(const TweenMemory&) = delete;
        TweenMemory& operator=(const TweenMemory&) = delete;
        ~TweenMemory();
        [[nodiscard]] void* take();
        void give(void* block) noexcept;

    private:
        struct FreeBlock {
            FreeBlock* next;
        };
        FreeBlock* free_ = nullptr;
    };
    /// Destroys a body and gives its memory back.
    struct Recycle {
        void operator()(Body* body) const noexcept;
    };
    using BodyPtr = std::unique_ptr<Body, Recycle>;

    template <class B, class... Args>
    BodyPtr make(Args&&... args) {
        static_assert(sizeof(B) <= TweenMemory::kBlockSize);
        static_assert(alignof(B) <= alignof(std::max_align_t));
        void* block = memory_->take();
        try {
            return BodyPtr(new (block) B(*memory_, std::forward<Args>(args)...));
        } catch (...) {
            memory_->give(block);
            throw;
        }
    }

    using Handle = containers::DeferredHandle;
    /// A tween or a delayed call in the list. Kept small: the list moves its entries when it compacts.
    struct Entry {
        std::uint64_t serial = 0;  // creation order
        /// The target key of a tween, the call key of a delayed call; null: in no index.
        const void* key = nullptr;
        // Its neighbours among the entries of its key, oldest first.
        Handle previousOfKey;
        Handle nextOfKey;
        Handle after;  // waiting for that entry to complete
        double startAt = 0;
        BodyPtr body;
        bool delayedCall = false;
        bool started = false;
        bool hasFollowers = false;  // some entry was chained after it
    };
    using List = containers::DeferredList<Entry>;
    /// The oldest and newest entry of a key; the others are linked through the entries.
    struct KeyEntries {
        Handle first;
        Handle last;
    };
    /// The entries of each key, by open addressing on the key's address: no allocation per key.
    class Index {
    public:
        /// The entries of `key`, or null. Valid until the next add or erase.
        [[nodiscard]] KeyEntries* find(const void* key);
        [[nodiscard]] const KeyEntries* find(const void* key) const;
        /// The entries of `key`, empty when it had none. Valid until the next add or erase.
        KeyEntries& add(const void* key);
        void erase(const void* key);
        void clear();

    private:
        struct Slot {
            const void* key = nullptr;  // null: free
            KeyEntries entries;
        };
        [[nodiscard]] std::size_t home(const void* key) const;
        [[nodiscard]] std::size_t slotOf(const void* key) const;  // the slot holding `key`, or a free one
        void grow();

        std::vector<Slot> slots_;  // a power of two of them
        std::size_t count_ = 0;
        int shift_ = 64;  // 64 - log2(slots)
    };

    TweenHandle add(const void* key, BodyPtr body, TweenHandle previous);
    TweenHandle insert(Entry&& entry, TweenHandle previous);
    void step(Handle handle, Entry& entry, const bool& gone);  // `gone`: a callback destroyed the engine
    void start(Handle handle, Entry& entry, Body& tween, void* target);
    /// Renders at `local` seconds after the start; true when the tween ended with this render.
    static bool render(Body& tween, double local, void* target);
    /// The one way out for tweens and delayed calls: a completed entry releases its followers to begin at
    /// `endTime` and then calls its onComplete; a killed one takes its followers along.
    void finish(Handle handle, bool completed, double endTime = 0);
    /// Takes the entry out of its key's index and hands back the entries chained after it.
    std::vector<Handle> detach(Handle handle, Entry& entry);
    [[nodiscard]] Index& indexOf(const Entry& entry) { return entry.delayedCall ? callsTo_ : tweensOf_; }
    /// Puts the entries of a key in `index` into `out`, oldest first, as they are now.
    void entriesOf(const Index& index, const void* key, std::vector<Handle>& out) const;

    /// What advanceTime keeps on its stack for the case that a callback destroys the engine: the flag, and the
    /// memory the bodies still running go back into when the walk ends.
    struct Unwind {
        bool gone = false;
        std::unique_ptr<TweenMemory> memory;
    };

    std::unique_ptr<TweenMemory> memory_ = std::make_unique<TweenMemory>();  // first in, last out
    List entries_;
    Index tweensOf_;                                                    // target key -> its tweens
    Index callsTo_;                                                     // call key -> its delayed calls
    std::unordered_map<std::uint64_t, std::vector<Handle>> followers_;  // entry id -> entries chained after it
    std::uint64_t nextSerial_ = 1;
    double time_ = 0;
    bool autoOverwrite_ = false;
    bool advancing_ = false;
    Unwind* unwind_ = nullptr;  // advanceTime's, while it runs
};

}  // namespace platform::tween
