// What the board asks of its particle effects; owned by the board. Particles use the runtime's own random
// numbers, never the seeded generator.
#pragma once

namespace puzzle::engine::pieces {

class GlassSpace;
class Tile;

class IParticles {
public:
    virtual ~IParticles() = default;
    /// One toxin of a cleared tile dies.
    virtual void toxinDies(const Tile& tile) = 0;
    /// A glass pane takes a hit.
    virtual void damageAtGlass(const GlassSpace& glass) = 0;
    /// A divisible tile breaks.
    virtual void damageAtTile(const Tile& tile) = 0;
    /// A new tile's burst in the colour of the id, after `delay`.
    virtual void newTileBurst(int col, int row, int colourId, double delay) = 0;
    /// One board tick.
    virtual void update(double elapsedTime) = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
