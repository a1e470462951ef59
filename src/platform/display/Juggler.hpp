// The default animator: advances the animatables added to it, in the order added.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/IAnimatable.hpp"

namespace platform::display {

/// Holds its objects weakly: one that dies leaves by itself. Objects added during an advance run from the
/// next one; objects removed during an advance are skipped and compacted afterwards.
class Juggler : public IAnimatable {
public:
    void add(const std::shared_ptr<IAnimatable>& object);
    void remove(const IAnimatable* object);
    [[nodiscard]] bool contains(const IAnimatable* object) const;
    void purge();
    void advanceTime(double seconds) override;
    [[nodiscard]] double elapsedTime() const { return elapsed_; }

private:
    void compact();

    std::vector<std::weak_ptr<IAnimatable>> objects_;
    std::vector<const IAnimatable*> raw_;
    double elapsed_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform::display
