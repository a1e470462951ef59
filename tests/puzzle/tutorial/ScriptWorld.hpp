// The tutorial script on a game panel over the panel world's fakes: a board that records every command and lift
// the script sends and lets the test send the board's notices, the recording analytics and taps on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TouchEvent.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"
#include "puzzle/tutorial/ZorbelMessagingHandler.hpp"
#include "support/PanelWorld.hpp"

namespace script_test {

using puzzle::events::ForceTileDragData;
using puzzle::events::GameMessagingEvent;
using puzzle::tutorial::ZorbelMessagingHandler;

/// Records the script's commands as text: "forceTileDrag 1,0,-,-", "forceTileDrag nullify",
/// "pointArrowAtDraggableTile 45", "replaceBoardWithSpecificLayout someVerticalsSome1x1s", "lift coloredTiles".
class CommandBoard : public gamepanel_test::FakeBoard {
public:
    explicit CommandBoard(gamepanel_test::Log& log) : FakeBoard(log) {}
    // Kept in the order of arrival, so a test can check the sequence of commands as well as their
    // text.
    std::vector<std::string> commands;

    void initialize(puzzle::engine::panel::GamePanel& p, puzzle::engine::panel::IZorbelMessagingHandler& s) override {
        // The base class sets itself up first, then the board subscribes to the script it was
        // handed. The callbacks hold a plain pointer to this board, and destroy() drops them.
        FakeBoard::initialize(p, s);
        for (const std::string_view type :
             {GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES, GameMessagingEvent::FORCE_TILE_DRAG,
              GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE, GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S,
              GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT,
              GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES,
              GameMessagingEvent::REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES,
              GameMessagingEvent::REMOVE_TILE_HIGHLIGHTS, GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE,
              GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY, GameMessagingEvent::ADD_RANDOM_VALUE_SIZE1_TILES,
              GameMessagingEvent::FINISH_TUTORIAL_LEVEL})
            listeners.add(s.subscribe(type, [this](platform::display::Event& e) { commands.push_back(describe(e)); }));
        // Lifts are recorded by type alone, with a prefix that tells them from the commands above.
        for (const std::string_view type :
             {puzzle::events::MessagingScrimEvent::COLORED_TILES, puzzle::events::MessagingScrimEvent::SCOREUI,
              puzzle::events::MessagingScrimEvent::MOVESUI, puzzle::events::MessagingScrimEvent::SOLIVA_WELCOME})
            listeners.add(s.subscribe(
                type, [this](platform::display::Event& e) { commands.push_back("lift " + std::string(e.type())); }));
    }
    void destroy() override {
        // Unsubscribing comes before the base class's teardown, so nothing the script sends from
        // here on is recorded.
        listeners.clear();
        FakeBoard::destroy();
    }

    /// The commands recorded since the last call.
    std::vector<std::string> take() {
        auto out = std::move(commands);
        // A vector that was moved from has no guaranteed content, so it is cleared to start the
        // next record empty.
        commands.clear();
        return out;
    }

    // The text is the event's type followed by its payload, if that is one of the three kinds
    // below; with another payload or none it is the type alone.
    static std::string describe(platform::display::Event& e) {
        std::string out(e.type());
        // The dash keeps an unset field apart from a real 0, which is a valid column or row.
        const auto opt = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
        if (const auto* f = e.dataAs<ForceTileDragData>()) {
            // A nullifying command prints no fields, even if some are set.
            out += f->nullifyForcedTile
                       ? std::string(" nullify")
                       : " " + opt(f->col) + "," + opt(f->row) + "," + opt(f->color) + "," + opt(f->size);
        } else if (const auto* a = e.dataAs<puzzle::events::PointArrowData>()) {
            // The cast drops any fraction, and a missing offset reads as 0, the same as an offset
            // of zero.
            out += " " + std::to_string(static_cast<int>(a->yOffset.value_or(0)));
        } else if (const auto* l = e.dataAs<puzzle::events::SpecificLayoutData>()) {
            out += " " + l->layoutName;
        }
        return out;
    }

private:
    platform::events::SubscriptionSet listeners;
};

// A test makes the world, opens a level, then alternates between player input or board notices and
// checks of what the script did. The board is a fake that never moves a piece, so a test has to
// report each finished move and set the board's statistics itself.
class ScriptWorld {
public:
    ScriptWorld() {
        // This has to happen before a level is opened, so that the panel's world and the test look
        // at the same board.
        world.board = board;
        // On screen, as the HUD's displays are.
        world.gameUI->addChild(world.gameUI->score);
        world.gameUI->addChild(world.gameUI->moves);
        // Six columns of 68 span x from 27 to 435 and seven rows span y from 200 to 676, so the
        // grid fits the 480 by 762 screen and the tap point at y 700 lies below it.
        board->grid.gridX = 27;
        board->grid.gridY = 200;
        board->grid.cols = 6;
        board->grid.rows = 7;
        board->grid.unitSize = 68;
        // These two types are the ones count() can report; for another type it returns 0 however
        // often it was sent.
        for (const std::string_view type : {"openSampleMovePopup", "inputUpWhileWaitingForEvent"})
            world.data.bus->addDisplayEventListener(
                type, core::eventbus::IVelEventBus::DisplayCallback(
                          [this, type](platform::display::Event&) { bus.push_back(std::string(type)); }));
    }
    ~ScriptWorld() {
        // A test may have closed the level already and reset the panel, or never opened one. The
        // panel goes here, while the board and the script it uses are still alive.
        if (world.panel) world.panel->destroy();
        world.panel.reset();
    }

    /// Opens the level with the real script; `fueLevelID` as the level builder would set it.
    ZorbelMessagingHandler& open(std::string_view type, std::int32_t index, std::int32_t fueLevelID = -1) {
        auto& dm = world.dm();
        // The level data is set before the panel is built, so the panel and the script find it in
        // place when they start.
        dm.setCurrentLevelData(type, index);
        dm.setFueLevelID(fueLevelID);
        puzzle::engine::panel::GamePanelParts parts;
        // The parts hand out objects this world already holds, which lets a test inspect what the
        // panel is using.
        parts.board = [this](const auto&) { return board; };
        parts.gameUI = [this] { return world.gameUI; };
        parts.fueUI = [this] { return world.fueUI; };
        parts.messagingHandler = [this](core::IApplicationContext*) {
            // The script is made when the panel asks for it and is kept here too. It is null until
            // then, so the helpers that read it need an opened level.
            script = std::make_shared<ZorbelMessagingHandler>(world.data.locator());
            return script;
        };
        world.panel =
            std::make_shared<gamepanel_test::GamePanel>(world.data.context.get(), parts, world.data.locator());
        world.panel->initialize("GamePanel", {}, 480, 762);
        return *script;
    }
    /// The first tutorial level, run by the script.
    ZorbelMessagingHandler& openTutorial() { return open("Tutorial", 0, 1); }

    /// A tap anywhere on the screen, after the step lock has cleared.
    void tap(bool waitForLock = true) {
        // Passing false sends the tap at once, which shows what the script does with a tap inside
        // the lock time.
        if (waitForLock) run(1010);
        const auto layer = std::static_pointer_cast<platform::display::DisplayObject>(
            world.panel->elementsLayer()->parent()->shared_from_this());
        for (const auto phase : {platform::display::TouchPhase::Began, platform::display::TouchPhase::Ended}) {
            platform::display::Touch touch;
            touch.id = 1;
            touch.phase = phase;
            touch.globalX = 240;
            touch.globalY = 700;
            touch.setTarget(layer);
            platform::display::TouchEvent event({touch}, 0);
            layer->dispatchEvent(event);
        }
    }
    void run(double ms) { world.run(ms); }

    // The board's notices.
    /// A finished move (or undo), as the panel reports it: its hook, then the bus notice.
    void finishMove(bool merged, bool countMove = true) {
        // The count rises before the panel's hook runs, so the script already sees the new number:
        // after two moves it reads 3. Pass false for an undo, which counts no move.
        if (countMove) world.dm().setNumMovesMade(world.dm().numMovesMade() + 1);
        world.panel->onMergingSequenceFinish(merged);
    }
    void notice(std::string_view type, std::any data = {}) {
        world.data.bus->dispatchDisplayEventWith(type, std::move(data));
    }
    void startDrag() { notice(GameMessagingEvent::ON_SET_TILE_DRAGGING); }
    void release() { notice(GameMessagingEvent::ON_RELEASE_TILE_DRAGGING); }
    /// "onUpdateNumUnmovedRelevantTiles" with `marked` marked tiles of which `moved` moved.
    void unmoved(int marked, int moved) {
        puzzle::events::UnmovedRelevantTilesData data;
        // For unmoved(3, 1) this adds columns 0 to 2 of row 0, all marked, with just column 0
        // moved, which leaves two unmoved.
        for (int i = 0; i < marked; ++i) data.tiles.push_back({i, 0, true, i < moved});
        // One more tile is moved but not marked. A count that overlooked the mark would come out
        // one too high.
        data.tiles.push_back({0, 6, false, true});
        notice(GameMessagingEvent::ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES, data);
    }

    /// The "FUE_" page views so far.
    [[nodiscard]] std::vector<std::string> pageViews() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        for (const auto& name : world.analytics->names("page"))
            if (name.rfind("FUE_", 0) == 0) out.push_back(name);
        return out;
    }
    [[nodiscard]] std::string lastMessage() const {
        // Empty when no message has been shown yet, so a test can compare it without checking
        // first.
        return script->messages().empty() ? std::string() : script->messages().back().key;
    }
    [[nodiscard]] bool flag(std::string_view sequence) const {
        // The presence of the entry is what counts, whatever value is stored in it.
        const auto stored = world.data.stored("seq_" + std::string(sequence));
        return stored.has_value();
    }
    [[nodiscard]] std::string sequence() const { return script->currentSequenceName().value_or(std::string("none")); }
    [[nodiscard]] int count(std::string_view busType) const {
        return static_cast<int>(std::count(bus.begin(), bus.end(), std::string(busType)));
    }

    // Declared first because the board below is constructed with this world's log; members are
    // built in this order and destroyed in reverse.
    gamepanel_test::PanelWorld world;
    std::shared_ptr<CommandBoard> board = std::make_shared<CommandBoard>(world.log);
    // Shared with the panel, so a test can keep a copy and question the script after the level has
    // closed.
    std::shared_ptr<ZorbelMessagingHandler> script;
    std::vector<std::string> bus;
};

}  // namespace script_test
