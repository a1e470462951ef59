/*
 * Translates board events about tiles and glass into calls on the particle manager. Pieces are
 * converted to the scenery's own description at the current cell size, while bursts for new tiles
 * pass through as column, row and colour. Once destroy() has set its flag, events and updates are
 * dropped.
 */
#include "puzzle/engine/adapters/ParticlesArt.hpp"

#include "puzzle/engine/adapters/SceneryGeometry.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"

namespace puzzle::engine::adapters {

ParticlesArt::ParticlesArt(const pieces::BoardLayers& layers, std::shared_ptr<locator::GameServices> services)
    : layers_(layers), manager_(std::move(services)) {
    scenery::ParticleHost host;
    host.particleLayer = layers_.particleLayer;
    host.tileLayer = layers_.tileLayer;
    // The manager asks for the size through this object, so a resized grid is picked up; the
    // captured pointer is why the adapter must not be copied.
    host.unitSize = [this] { return unitSize(); };
    manager_.initialize(std::move(host));
}

ParticlesArt::~ParticlesArt() {
    destroy();
}

double ParticlesArt::unitSize() const {
    // Reads as 0 while the layers have no grid.
    return layers_.grid != nullptr ? layers_.grid->unitSize : 0;
}

void ParticlesArt::toxinDies(const pieces::Tile& tile) {
    if (!destroyed_) manager_.onKillOneToxin(SceneryGeometry::piece(tile, unitSize()));
}

void ParticlesArt::damageAtGlass(const pieces::GlassSpace& glass) {
    if (!destroyed_) manager_.onDoOneDamageToGridObject(SceneryGeometry::piece(glass, unitSize()));
}

void ParticlesArt::damageAtTile(const pieces::Tile& tile) {
    if (!destroyed_) manager_.onDoOneDamageToGridObject(SceneryGeometry::piece(tile, unitSize()));
}

void ParticlesArt::newTileBurst(int col, int row, int colourId, double delay) {
    if (!destroyed_) manager_.onBabyTileAppear(col, row, colourId, delay);
}

void ParticlesArt::update(double /*elapsedTime*/) {
    if (!destroyed_) manager_.update();
}

void ParticlesArt::destroy() {
    if (destroyed_) return;
    // The flag is set before the manager ends, so the destructor's second call changes nothing.
    destroyed_ = true;
    manager_.destroy();
}

}  // namespace puzzle::engine::adapters
