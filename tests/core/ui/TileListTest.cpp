/*
 * Drives a scrolling tile list with data, touches and time, and checks which items have renderers
 * and where the list comes to rest. Touches enter through the touch processor and reach the list
 * by way of the stage; a release may start a tween, which moves when the test advances the tween
 * clock, so nothing waits for real time. The fixture's list shows six rows, and show() gives it
 * data before initialising it. Counters and a recording scroller make pooling and scroller calls
 * visible from outside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/touch/PrimitiveTouchController.hpp"
#include "core/ui/tileList/VelBaseRenderer.hpp"
#include "core/ui/tileList/VelScroller.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "core/ui/tileList/VelTileListEvent.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "support/UiContext.hpp"

namespace {

using core::ui::tileList::IVelScroller;
using core::ui::tileList::VelBaseRenderer;
using core::ui::tileList::VelOrientationType;
using core::ui::tileList::VelScroller;
using core::ui::tileList::VelTileList;
using platform::display::TouchPhase;

// Both counters are shared by the whole process, so the fixture's constructor sets them back to 0.
int built = 0;
int destroyed = 0;

class Row : public VelBaseRenderer {
public:
    explicit Row(core::IApplicationContext* context) : VelBaseRenderer(context) {
        ++built;
        addChild(std::make_shared<platform::display::Quad>(860, 150));
    }
    void destroy() override {
        ++destroyed;
        VelBaseRenderer::destroy();
    }
};

// Scroller without a handle: it notes what the list tells it and moves nothing. Its visible flag
// starts true, so reading false later proves that the list hid it.
class RecordingScroller : public IVelScroller {
public:
    [[nodiscard]] const std::string& orientation() const override { return orientation_; }
    void setOrientation(std::string_view o) override { orientation_ = o; }
    void setUpdateCallBack(Callback c) override { callback = std::move(c); }
    void initialize(const std::shared_ptr<platform::display::DisplayObject>&, double, double) override {}
    void positioninigByProportion(double p) override { told.push_back(p); }
    void setVisible(bool v) override { visible = v; }
    void destroy() override {}
    std::string orientation_{VelOrientationType::VERTICAL};
    Callback callback;
    std::vector<double> told;
    bool visible = true;
};

// Numbers the items from 0 to n - 1, so a tile's "n" tells its index. std::any_cast must name
// exactly ordered_json to read one back.
std::shared_ptr<VelTileList::Items> items(int n) {
    auto out = std::make_shared<VelTileList::Items>();
    for (int i = 0; i < n; ++i) out->push_back(nlohmann::ordered_json{{"n", i}});
    return out;
}

// A vertical 6 x 1 list of 860 x 150 cells at the stage origin.
class Lists : public ::testing::Test {
protected:
    Lists() {
        built = destroyed = 0;
        core::touch::PrimitiveTouchController::setScreenDpi(100);
        list->setOrientation(VelOrientationType::VERTICAL);
        stage->addChild(list);
        list->addEventListener(core::ui::tileList::VelTileListEvent::POSITION_CHANGED,
                               [this](platform::display::Event& e) {
                                   positions.push_back((*e.dataAs<nlohmann::ordered_json>())["position"].get<double>());
                               });
    }
    ~Lists() override {
        // Destroyed in the body, while the positions vector that its listener writes to still
        // exists; the static DPI then gets its default back.
        list->destroy();
        core::touch::PrimitiveTouchController::setScreenDpi(core::touch::PrimitiveTouchController::DEFAULT_DPI);
    }
    void show(int n) {
        // Data comes first: setDataProvider() fills the pool, and initialize() places the tiles.
        list->setDataProvider(items(n));
        list->initialize();
    }
    // Gives -1 where a cell has no renderer, as for rows scrolled out of view. The row comes first
    // here, but the column comes first in getTile().
    int itemAt(int row, int column = 0) {
        auto tile = list->getTile(column, row);
        if (!tile) return -1;
        return std::any_cast<nlohmann::ordered_json>(tile->data())["n"].get<int>();
    }
    void touch(TouchPhase phase, double x, double y, double seconds) {
        // Time passes before the touch is queued, so it lies between the previous touch and this
        // one; the second call delivers the touch with no further time.
        processor.advanceTime(seconds);
        processor.enqueue(1, phase, x, y);
        processor.advanceTime(0);
    }
    // A vertical stroke at x 400 from y0 by dy, over `seconds`, in `steps` moves.
    void stroke(double y0, double dy, double seconds, int steps = 4) {
        // The full second before the touch-down keeps strokes apart. The moves and the release
        // share `seconds` equally: 1.0 s with 4 moves gives 0.2 s between events. The release
        // repeats the last move's place.
        touch(TouchPhase::Began, 400, y0, 1);
        for (int i = 1; i <= steps; ++i) touch(TouchPhase::Moved, 400, y0 + dy * i / steps, seconds / (steps + 1));
        touch(TouchPhase::Ended, 400, y0 + dy, seconds / (steps + 1));
    }

    ui_test::UiContext ui;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(1000, 1200);
    platform::display::TouchProcessor processor{*stage};
    std::shared_ptr<VelTileList> list = std::make_shared<VelTileList>(
        ui.context.get(), [](core::IApplicationContext* c) { return std::make_shared<Row>(c); }, 6, 1, 860, 150);
    std::vector<double> positions;
};

TEST_F(Lists, ViewPoolingAndRange) {
    show(20);
    EXPECT_DOUBLE_EQ(list->minPos(), -14 * 150);
    EXPECT_EQ(list->tiles().size(), 7u);  // rows 0 .. 6
    EXPECT_EQ(built, 7);                  // six made with the data, one more for the extra row
    EXPECT_EQ(itemAt(6), 6);
    EXPECT_EQ(list->clipRect, (platform::geom::Rectangle{0, 0, 860, 900}));
    const auto firstRow = list->getTile(0, 0);
    // 160 is just past the first row of 150, so rows 1 to 7 are needed and row 0's renderer is
    // free for reuse.
    list->setPosition(-160);
    EXPECT_EQ(list->getTile(0, 0), nullptr);
    EXPECT_EQ(itemAt(1), 1);
    EXPECT_EQ(itemAt(7), 7);
    EXPECT_EQ(list->getTile(0, 7), firstRow);  // back to the pool and out again for row 7
    EXPECT_EQ(built, 7);
    EXPECT_DOUBLE_EQ(list->layer()->y, -160);
    list->setPosition(-5000);
    EXPECT_DOUBLE_EQ(list->position(), -2100);
    EXPECT_EQ(itemAt(19), 19);
    list->setPosition(0);
    EXPECT_EQ(itemAt(0), 0);
    EXPECT_LE(list->tiles().size() + list->pooled(), 8u);
}

TEST_F(Lists, ReleaseSettlesOnAWholeRowHalvesTowardTheStart) {
    struct Case {
        double drag;
        double settle;
    };
    // In rows the drags are 1.53, 1.5, 0.53 and 0.49, which settle on rows 2, 1, 1 and 0; the
    // exact half goes to the lower row.
    for (const Case c : {Case{-230, -300}, Case{-225, -150}, Case{-80, -150}, Case{-74, 0}}) {
        list->setPosition(0);
        show(20);
        stroke(800, c.drag, 1.0);  // slow: no swipe
        EXPECT_DOUBLE_EQ(list->position(), c.drag);
        // Settling takes about 0.4 s: still under way after 0.39 s, done after 0.41 s.
        ui.tweens->advanceTime(0.39);
        EXPECT_NE(list->position(), c.settle) << c.drag;
        ui.tweens->advanceTime(0.02);
        EXPECT_DOUBLE_EQ(list->position(), c.settle) << c.drag;
    }
}

TEST_F(Lists, SwipeCarriesOnAndTheReleaseDoesNotSettleAgain) {
    show(20);
    list->setPosition(-300);
    // The stroke moves the list from -300 to -600, and the swipe carries it one row further within
    // about 0.5 s.
    stroke(800, -300, 0.2);  // quick: a swipe at position -600
    ui.tweens->advanceTime(0.49);
    EXPECT_GT(list->position(), -750);
    ui.tweens->advanceTime(0.02);
    EXPECT_DOUBLE_EQ(list->position(), -750);
    ui.tweens->advanceTime(1);
    EXPECT_DOUBLE_EQ(list->position(), -750);
    // The next touch-down listens for the release again.
    stroke(800, -40, 1.0);
    // The slow stroke leaves the list at -790, or 5.27 rows, so it settles back on row 5.
    ui.tweens->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(list->position(), -750);
}

TEST_F(Lists, ShortListsStayAtTheStartAndHideTheScroller) {
    // Six is the edge case: the rows fill the 900 high view exactly, the scroll range is 0, and no
    // extra row is made.
    for (int n : {3, 6}) {
        auto scroller = std::make_shared<RecordingScroller>();
        list->setScroller(scroller);
        show(n);
        EXPECT_FALSE(scroller->visible) << n;
        EXPECT_EQ(list->tiles().size(), static_cast<std::size_t>(n)) << n;
        stroke(300, -200, 1.0);
        ui.tweens->advanceTime(1);
        EXPECT_DOUBLE_EQ(list->position(), 0) << n;
        if (n == 6) {
            EXPECT_TRUE(scroller->told.empty());
        }
    }
}

TEST_F(Lists, NewDataResetsThePositionAndRebuildsTheRenderers) {
    show(20);
    list->setPosition(-450);
    // Drops the event of the move to -450, leaving just the reset to 0.
    positions.clear();
    list->setDataProvider(items(20));
    EXPECT_EQ(positions, (std::vector<double>{0}));
    // All 7 old renderers go, 6 new ones wait in the pool, and none is placed before initialize().
    EXPECT_EQ(destroyed, 7);
    EXPECT_EQ(list->pooled(), 6u);
    EXPECT_TRUE(list->tiles().empty());
}

TEST_F(Lists, HorizontalListsRunDownEachColumn) {
    // Uses the default orientation. Items fill a column before moving right, so item 2 tops column
    // 1. 10 items in 2 rows make 5 columns, 500 wide; less the view of 200, that leaves 300 to
    // scroll.
    auto wide = std::make_shared<VelTileList>(
        ui.context.get(), [](core::IApplicationContext* c) { return std::make_shared<Row>(c); }, 2, 2, 100, 100);
    wide->setDataProvider(items(10));
    wide->initialize();
    auto at = [&](int column, int row) {
        return std::any_cast<nlohmann::ordered_json>(wide->getTile(column, row)->data())["n"].get<int>();
    };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(0, 1), 1);
    EXPECT_EQ(at(1, 0), 2);
    EXPECT_EQ(at(1, 1), 3);
    EXPECT_DOUBLE_EQ(wide->minPos(), -300);
    EXPECT_DOUBLE_EQ(wide->getTile(1, 1)->displayObject()->x, 100);
    wide->destroy();
}

TEST_F(Lists, TheScrollHandleDrivesTheListAndFollowsIt) {
    auto handle = std::make_shared<platform::display::Quad>(20, 40);
    handle->x = 900;
    stage->addChild(handle);
    auto scroller = std::make_shared<VelScroller>();
    scroller->setOrientation(VelOrientationType::VERTICAL);
    scroller->initialize(handle, 0, 800);
    list->setScroller(scroller);
    show(20);
    list->setPosition(-2100);
    EXPECT_DOUBLE_EQ(handle->y, 800);
    list->setPosition(0);
    EXPECT_DOUBLE_EQ(handle->y, 0);
    touch(TouchPhase::Began, 910, 10, 1);  // grabbed 10 below its top
    // 410 less the grab offset of 10 puts the handle at 400 of 800, so the list goes to half of
    // -2100.
    touch(TouchPhase::Moved, 910, 410, 0.1);
    EXPECT_DOUBLE_EQ(handle->y, 400);
    EXPECT_DOUBLE_EQ(list->position(), -1050);
    touch(TouchPhase::Moved, 910, 2000, 0.1);
    EXPECT_DOUBLE_EQ(handle->y, 800);
    touch(TouchPhase::Ended, 910, 2000, 0.1);
}

TEST_F(Lists, IndexAndPercentJumps) {
    list->scrollToPercent(50);  // no data: nothing
    EXPECT_DOUBLE_EQ(list->position(), 0);
    show(20);
    list->scrollToPercent(150);
    EXPECT_DOUBLE_EQ(list->position(), -2100);
    // scrollToIndex() is absolute, 3 * -150 = -450; scrollOnIndex() counts from the present place,
    // so 2 more rows give -750.
    list->scrollToIndex(3);
    EXPECT_DOUBLE_EQ(list->position(), -450);
    list->scrollOnIndex(2);
    EXPECT_DOUBLE_EQ(list->position(), -750);
    list->tweenToPosition(100);
    ui.tweens->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(list->position(), 0);
}

TEST_F(Lists, NullDataMovesNothing) {
    show(20);
    list->setDataProvider(nullptr);
    list->initialize();
    stroke(800, -200, 1.0);
    ui.tweens->advanceTime(1);
    EXPECT_TRUE(list->tiles().empty());
    // destroy() must also work on a list that has no context, factory or data.
    auto never = std::make_shared<VelTileList>(nullptr, nullptr);
    never->destroy();
}

TEST_F(Lists, SelectingARendererMarksTheListsOwnItem) {
    // Keeping this pointer lets the test see the flag that selecting a tile writes into the list's
    // own item.
    auto data = items(20);
    list->setDataProvider(data);
    list->initialize();
    auto tile = list->getTile(0, 2);
    ASSERT_NE(tile, nullptr);
    tile->setSelect(true);
    EXPECT_EQ(std::any_cast<nlohmann::ordered_json>((*data)[2]), (nlohmann::ordered_json{{"n", 2}, {"select", true}}));
    EXPECT_EQ(std::any_cast<nlohmann::ordered_json>(tile->data()), std::any_cast<nlohmann::ordered_json>((*data)[2]))
        << "the renderer shows the list's item";
    tile->setSelect(false);
    // Deselecting writes false and keeps the key, whereas an item that was not selected has no
    // such key.
    EXPECT_EQ(std::any_cast<nlohmann::ordered_json>((*data)[2])["select"], false);
    EXPECT_EQ(std::any_cast<nlohmann::ordered_json>((*data)[3]).count("select"), 0u) << "only the selected item";

    Row alone(nullptr);  // no list: its own item takes the flag, an item of another kind nothing
    alone.setData(nlohmann::ordered_json{{"n", 1}});
    alone.setSelect(true);
    EXPECT_EQ(std::any_cast<nlohmann::ordered_json>(alone.data())["select"], true);
    alone.setData(std::string("text"));
    alone.setSelect(true);
    EXPECT_EQ(std::any_cast<std::string>(alone.data()), "text");
}

}  // namespace
