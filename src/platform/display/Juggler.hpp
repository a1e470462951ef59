// The default animator: advances the animatables added to it, in the order added; it holds them weakly.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/containers/DeferredList.hpp"
#include "platform/display/IAnimatable.hpp"

namespace platform::display {

/// Holds its objects weakly: one that dies leaves by itself. Objects added during an advance run from the
/// next one; objects removed during an advance are skipped and compacted afterwards. add, remove and contains
/// take constant time.
class Juggler : public IAnimatable {
public:
    /// Adds once; adding an object that is on the juggler already changes nothing.
    void add(const std::shared_ptr<IAnimatable>& object);
    void remove(const IAnimatable* object);
    [[nodiscard]] bool contains(const IAnimatable* object) const;
    void purge();
    void advanceTime(double seconds) override;
    [[nodiscard]] double elapsedTime() const { return elapsed_; }

private:
    struct Entry {
        std::weak_ptr<IAnimatable> object;
        const IAnimatable* raw;
    };
    using List = containers::DeferredList<Entry>;

    /// Takes the entry out of the list and the index.
    void drop(List::Handle handle, const IAnimatable* raw);

    List objects_;
    std::unordered_map<const IAnimatable*, List::Handle> index_;
    double elapsed_ = 0;
};

}  // namespace platform::display
