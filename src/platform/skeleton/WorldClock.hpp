// The shared animation clock: advances every armature that joined it, in the order they joined.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/containers/DeferredList.hpp"
#include "platform/skeleton/Armature.hpp"

namespace platform::time {
class IClock;
}

namespace platform::skeleton {

/// Holds its armatures weakly: one that dies or is disposed leaves by itself. Armatures added during an
/// advance run from the next one; those removed during it are skipped and compacted afterwards. add, remove
/// and contains take constant time.
class WorldClock {
public:
    /// `clock` (borrowed, may be null) measures the steps of advanceTime(-1); it must outlive the clock.
    explicit WorldClock(const platform::time::IClock* clock = nullptr);
    WorldClock(const WorldClock&) = delete;
    WorldClock& operator=(const WorldClock&) = delete;

    /// Joins once; adding an armature that is on the clock already changes nothing.
    void add(const std::shared_ptr<Armature>& armature);
    void remove(const Armature* armature);
    [[nodiscard]] bool contains(const Armature* armature) const;
    /// Every armature leaves.
    void clear();
    /// Armatures on the clock that are alive and not disposed.
    [[nodiscard]] std::size_t size() const;

    /// Advances every armature by `seconds`; a negative value takes the time the clock measured since the
    /// previous advance (0 without a clock). A call from inside an armature's event is ignored.
    void advanceTime(double seconds);

private:
    struct Entry {
        std::weak_ptr<Armature> armature;
        const Armature* raw = nullptr;
    };
    using List = containers::DeferredList<Entry>;

    /// The live entry of that armature, or null.
    [[nodiscard]] const Entry* entryOf(const Armature* armature) const;
    void drop(List::Handle handle, const Armature* raw);

    const platform::time::IClock* clock_;
    double lastMs_ = 0;
    List entries_;
    std::unordered_map<const Armature*, List::Handle> index_;
    bool advancing_ = false;
};

}  // namespace platform::skeleton
