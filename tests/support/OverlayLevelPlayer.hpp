// The tutorial levels that the overlay runs (tutorial ids 2 and 5), on a game screen of the panel world with the
// game's own pieces: taps through the overlay's lines, drags of its scripted moves along their paths, and every
// touch kept as an --input line with its time. The replay test steps it by hand; the drag recorder lets it play.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/common/util/SharedRandomSource.hpp"
#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/tutorial/fue/FUESweetMoves.hpp"
#include "puzzle/tutorial/fue/FUEUI.hpp"
#include "support/FakeTexture.hpp"
#include "support/PanelWorld.hpp"

namespace overlay_play {

using Steps = std::vector<std::pair<int, int>>;
using puzzle::tutorial::fue::FUESweetMove;
using puzzle::tutorial::fue::FUESweetMoves;

/// The tap that steps a line: low on the screen, on the board's lower half.
constexpr double kTapX = 240;
constexpr double kTapY = 600;
/// A tap this long after a line shows: the overlay's 0.8 s and a margin for the frames of a real run.
constexpr double kTapAfterLineMs = 1300;
/// The next drag this long after the board has settled and the overlay lets the board play.
constexpr double kDragAfterSettledMs = 700;
/// The in-process frame.
constexpr double kFrameMs = 10;
/// The finger's pace: a quarter cell each this long, released this long after the last.
constexpr double kQuarterMs = 50;
constexpr double kHoldMs = 150;
/// Without anything to do for this long, the play is stuck.
constexpr double kStallMs = 20000;

/// The finger's cell steps for a move: its path, each step as far as it says; the one scripted move without a
/// path (THE_SHUFFLE3, into a future footprint) goes the way chosen by hand on the packaged layout: up, right,
/// right (changing places with the vertical at (3, 2)), up, right, next to its partner at (5, 1).
inline Steps fingerSteps(const FUESweetMove& move) {
    Steps steps;
    if (move.path()) {
        for (const auto& step : *move.path()) steps.emplace_back(step[0], step[1]);
    } else if (&move == &FUESweetMoves::THE_SHUFFLE3) {
        steps = {{0, -1}, {1, 0}, {1, 0}, {0, -1}, {1, 0}};
    }
    return steps;
}

/// The constant's name of one of the nine moves; "" for another.
inline std::string nameOf(const FUESweetMove* move) {
    const std::pair<const FUESweetMove*, const char*> names[] = {
        {&FUESweetMoves::THE_SHUFFLE, "THE_SHUFFLE"},     {&FUESweetMoves::THE_SHUFFLE2, "THE_SHUFFLE2"},
        {&FUESweetMoves::THE_SHUFFLE3, "THE_SHUFFLE3"},   {&FUESweetMoves::FIRST_2x2, "FIRST_2x2"},
        {&FUESweetMoves::SECOND_2x2, "SECOND_2x2"},       {&FUESweetMoves::FIRST_MAMA_MATCH, "FIRST_MAMA_MATCH"},
        {&FUESweetMoves::THE_KERFUFFLE, "THE_KERFUFFLE"}, {&FUESweetMoves::THE_KERFUFFLE2, "THE_KERFUFFLE2"},
        {&FUESweetMoves::THE_BIG_BULLY, "THE_BIG_BULLY"}};
    for (const auto& [m, name] : names)
        if (m == move) return name;
    return "";
}

class OverlayLevelPlayer {
public:
    /// `index` of the tutorial level in the level file; `startMs`: the run's time when the game screen opens.
    OverlayLevelPlayer(std::string levelFile, int index, std::uint32_t seed, double startMs = 0)
        : world_(std::move(levelFile)), startMs_(startMs) {
        // The toolbox's unseeded draws from the runtime's seeded source, as in the game, so that runs repeat.
        core::common::util::SharedRandomSource::use(&world_.data.runtime->random());
        // The overlay's pictures, without pixels, so that it draws its path, follower, border and arrow.
        auto& regions = world_.data.textures->regions;
        for (const auto& [name, w, h] : {std::tuple{"whiteSquare32", 32, 32},
                                         {"whiteCircle64", 64, 64},
                                         {"pathFollowerIcon", 40, 40},
                                         {"tileCalloutBorder_1x2", 100, 180},
                                         {"tileCalloutBorder_2x2", 180, 180},
                                         {"calloutArrow", 90, 120}})
            if (regions.count(name) == 0) regions[name] = display_test::FakeTexture::make(w, h);
        panel_ = &world_.openWithArt("Tutorial", index, seed);
        overlay_ = dynamic_cast<puzzle::tutorial::fue::FUEUI*>(panel_->fueUI().get());
        if (overlay_ == nullptr) throw std::runtime_error("the game screen has no tutorial overlay");
    }

    ~OverlayLevelPlayer() { core::common::util::SharedRandomSource::use(nullptr); }
    OverlayLevelPlayer(const OverlayLevelPlayer&) = delete;
    OverlayLevelPlayer& operator=(const OverlayLevelPlayer&) = delete;

    [[nodiscard]] gamepanel_test::PanelWorld& world() { return world_; }
    [[nodiscard]] gamepanel_test::GamePanel& panel() { return *panel_; }
    [[nodiscard]] puzzle::tutorial::fue::FUEUI& overlay() { return *overlay_; }
    [[nodiscard]] puzzle::engine::board::Board& board() {
        return *dynamic_cast<puzzle::engine::adapters::PlayBoard&>(*panel_->board()).board();
    }
    [[nodiscard]] double ms() const { return ms_; }
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] int taps() const { return taps_; }
    [[nodiscard]] int drags() const { return drags_; }

    [[nodiscard]] bool finished() const {
        return std::find(world_.log.begin(), world_.log.end(), "bus onFinishTutorialLevel") != world_.log.end();
    }
    /// The overlay's scrim holds the board.
    [[nodiscard]] bool scrimHolds() const { return !overlay_->isGameplayAllowed(); }
    /// The board at rest and taking input (after its intro).
    [[nodiscard]] bool settled() {
        return board().isSettled() && board().allowInput() && board().tileDragging() == nullptr;
    }

    void tick() {
        world_.run(kFrameMs);
        ms_ += kFrameMs;
    }
    void wait(double ms) {
        for (double t = 0; t < ms - 1e-9; t += kFrameMs) tick();
    }
    /// Until the board is settled and the overlay lets it play, then kDragAfterSettledMs more.
    void waitUntilPlayable() {
        const double until = ms_ + kStallMs;
        while ((!settled() || scrimHolds()) && ms_ < until) tick();
        wait(kDragAfterSettledMs);
    }

    [[nodiscard]] double cx(double col) { return board().gridProperties().gridX + (col + 0.5) * unit(); }
    [[nodiscard]] double cy(double row) { return board().gridProperties().gridY + (row + 0.5) * unit(); }
    [[nodiscard]] double unit() { return board().gridProperties().unitSize; }

    void tap() {
        line("down", kTapX, kTapY);
        panel_->onInputDown(kTapX, kTapY);
        wait(50);
        line("up", kTapX, kTapY);
        panel_->onInputUp(kTapX, kTapY);
        ++taps_;
    }

    /// A drag from the centre of (col, row) along cell steps, a quarter cell at a time; released kHoldMs after the
    /// last move unless `release` is false.
    void drag(int col, int row, const Steps& steps, bool release = true) {
        double x = cx(col);
        double y = cy(row);
        line("down", x, y);
        panel_->onInputDown(x, y);
        for (const auto& [dx, dy] : steps) {
            const int quarters = 4 * std::max(std::abs(dx), std::abs(dy));
            for (int q = 1; q <= quarters; ++q) {
                wait(kQuarterMs);
                const double px = x + dx * unit() * q / quarters;
                const double py = y + dy * unit() * q / quarters;
                line("move", px, py);
                panel_->onInputMove(px, py);
            }
            x += dx * unit();
            y += dy * unit();
        }
        wait(kHoldMs);
        fingerX_ = x;
        fingerY_ = y;
        if (release) this->release();
    }
    void release() {
        line("up", fingerX_, fingerY_);
        panel_->onInputUp(fingerX_, fingerY_);
        ++drags_;
    }
    /// The overlay's move in progress, dragged from its start cell the whole way.
    void playSweetMove() {
        const FUESweetMove* move = overlay_->currentFUESweetMove();
        if (move == nullptr) throw std::runtime_error("no scripted move in progress");
        drag(move->tileLoc()[0], move->tileLoc()[1], fingerSteps(*move));
    }

    /// The whole level as a player who follows the overlay: each line tapped once its lock has passed, each
    /// scripted move dragged once the board plays; until the level ends. Throws when stuck. Comment lines mark
    /// when the scrim begins to hold the board ("# <ms> scrim") and when a move begins ("# <ms> move <name>").
    /// With `stopAt`, it stops instead once that move has begun and the board plays.
    void play(const FUESweetMove* stopAt = nullptr) {
        double idleSince = ms_;
        double lineSince = -1;
        const FUESweetMove* begun = nullptr;
        while (!finished()) {
            if (overlay_->currentFUESweetMove() != begun) {
                begun = overlay_->currentFUESweetMove();
                if (begun != nullptr) lines_.push_back("# " + stamp() + " move " + nameOf(begun));
            }
            if (stopAt != nullptr && begun == stopAt && !scrimHolds() && settled()) {
                waitUntilPlayable();
                return;
            }
            if (scrimHolds()) {
                if (lineSince < 0) {
                    lineSince = ms_;
                    lines_.push_back("# " + stamp() + " scrim");
                }
                if (ms_ - lineSince >= kTapAfterLineMs) {
                    tap();
                    lineSince = ms_;
                    idleSince = ms_;
                }
            } else {
                lineSince = -1;
                if (overlay_->currentFUESweetMove() != nullptr && overlay_->currentFUESweetMove() != stopAt &&
                    settled()) {
                    waitUntilPlayable();
                    if (overlay_->currentFUESweetMove() != nullptr && !scrimHolds()) {
                        playSweetMove();
                        idleSince = ms_;
                    }
                }
            }
            if (ms_ - idleSince > kStallMs) throw std::runtime_error("the overlay's level stalls");
            tick();
        }
    }

private:
    [[nodiscard]] std::string stamp() const { return std::to_string(std::lround(ms_ + startMs_)); }
    void line(const std::string& what, double x, double y) {
        lines_.push_back(stamp() + " " + what + " " + std::to_string(static_cast<long>(x)) + " " +
                         std::to_string(static_cast<long>(y)));
    }

    gamepanel_test::PanelWorld world_;
    gamepanel_test::GamePanel* panel_ = nullptr;
    puzzle::tutorial::fue::FUEUI* overlay_ = nullptr;
    double startMs_ = 0;
    double ms_ = 0;
    double fingerX_ = 0;
    double fingerY_ = 0;
    std::vector<std::string> lines_;
    int taps_ = 0;
    int drags_ = 0;
};

}  // namespace overlay_play
