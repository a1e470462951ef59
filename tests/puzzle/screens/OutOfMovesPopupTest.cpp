// The out-of-moves banner over the real flow director: its two looks, the target line of each kind of level, the
// pack labels, a pack granted at once with no decline after it, one decline 1 s after the first resign or back
// key, the decline that outlives the banner, the slide and fades, and both looks drawn.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>

#include "PopupWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/hud/TargetScoreText.hpp"
#include "puzzle/screens/outofmoves/ExtraMovesButton.hpp"
#include "puzzle/screens/outofmoves/OutOfMovesPopup.hpp"
#include "puzzle/screens/outofmoves/ResignButton.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace popup_test {
namespace {

using core::common::BigInt;
using puzzle::screens::outofmoves::ExtraMovesButton;
using puzzle::screens::outofmoves::OutOfMovesPopup;
using puzzle::screens::outofmoves::PackChosenData;

/// What the banner sends on the bus, with the time since it opened.
struct Sent {
    std::string type;
    double at;
    int value;  // the pack index or the moves granted; -1 without data
};

/// A popup world on the first stage that opens the banner and hears the offer's bus events.
class BannerWorld {
public:
    // `art` is the drawing context handed to the popup world; the tests that don't draw leave it
    // null.
    explicit BannerWorld(platform::display::RenderContext* art = nullptr) : w("en-US", art) {
        w.start();
        for (const auto type :
             {puzzle::events::GameEvent::EXTRA_MOVES_PACK_CHOSEN, puzzle::events::GameEvent::EXTRA_MOVES_GRANTED,
              puzzle::events::GameEvent::EXTRA_MOVES_DECLINED})
            heard.add(w.flow.data.bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                    // The events carry different data types, so each cast gives null for the
                    // other's data. A chosen pack stores its index, a grant its number of moves,
                    // and an event with neither keeps -1.
                    int value = -1;
                    if (const auto* pack = e.dataAs<PackChosenData>()) value = pack->packIndex;
                    if (const auto* grant = e.dataAs<puzzle::events::ExtraMovesGrantedData>()) value = grant->numMoves;
                    sent.push_back({e.type(), w.elapsed - openedAt, value});
                })));
    }

    /// The first stage's best, so that the next stage is open and the best is the goal.
    void bestIs(std::int64_t best) const { level()->saveHighScore(BigInt(best)); }
    [[nodiscard]] std::shared_ptr<puzzle::data::LevelData> level() const { return w.dm().currentLevelData(); }

    // Times in these tests count from here. The pointer kept in `popup` holds the banner in memory
    // after the director lets go of it, so a test can still look at a closed banner.
    OutOfMovesPopup& open() {
        w.flow.send("openOutOfMovesPopup");
        openedAt = w.elapsed;
        popup = banner();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Asks the director and not the kept pointer, so the result turns null once the banner is no
    // longer among its panels.
    [[nodiscard]] std::shared_ptr<OutOfMovesPopup> banner() const {
        return std::dynamic_pointer_cast<OutOfMovesPopup>(w.flow.director().getPanelByKey("OutOfMovesPopup"));
    }
    [[nodiscard]] bool isOpen() const { return banner() != nullptr; }
    /// Runs until `seconds` after the banner opened.
    void runTo(double seconds) { w.run(seconds - (w.elapsed - openedAt)); }
    void run(double seconds) { w.run(seconds); }
    [[nodiscard]] double now() const { return w.elapsed - openedAt; }

    // Taps the stage at the button's own origin instead of calling the button. The origin is the
    // button's middle, as its edges lie half a width to each side of `x`.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& button) {
        ASSERT_NE(button, nullptr);
        const auto at = button->localToGlobal({0, 0});
        w.tapAt(at.x, at.y);
    }
    [[nodiscard]] int count(std::string_view type) const {
        int n = 0;
        for (const auto& s : sent) n += s.type == type ? 1 : 0;
        return n;
    }

    PopupWorld w;
    std::shared_ptr<OutOfMovesPopup> popup;
    std::vector<Sent> sent;
    double openedAt = 0;
    // Declared last so that it is destroyed first: the callbacks it holds write to `sent` and read
    // `w`.
    platform::events::SubscriptionSet heard;
};

// The close look needs a score from a quarter of the goal up to, but not including, the goal. With
// a goal of 400,000 the floor is 100,000, so 99,999 misses it by one and 400,000 is already too
// much.
TEST(OutOfMovesPopup, TheCloseLookAgainstTheGoal) {
    struct Case {
        const char* what;
        std::int64_t score;
        bool close;
    };
    for (const Case& c : {Case{"a quarter of the goal, the floor itself", 100000, true},
                          Case{"below the floor", 99999, false}, Case{"the goal itself", 400000, false}}) {
        SCOPED_TRACE(c.what);
        BannerWorld b;
        // Best and score are both set before the banner opens, since its look and labels are
        // checked right after opening with no time run.
        b.bestIs(400000);
        b.w.dm().setScore(BigInt(c.score));
        auto& popup = b.open();
        EXPECT_EQ(popup.isClose(), c.close);
        EXPECT_EQ(popup.headerMovie(), c.close ? "popup_outOfMoves_header" : "popup_outOfMoves_header2");
        ASSERT_NE(popup.header(), nullptr);
        EXPECT_EQ(popup.header()->sprites().size(), 2u) << "the movie is in the build's library";
        EXPECT_EQ(popup.headerLabel()->text(), c.close ? "WE'RE VERY CLOSE!" : "OUT OF MOVES. PLAY ON?");
        EXPECT_EQ(popup.headerLabel()->color() & 0xFFFFFF, c.close ? 0xFF5454u : 0xFFFB8Bu);
        // The sizes trade places: the close look has large pack buttons and a small resign button,
        // the other look the reverse.
        for (const auto& pack : popup.packButtons()) EXPECT_EQ(pack->isLarge(), c.close);
        EXPECT_EQ(popup.resignButton()->isLarge(), !c.close);
        EXPECT_EQ(popup.resignButton()->button()->upState(),
                  b.w.atlas->getTexture(c.close ? "redButton_up" : "redButton_wide_up"));
        EXPECT_EQ(popup.packButtons()[0]->button()->upState(),
                  b.w.atlas->getTexture(c.close ? "greenButton_wide_up" : "greenButton_up"));
        // The score label carries thousands separators, so 100000 reads "score: 100,000".
        EXPECT_EQ(popup.scoreLabel()->text(),
                  "score: " + puzzle::utils::GameUtility::addBigIntCommas(BigInt(c.score), ","));
    }
}

TEST(OutOfMovesPopup, TheTargetLineOfEachKindOfLevel) {
    struct Case {
        const char* what;
        std::function<void(BannerWorld&)> setUp;
        /// The line expected; null: the daily note the HUD shows.
        const char* expected;
    };
    // A daily level of the "highScore" kind (goal 100) whose day's best is 1,000.
    const auto daily = [](std::int64_t score, bool newBest) {
        // The values are captured by copy because the returned function runs long after the call
        // to `daily` has ended.
        return [score, newBest](BannerWorld& b) {
            auto& dm = b.w.dm();
            dm.setCurrentLevelData("DailyChallenge", 0);
            const auto level = dm.currentLevelData();
            auto day =
                std::make_shared<puzzle::data::DailyChallengeData>(puzzledata_test::kWallStart, 0, dm.services());
            day->initialize({level});
            day->reset();
            day->saveScore(BigInt(1000));
            dm.setCurrentDailyChallengeData(day);
            dm.goalCriteria()->setCriteria(level->description().goal);
            dm.setNumMovesMade(newBest ? 3 : 0);
            dm.setScore(BigInt(score));
            // These check the set-up itself: 700 and 1,500 both meet the goal of 100, but only
            // 1,500 beats the day's best of 1,000. A failed ASSERT leaves just this function, and
            // the case then goes on to open the banner.
            ASSERT_EQ(dm.isNewHighScore(), newBest);
            ASSERT_TRUE(dm.goalCriteria()->didMeetCriteria());
        };
    };
    const std::vector<Case> cases = {
        {"a stage whose goal is its best, before a new best",
         [](BannerWorld& b) {
             b.bestIs(400000);
             b.w.dm().setScore(BigInt(120000));
         },
         "target: 400,000"},
        {"a stage whose goal is its best, after a new best",
         [](BannerWorld& b) {
             b.bestIs(400000);
             b.w.dm().setNumMovesMade(3);
             b.w.dm().setScore(BigInt(450000));
         },
         ""},
        {"a stage whose next stage is locked: its unlock target",
         [](BannerWorld& b) { b.w.dm().setScore(BigInt(4000)); }, "target: 10,000"},
        {"a daily goal met without a new best", daily(700, false), nullptr},
        {"a daily goal met with a new best", daily(1500, true), ""},
        {"a tutorial level", [](BannerWorld& b) { b.w.dm().setCurrentLevelData("Tutorial", 1); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerWorld b;
        c.setUp(b);
        auto& popup = b.open();
        if (c.expected != nullptr) {
            EXPECT_EQ(popup.targetLabel()->text(), c.expected);
        } else {
            const std::string note = puzzle::hud::TargetScoreText::getText(b.w.dm(), *b.w.flow.data.texts);
            // Without this check the comparison below would also pass if both texts were empty.
            EXPECT_FALSE(note.empty());
            EXPECT_EQ(popup.targetLabel()->text(), note);
        }
        EXPECT_EQ(popup.targetLabel()->color() & 0xFFFFFF, 0xFFBB5Fu);
    }
}

TEST(OutOfMovesPopup, PackLabelsAndTheResignButtonsIconAlone) {
    BannerWorld b;
    auto& popup = b.open();
    const std::vector<std::string> labels{"+1 move", "+2 moves", "+3 moves"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(popup.packButtons()[i]->label()->text(), labels[i]);
        EXPECT_EQ(popup.packButtons()[i]->packSize(), static_cast<int>(i) + 1);
    }
    const auto& resign = *popup.resignButton();
    ASSERT_NE(resign.icon(), nullptr);
    EXPECT_EQ(resign.icon()->texture(), b.w.atlas->getTexture("icon_resign"));
    EXPECT_TRUE(resign.button()->text().empty()) << "the resign button carries no text";
    // The row sits inside the banner, left to right, clear of the screen's edges.
    double right = -1e9;
    for (const auto& pack : popup.packButtons()) {
        // Each pack's left edge must lie beyond the right edge of the one before it. `right`
        // starts at -1e9, so the first pack passes whatever its place.
        EXPECT_GT(pack->x - pack->width() / 2, right);
        right = pack->x + pack->width() / 2;
        EXPECT_LT(pack->y + pack->height() / 2, OutOfMovesPopup::BACKING_HEIGHT);
    }
    EXPECT_GT(resign.x - resign.width() / 2, right);
    EXPECT_DOUBLE_EQ(resign.y, popup.packButtons()[2]->y);
    // Positions run from the middle of the 480-wide screen, so its edges are at -240 and 240.
    EXPECT_GT(popup.packButtons()[0]->x - popup.packButtons()[0]->width() / 2, -240);
    EXPECT_LT(resign.x + resign.width() / 2, 240);
}

TEST(OutOfMovesPopup, SlidesInOverAPaleScrimThenFadesItsPartsIn) {
    BannerWorld b;
    auto& popup = b.open();
    EXPECT_EQ(b.w.plays("sfx_popup_appear"), 1);
    ASSERT_NE(popup.scrim(), nullptr);
    EXPECT_DOUBLE_EQ(popup.scrim()->alpha, 0.4);
    EXPECT_FALSE(popup.scrim()->touchable) << "the board's area is not blocked by the scrim";
    const auto& container = *popup.popupContainer();
    EXPECT_LT(container.y, -OutOfMovesPopup::BACKING_HEIGHT) << "it starts above the screen";
    EXPECT_DOUBLE_EQ(popup.background()->width(), 480);
    EXPECT_DOUBLE_EQ(popup.background()->height(), 220);
    b.runTo(0.3);
    // Half way through a quartic ease-out, 0.5^4 = 0.0625 of the distance is left. From a start of
    // -221 to the end at -1 that is 13.75, so y would be about -14.75, inside the limits checked
    // here.
    EXPECT_GT(container.y, -30) << "a quartic ease-out: most of the way at half time";
    EXPECT_LT(container.y, -1);
    b.runTo(0.61);
    // The slide ends at 0.6 s with the container at -1, not 0, and the header's label hasn't begun
    // to fade in.
    EXPECT_DOUBLE_EQ(container.y, -1);
    EXPECT_EQ(popup.headerLabel()->alpha, 0);
    // The sums read as the 0.6 s slide, the part's delay after it, its 0.2 s fade and a margin of
    // 0.01 s. The header has no delay and is done at 0.8 s, when its label has barely begun.
    b.runTo(0.6 + 0.2 + 0.01);
    EXPECT_DOUBLE_EQ(popup.header()->alpha, 1);
    EXPECT_LT(popup.headerLabel()->alpha, 0.2);
    // At 1.41 s the second pack is just done, the third is still fading and the resign button
    // hasn't started, which shows the parts follow one another.
    b.runTo(0.6 + 0.6 + 0.2 + 0.01);
    EXPECT_DOUBLE_EQ(popup.packButtons()[1]->alpha, 1);
    EXPECT_LT(popup.packButtons()[2]->alpha, 1);
    EXPECT_EQ(popup.resignButton()->alpha, 0);
    b.runTo(0.6 + 1.1 + 0.01);
    EXPECT_DOUBLE_EQ(popup.resignButton()->alpha, 1);
    EXPECT_DOUBLE_EQ(popup.targetLabel()->alpha, 1);
}

TEST(OutOfMovesPopup, APackIsGrantedAtOnceAndNoDeclineFollowsEvenWithBackKeys) {
    BannerWorld b;
    auto& popup = b.open();
    b.runTo(0.75);  // still fading in: the buttons already take touches
    b.tap(popup.packButtons()[2]);
    // Both events are out before any time has run. The first carries the pack's index, 2, and the
    // second the moves it gives, 3.
    ASSERT_EQ(b.sent.size(), 2u);
    EXPECT_EQ(b.sent[0].type, "extraMovesPackChosen");
    EXPECT_EQ(b.sent[0].value, 2);
    EXPECT_EQ(b.sent[1].type, "extraMovesGranted");
    EXPECT_EQ(b.sent[1].value, 3);
    EXPECT_EQ(b.w.plays("ButtonClick"), 1);
    // One answer dims every button and stops its touches, so the offer can't be answered twice.
    for (const auto& pack : popup.packButtons()) {
        EXPECT_EQ(pack->color(), 0x888888u);
        EXPECT_FALSE(pack->touchable);
    }
    EXPECT_EQ(popup.resignButton()->color(), 0x888888u);
    EXPECT_FALSE(popup.resignButton()->touchable);

    const double tapped = b.now();
    // Three late inputs follow the grant: a back key at once, a tap on another pack, and a back
    // key 0.3 s later. None may add a grant, start a decline or put off the closing.
    b.w.back();
    b.tap(popup.packButtons()[0]);
    b.run(0.3);
    b.w.back();
    b.runTo(tapped + 0.89);
    EXPECT_TRUE(b.isOpen());
    b.runTo(tapped + 0.93);
    EXPECT_FALSE(b.isOpen()) << "gone 0.91 s after the answer";
    // A decline comes 1 s after the answer that causes it, so 2 s more would bring out any that
    // the back keys had started.
    b.run(2);
    EXPECT_EQ(b.count("extraMovesDeclined"), 0);
    EXPECT_EQ(b.count("extraMovesGranted"), 1);
}

TEST(OutOfMovesPopup, TheFirstResignOrBackKeyDeclinesOnceASecondLater) {
    struct Case {
        const char* what;
        std::function<void(BannerWorld&)> answer;
    };
    // In both cases the first input decides. The later ones must neither restart the one-second
    // wait nor turn the decline into a grant.
    for (const Case& c : {Case{"two back keys",
                               [](BannerWorld& b) {
                                   b.w.back();
                                   b.run(0.5);
                                   b.w.back();
                               }},
                          Case{"the resign button, then the back key", [](BannerWorld& b) {
                                   b.tap(b.popup->resignButton());
                                   b.run(0.2);
                                   b.w.back();
                                   b.tap(b.popup->packButtons()[1]);
                               }}}) {
        SCOPED_TRACE(c.what);
        BannerWorld b;
        b.open();
        // The last part has faded in by 1.7 s, so the answer falls on a banner at rest.
        b.runTo(2);
        c.answer(b);
        b.runTo(2 + 0.89);
        EXPECT_TRUE(b.isOpen());
        b.runTo(2 + 0.93);
        EXPECT_FALSE(b.isOpen());
        // The banner is gone about 0.91 s after the answer, but the decline waits for the full
        // second, so for a moment there is neither.
        EXPECT_EQ(b.count("extraMovesDeclined"), 0);
        b.runTo(2 + 1.02);
        ASSERT_EQ(b.count("extraMovesDeclined"), 1);
        // Two seconds to the answer and one for the wait make 3.0 s. A wait restarted by the
        // second back key would have ended at 3.5 s instead.
        EXPECT_NEAR(b.sent.back().at, 3.0, 0.011);
        b.run(2);
        EXPECT_EQ(b.count("extraMovesDeclined"), 1);
        EXPECT_EQ(b.count("extraMovesGranted"), 0);
    }
}

TEST(OutOfMovesPopup, TheDeclineOutlivesTheBanner) {
    BannerWorld b;
    b.open();
    b.runTo(2);
    // A weak pointer watches the banner without keeping it alive. The test's own strong pointer is
    // dropped below, so the decline can't depend on it.
    std::weak_ptr<OutOfMovesPopup> gone = b.popup;
    b.popup->declineOfferAndClosePopup();
    b.popup.reset();
    // This falls between the closing at about 2.91 s and the decline at 3.0 s.
    b.runTo(2.95);
    EXPECT_FALSE(b.isOpen());
    EXPECT_TRUE(gone.expired() || gone.lock()->isDisposed()) << "disposed before the decline";
    b.runTo(3.05);
    EXPECT_EQ(b.count("extraMovesDeclined"), 1);
}

TEST(OutOfMovesPopup, ClosedByTheFlowMidwayNothingOfItRunsOn) {
    // The first time is in the middle of the slide. The second is during the fades, with a decline
    // begun just before the screen changes.
    for (const double at : {0.3, 1.0}) {
        SCOPED_TRACE(at);
        BannerWorld b;
        b.open();
        b.runTo(at);
        if (at > 0.5) b.popup->declineOfferAndClosePopup();
        b.w.flow.send("openLevelSelectPanel");  // a full-screen change destroys the open screens
        // Whichever way the banner was torn down, it must be disposed or have lost its container.
        EXPECT_TRUE(b.popup->isDisposed() || b.popup->popupContainer() == nullptr);
        b.popup->declineOfferAndClosePopup();  // a late call on a closed banner does nothing
        b.popup->disappear();
        b.popup.reset();
        // The decline begun at 1.0 s would have been due at 2.0 s, so 3 s is enough to show that
        // it was dropped.
        b.run(3);
        EXPECT_FALSE(b.isOpen());
        EXPECT_EQ(b.count("extraMovesGranted"), 0);
        EXPECT_EQ(b.count("extraMovesDeclined"), 0) << "leaving the game drops every pending step";
    }
}

TEST(OutOfMovesPopup, BothLooksDrawn) {
    for (const bool close : {true, false}) {
        const char* golden = close ? "outofmoves_close" : "outofmoves_playon";
        SCOPED_TRACE(golden);
        // Declared before the banner's world, which is given its context, so the canvas is still
        // there while that world is destroyed.
        render_test::Canvas canvas(480, 762);
        BannerWorld b(&canvas.context());
        popup_test::ShippedFonts fonts(b.w.atlas);
        b.bestIs(400000);
        // Against the goal of 400,000, 123,456 is above the floor of 100,000 and gives the close
        // look, while 4,321 is below it and gives the other.
        b.w.dm().setScore(BigInt(close ? 123456 : 4321));
        b.open();
        // All the parts have faded in by 1.7 s, so the picture doesn't depend on a fade in
        // progress.
        b.runTo(2.5);
        canvas.draw(*b.w.flow.root, 0x2E6B8F);
        // The banner's panel is dark, the board below it shows through the pale scrim.
        const auto top = canvas.pixel(20, 60);
        EXPECT_LT((top >> 16) & 0xFF, 0x30u);
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), golden));
    }
}

}  // namespace
}  // namespace popup_test
