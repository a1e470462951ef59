// The board's particle effects as the board asks for them, over the scenery's pooled particle manager.
#pragma once

#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IParticles.hpp"
#include "puzzle/engine/scenery/ParticleManager.hpp"

namespace puzzle::engine::adapters {

/// Owns the manager and its pools; draws on the board's particle layer (held weakly).
class ParticlesArt final : public pieces::IParticles {
public:
    /// The particles draw on `services`.
    ParticlesArt(const pieces::BoardLayers& layers, std::shared_ptr<locator::GameServices> services);
    ~ParticlesArt() override;
    ParticlesArt(const ParticlesArt&) = delete;
    ParticlesArt& operator=(const ParticlesArt&) = delete;

    void toxinDies(const pieces::Tile& tile) override;
    void damageAtGlass(const pieces::GlassSpace& glass) override;
    void damageAtTile(const pieces::Tile& tile) override;
    void newTileBurst(int col, int row, int colourId, double delay) override;
    void update(double elapsedTime) override;
    void destroy() override;

    [[nodiscard]] const scenery::ParticleManager& manager() const { return manager_; }

private:
    [[nodiscard]] double unitSize() const;

    const pieces::BoardLayers& layers_;
    scenery::ParticleManager manager_;
    bool destroyed_ = false;
};

}  // namespace puzzle::engine::adapters
