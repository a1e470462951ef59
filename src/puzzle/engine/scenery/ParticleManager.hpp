// The board's particles: two pools made up front, the live list advanced once per board update, and the three
// emitters (the refill ring, the shards of a hit piece, the toxin icon).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/engine/scenery/GridPiece.hpp"
#include "puzzle/engine/scenery/Particle.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::scenery {

/// What the manager reads of the board it serves: the layer particles draw on, the tile layer whose offset is
/// added to tile-layer positions (both held weakly) and the cell size at the time of an emission.
struct ParticleHost {
    std::weak_ptr<platform::display::DisplayObjectContainer> particleLayer;
    std::weak_ptr<platform::display::DisplayObject> tileLayer;
    std::function<double()> unitSize;
};

/// Owned by the board, which destroys it with itself. Owns every particle, pooled or live; particles never
/// touch the game state, and their randomness is never the level's seeded generator.
class ParticleManager {
public:
    static constexpr std::size_t kGenericPoolSize = 200;
    static constexpr std::size_t kSpecificPoolSize = 100;
    static constexpr int kRingParticles = 12;
    static constexpr int kShards = 4;

    /// Draws on `services`, which it shares.
    explicit ParticleManager(std::shared_ptr<locator::GameServices> services);
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    /// Keeps the host and fills the pools (200 generic, then 100 specific).
    void initialize(ParticleHost board);
    /// Advances every live particle once, last first; one that died is unspawned at once.
    void update();
    /// The ring of twelve squares around a new refill tile in that cell, shown after `tweenDelay` seconds.
    void onBabyTileAppear(std::int32_t col, std::int32_t row, std::int32_t tileColor, double tweenDelay);
    /// Four shards of a hit glass pane, divisible tile or wall.
    void onDoOneDamageToGridObject(const GridPiece& gridObject);
    /// The spinning toxin icon of a cleared tile.
    void onKillOneToxin(const GridPiece& tile);
    /// Returns the live particle at that index to its pool; nothing for an index out of range.
    void unspawnParticle(std::size_t index);
    /// Releases the pooled generic particles, the live ones, then the pooled specific ones; inert afterwards.
    void destroy();

    [[nodiscard]] const std::vector<std::shared_ptr<Particle>>& liveParticles() const { return live_; }
    [[nodiscard]] std::size_t genericPoolSize() const { return genericPool_.size(); }
    [[nodiscard]] std::size_t specificPoolSize() const { return specificPool_.size(); }

private:
    /// Nothing when the pool of that type is empty or the board's particle layer is gone.
    void spawn(std::int32_t type, Particle::Spawn values);
    [[nodiscard]] double unit() const;
    [[nodiscard]] double offsetX() const;
    [[nodiscard]] double offsetY() const;

    std::shared_ptr<locator::GameServices> services_;
    ParticleHost board_;
    std::vector<std::shared_ptr<Particle>> live_;
    std::vector<std::shared_ptr<Particle>> genericPool_;
    std::vector<std::shared_ptr<Particle>> specificPool_;
    bool destroyed_ = false;
};

}  // namespace puzzle::engine::scenery
