/*
 * Turns board events into bursts of particles drawn from two fixed pools, one per particle type.
 * An event fills in spawn values and passes them to spawn(), which moves a particle from its pool
 * to the live list and the particle layer. update() advances the live ones and hands the dead back
 * to their pool. Event positions are in tile-layer coordinates, so the tile layer's own offset is
 * added first. initialize() has to run before events can show anything, because spawn() does
 * nothing while the pools are empty.
 */
#include "puzzle/engine/scenery/ParticleManager.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "core/common/util/SharedRandomSource.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::scenery {

namespace {

/// r: uniform in [0, 1) from the runtime's source (so headless runs repeat), never the level's seeded generator.
double r() {
    return core::common::util::SharedRandomSource::next();
}
/// s: 1 - 2r, in (-1, 1].
double s() {
    return 1 - 2 * r();
}

constexpr double kToxinDiameterRatio = 0.28;

}  // namespace

ParticleManager::ParticleManager(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

ParticleManager::~ParticleManager() {
    destroy();
}

void ParticleManager::initialize(ParticleHost board) {
    // Runs once: a second call would add particles beyond the pool sizes.
    if (destroyed_ || !genericPool_.empty() || !specificPool_.empty()) return;
    board_ = std::move(board);
    genericPool_.reserve(kGenericPoolSize);
    for (std::size_t i = 0; i < kGenericPoolSize; ++i) {
        auto particle = std::make_shared<Particle>(services_);
        particle->initialize(this, Particle::GENERIC);
        genericPool_.push_back(std::move(particle));
    }
    specificPool_.reserve(kSpecificPoolSize);
    for (std::size_t i = 0; i < kSpecificPoolSize; ++i) {
        auto particle = std::make_shared<Particle>(services_);
        particle->initialize(this, Particle::SPECIFIC);
        specificPool_.push_back(std::move(particle));
    }
    // Live particles come only from the two pools, so this capacity is enough for all of them and
    // the list does not reallocate during play.
    live_.reserve(kGenericPoolSize + kSpecificPoolSize);
}

double ParticleManager::unit() const {
    return board_.unitSize ? board_.unitSize() : 0;
}
double ParticleManager::offsetX() const {
    const auto layer = board_.tileLayer.lock();
    return layer ? layer->x : 0;
}
double ParticleManager::offsetY() const {
    const auto layer = board_.tileLayer.lock();
    return layer ? layer->y : 0;
}

void ParticleManager::spawn(std::int32_t type, Particle::Spawn values) {
    auto& pool = type == Particle::GENERIC ? genericPool_ : specificPool_;
    // An exhausted pool drops the particle silently, so a large burst just gets thinner.
    if (pool.empty()) return;
    // Checked before a particle is taken, otherwise one would leave the pool and never come back.
    const auto layer = board_.particleLayer.lock();
    if (!layer) return;
    auto particle = std::move(pool.back());
    pool.pop_back();
    particle->onSpawn(std::move(values));
    layer->addChild(particle);
    live_.push_back(std::move(particle));
}

void ParticleManager::update() {
    // Walks backwards because unspawnParticle() erases at i, which shifts just the entries already
    // visited.
    for (std::size_t i = live_.size(); i-- > 0;) {
        live_[i]->update();
        if (live_[i]->isDead()) unspawnParticle(i);
    }
}

void ParticleManager::unspawnParticle(std::size_t index) {
    if (index >= live_.size()) return;
    // A copy, so the particle outlives its erased list entry and can go back to the pool.
    auto particle = live_[index];
    live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(index));
    particle->removeFromParent();
    particle->onUnspawn();
    (particle->type() == Particle::GENERIC ? genericPool_ : specificPool_).push_back(std::move(particle));
}

void ParticleManager::onBabyTileAppear(std::int32_t col, std::int32_t row, std::int32_t tileColor, double tweenDelay) {
    if (destroyed_) return;
    const double cell = unit();
    // The middle of the cell: column 2 with cells of 50 gives 125, plus the layer offset.
    const double cx = (col + 0.5) * cell + offsetX();
    const double cy = (row + 0.5) * cell + offsetY();
    const auto color = puzzle::constants::Colors::getScoreBurstFill(tileColor);
    for (int k = 0; k < kRingParticles; ++k) {
        const double spread = r();  // drawn before the size's
        const double size = r();
        // Each particle gets its own sector of the circle and strays over at most 70% of it, so
        // directions vary without coinciding.
        const double angle = (k + 0.7 * spread) / kRingParticles * 2 * std::numbers::pi;
        const double speed = 3 + 5 * size;
        Particle::Spawn values;
        values.color = color;
        values.x = cx;
        values.y = cy;
        // Fast particles are small: size 0 gives speed 3 and width 9, size 0.5 gives 5.5 for both.
        // Shrinking by 0.2 per update ends even the widest after about 45 updates, before the fade
        // from 1.4 would.
        values.width = values.height = 9 - 7 * size;
        values.widthVel = values.heightVel = -0.2;
        values.xVel = std::cos(angle) * speed;
        values.yVel = std::sin(angle) * speed - 4;
        values.gravity = 0.7;
        values.alpha = 1.4;
        values.alphaVel = -0.02;
        values.appearDelay = tweenDelay;
        spawn(Particle::GENERIC, std::move(values));
    }
}

// Throws shards from the quarters of the piece: odd i lies on the right, i from 2 on in the lower
// half. For i = 3 and a 50 x 50 piece the offset is 25, 25 and the shard measures 30 x 30.
void ParticleManager::onDoOneDamageToGridObject(const GridPiece& gridObject) {
    if (destroyed_) return;
    const std::string prefix = gridObject.destructible ? "destructibleTileParticle1_" : "glassParticle_";
    const double w = gridObject.width;
    const double h = gridObject.height;
    for (int i = 0; i < kShards; ++i) {
        const bool right = i % 2 == 1;
        const bool lower = i >= 2;
        Particle::Spawn values;
        values.image = services_->image(prefix + std::to_string(i), locator::GameServices::MissLine::Scenery);
        values.x = gridObject.x + (right ? w / 2 : 0) + offsetX();
        values.y = gridObject.y + (lower ? h / 2 : 0) + offsetY();
        values.width = 0.6 * w;
        values.height = 0.6 * h;
        // The random part is smaller than the base speed, so a right-hand shard moves right at 0.6
        // to 3.4 per update and a left-hand one mirrors that.
        values.xVel = (right ? 2 : -2) + 1.4 * s();
        values.yVel = lower ? -1 : -3;
        values.gravity = 0.7;
        values.rotationVel = (right ? 0.05 : -0.05) + 0.03 * s();
        values.alpha = 1;
        values.alphaVel = -0.03;
        spawn(Particle::SPECIFIC, std::move(values));
    }
}

void ParticleManager::onKillOneToxin(const GridPiece& tile) {
    if (destroyed_) return;
    // A cell of 51 gives 50 x 0.28 = 14. With no cell size the result is negative, and onSpawn()
    // then uses the image's own size.
    const double diameter = (unit() - 1) * kToxinDiameterRatio;
    Particle::Spawn values;
    values.image = services_->image("toxinIcon", locator::GameServices::MissLine::Scenery);
    values.x = tile.x + tile.width / 2 + offsetX();
    values.y = tile.y + tile.height / 2 + offsetY();
    values.width = values.height = diameter;
    values.xVel = -2 + 1.4 * s();
    values.yVel = -5;
    values.gravity = 0.9;
    values.rotationVel = -0.05 + 0.03 * s();
    values.alpha = 1;
    values.alphaVel = -0.03;
    spawn(Particle::SPECIFIC, std::move(values));
}

// Also called by the destructor, so the flag makes a second run harmless. Live particles are in
// neither pool and need their own pass, which also takes them off the particle layer.
void ParticleManager::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    for (const auto& particle : genericPool_) particle->destroy();
    genericPool_.clear();
    for (const auto& particle : live_) particle->destroy();
    live_.clear();
    for (const auto& particle : specificPool_) particle->destroy();
    specificPool_.clear();
}

}  // namespace puzzle::engine::scenery
