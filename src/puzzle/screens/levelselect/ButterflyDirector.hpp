// The level-select butterflies' keeper: makes the one butterfly, moves it on every logic tick and starts it
// again at a new place below once it has left the top of the content area.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"

namespace platform::runtime {
class IRandomSource;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator

namespace puzzle::screens::levelselect {

class Butterfly;

/// Owns its butterflies (its children) until destroy(); shares the services and screen geometry it takes from
/// the locator. Draws from the random source it is given, which must outlive it (null: the runtime's shared
/// source, never the levels' seeded one).
class ButterflyDirector : public platform::display::Sprite {
public:
    explicit ButterflyDirector(const locator::CommonManagers& managers,
                               platform::runtime::IRandomSource* random = nullptr);
    ~ButterflyDirector() override;

    /// Makes the butterfly.
    void initialize();
    /// A new butterfly, initialized, listed, added and placed.
    void addButterfly();
    /// Once per logic tick: every butterfly moves, and one at or above -3 x its height is placed again.
    void update();
    /// Every butterfly plays "close" and stops.
    void disappear();
    /// Every butterfly off the tree and released; the list emptied. Inert afterwards.
    void destroy();
    void dispose() override;

    [[nodiscard]] const std::vector<std::shared_ptr<Butterfly>>& butterflies() const { return butterflies_; }

private:
    /// x from 0 to the content width, y from half to the whole content height, then appear().
    void place(Butterfly& butterfly);
    [[nodiscard]] double draw(double min, double max) const;

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<locator::ScreenGeometry> geometry_;
    platform::runtime::IRandomSource* random_;
    std::vector<std::shared_ptr<Butterfly>> butterflies_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::levelselect
