// The rate-the-game popup over the game: its appear, the stars under a finger, the confirm view, the store and
// feedback pages, NO and the back key, the saved state, and a popup closed early.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PopupWorld.hpp"
#include "core/touch/MouseCursor.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/runtime/SystemServices.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/screens/rate/RateGamePopup.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace popup_test {
namespace {

using platform::display::TouchPhase;
using puzzle::constants::PlatformProperties;
using puzzle::screens::rate::RateGamePopup;
using Phase = RateGamePopup::Phase;

/// The popup world with the rate popup opened over the first stage, as the game-over popup's rule opens it.
class RateWorld {
public:
    explicit RateWorld(const std::string& locale = "en-US") : w(locale) {
        w.start();
        w.flow.data.texts->setCurrentLanguage(locale);
        w.flow.send("openRateGamePopup");
        popup = std::dynamic_pointer_cast<RateGamePopup>(w.flow.director().getPanelByKey("RateGamePopup"));
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and so cannot
        // be used in a constructor. The world is still built when the cast fails, and popup is
        // then null.
        EXPECT_NE(popup, nullptr);
        saves = 0;
        // Subscribed only after the popup is open, so the save made on opening is not counted. A
        // later count of 1 therefore means the answer alone saved. The callback holds this, which
        // is why the world cannot be copied.
        saveListener.add(w.flow.data.bus->subscribeDisplay(
            "requestSaveData",
            core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event&) { ++saves; })));
    }
    // Ends the subscription while the bus reached through w and the counter it writes to are still
    // there.
    ~RateWorld() { saveListener.clear(); }
    RateWorld(const RateWorld&) = delete;
    RateWorld& operator=(const RateWorld&) = delete;

    /// The centre of star i's recorded rectangle.
    [[nodiscard]] platform::geom::Point star(int i) const {
        // Throws while the popup has recorded no rectangles, so a test must first run on until the
        // popup takes ratings.
        const auto& r = popup->starRectangles().at(static_cast<std::size_t>(i));
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Sends one touch with no time passing. The touch id is 1 in each call, so Began, Moved and
    // Ended from successive calls belong to the same finger.
    void touch(TouchPhase phase, platform::geom::Point at) {
        w.touches.enqueue(1, phase, at.x, at.y);
        w.touches.advanceTime(0);
    }
    void tapStar(int i) { w.tapAt(star(i).x, star(i).y); }
    void tapButton(const std::shared_ptr<platform::display::Button>& button) {
        // A fatal failure here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_NE(button, nullptr);
        // The pivot is a point in the button's own space, so this finds where the button stands on
        // the stage under its parents' positions and scales.
        const auto at = button->localToGlobal({button->pivotX, button->pivotY});
        w.tapAt(at.x, at.y);
    }
    /// Whether each filled star shows.
    [[nodiscard]] std::vector<bool> lit() const {
        std::vector<bool> out;
        // A star counts as lit only when it is nearly opaque. One still fading in reads as false,
        // while the small margin below 1 allows for rounding at the end of a fade.
        for (int i = 0; i < RateGamePopup::NUM_STARS; ++i)
            out.push_back(popup->filledStar(i)->visible && popup->filledStar(i)->alpha > 0.99);
        return out;
    }
    // Looks for this very object among the active panels. The world keeps its own reference, so a
    // closed popup can still be asked for its state and called.
    [[nodiscard]] bool open() const {
        const auto& panels = w.flow.director().activePanels();
        return std::find(panels.begin(), panels.end(), popup) != panels.end();
    }
    // Reads the state back from the saved JSON, not from the live player data, so it shows whether
    // a change was really stored. It gives -1 when nothing is stored, the value is no string or
    // the field is absent, which cannot be confused with the states 1 and 2 used here. Text that
    // is not JSON throws.
    [[nodiscard]] std::int32_t storedState() const {
        const auto value = w.flow.data.stored("playerData");
        if (!value) return -1;
        const auto* text = std::get_if<std::string>(&*value);
        return text == nullptr ? -1 : nlohmann::json::parse(*text).value("rateGameState", -1);
    }
    [[nodiscard]] std::int32_t state() const { return w.dm().playerData()->rateGameState(); }
    [[nodiscard]] const std::vector<std::string>& links() const {
        // A cast to a reference throws when the runtime holds some other kind of system services,
        // so no test can go on with links that were never recorded.
        return dynamic_cast<platform::runtime::FakeSystemServices&>(w.flow.data.runtime->system()).openedLinks;
    }
    [[nodiscard]] Keys ratePages() const {
        Keys out;
        // Keeps the page calls in order. The name may stand anywhere in the call, so
        // GameStorePageFromRateGamePopup is kept as well as RateGamePopup itself.
        for (const auto& page : w.calls("page"))
            if (page.find("RateGamePopup") != std::string::npos) out.push_back(page);
        return out;
    }

    // Declared first and so destroyed last: the popup reference and the subscription go before the
    // world they came from.
    PopupWorld w;
    std::shared_ptr<RateGamePopup> popup;
    int saves = 0;
    platform::events::SubscriptionSet saveListener;
};

/// The links as the settings leave them, restored after the test.
struct LinkSettings {
    LinkSettings() = default;
    // These links are static and shared by every test in the process. Restoring them in a
    // destructor also covers a test that leaves early on a failed ASSERT. Declare this before the
    // RateWorld, so that the popup is gone when the links change back.
    ~LinkSettings() {
        PlatformProperties::GAME_STORE_URL = std::string(PlatformProperties::DEFAULT_GAME_STORE_URL);
        PlatformProperties::COMPANY_STORE_URL = std::string(PlatformProperties::DEFAULT_COMPANY_STORE_URL);
        PlatformProperties::FEEDBACK_URL.clear();
    }
    LinkSettings(const LinkSettings&) = delete;
    LinkSettings& operator=(const LinkSettings&) = delete;
};

/// The trace's lines while it lives.
struct TraceLines {
    TraceLines() {
        // Setting a sink hands back the one it replaces, which is kept for the destructor. The new
        // sink writes into this object, so the object must neither move nor be copied while it is
        // installed.
        previous = platform::trace::Trace::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceLines() { platform::trace::Trace::setSink(std::move(previous)); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;
    // Counts lines, not occurrences: a line holding the part twice adds one.
    [[nodiscard]] int count(std::string_view part) const {
        int n = 0;
        for (const auto& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
    platform::trace::Trace::Sink previous;
};

TEST(RateGamePopup, BuildingShowsThePageAndMarksTheQuestionShownOnce) {
    RateWorld r;
    ASSERT_NE(r.popup, nullptr);
    EXPECT_EQ(r.ratePages(), Keys{"RateGamePopup"});
    EXPECT_EQ(r.state(), 1);
    // The live state and the stored one are checked apart, since setting the first does not prove
    // that the second was written.
    EXPECT_EQ(r.storedState(), 1) << "saved at once";
    EXPECT_EQ(r.popup->phase(), Phase::Appearing);
    ASSERT_NE(r.popup->backing(), nullptr);
    EXPECT_DOUBLE_EQ(r.popup->backing()->scaleY, RateGamePopup::BACKING_STRETCH);
    EXPECT_EQ(r.popup->header()->text(), "ENJOYING SOLIVA?\nRATE IT WITH THE STARS!");
}

TEST(RateGamePopup, AShownQuestionIsNotRaisedAgainAndAUsedOneNeverLowered) {
    // The state is set before the popup opens, so this test uses PopupWorld directly; RateWorld
    // would already have opened it. Opening must leave 1 at 1 and must not bring 2 back to 1.
    for (const std::int32_t before : {1, 2}) {
        SCOPED_TRACE(before);
        PopupWorld w;
        w.start();
        w.dm().playerData()->setRateGameState(before);
        w.flow.send("openRateGamePopup");
        EXPECT_EQ(w.dm().playerData()->rateGameState(), before);
    }
}

TEST(RateGamePopup, TheContentWaitsForTheAppearAndTakesTheStarsRectanglesThen) {
    RateWorld r;
    r.w.runTo(1.0);
    // Where the third star will stand: neither it nor the screens below answer.
    const auto third =
        r.popup->emptyStar(2)->localToGlobal({r.popup->emptyStar(2)->pivotX, r.popup->emptyStar(2)->pivotY});
    r.w.tapAt(third.x, third.y);
    EXPECT_FALSE(r.popup->isRatingChosen());
    EXPECT_TRUE(r.popup->starRectangles().empty());
    // The times 2.35 and 2.45 close in on the moment the popup goes from Appearing to Rating, so a
    // change in the length of the appear by more than a tenth of a second fails here.
    r.w.runTo(2.35);
    EXPECT_EQ(r.popup->phase(), Phase::Appearing);
    r.w.runTo(2.45);
    EXPECT_EQ(r.popup->phase(), Phase::Rating);
    ASSERT_EQ(r.popup->starRectangles().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const auto& rect = r.popup->starRectangles()[static_cast<std::size_t>(i)];
        const auto centre =
            r.popup->emptyStar(i)->localToGlobal({r.popup->emptyStar(i)->pivotX, r.popup->emptyStar(i)->pivotY});
        // The rectangle's middle is compared with the star's pivot on the stage, within one unit.
        EXPECT_NEAR(rect.x + rect.width / 2, centre.x, 1.0) << i;
        EXPECT_NEAR(rect.y + rect.height / 2, centre.y, 1.0) << i;
        if (i > 0) {
            EXPECT_GT(rect.x, r.popup->starRectangles()[static_cast<std::size_t>(i - 1)].x) << "left to right";
        }
    }
    // The popup takes ratings before its appear has fully ended: the phase is Rating by 2.45,
    // while the filled stars are checked only at 3.9. Most tests here start from 3.9 for a settled
    // picture.
    r.w.runTo(3.9);
    EXPECT_EQ(r.lit(), std::vector<bool>(5, true)) << "all five filled once the appear ends";
    EXPECT_DOUBLE_EQ(r.popup->filledStar(4)->rotation, 0);
}

TEST(RateGamePopup, HitsComeFromTheRecordedRectanglesNotWhereTheStarsAreNow) {
    RateWorld r;
    r.w.runTo(3.9);
    // Copied as a point before the star is moved, so the touch goes to the old place.
    const auto recorded = r.star(3);
    // The star moved after its rectangle was taken: its old place still counts.
    r.popup->emptyStar(3)->y += 200;
    r.touch(TouchPhase::Began, recorded);
    EXPECT_EQ(r.popup->starIndex(), 3);
    // Star index 3 lights itself and all before it, indices 0 to 3, which makes four.
    EXPECT_EQ(r.lit(), (std::vector<bool>{true, true, true, true, false}));
    // Between two stars: none, and the look stays.
    const auto& a = r.popup->starRectangles()[0];
    const auto& b = r.popup->starRectangles()[1];
    // The middle of the gap lies between the first star's right edge and the second's left edge.
    // With edges at 100 and 120 the touch would land at 110, inside neither rectangle.
    r.touch(TouchPhase::Moved, {(a.x + a.width + b.x) / 2, recorded.y});
    EXPECT_EQ(r.popup->starIndex(), 3);
    // Only a lift inside a star's rectangle chooses a rating; the index kept from the earlier
    // touch is not enough.
    r.touch(TouchPhase::Ended, {(a.x + a.width + b.x) / 2, recorded.y});
    EXPECT_FALSE(r.popup->isRatingChosen());
}

TEST(RateGamePopup, ASlideLightsTheStarsAndLiftedOutsideChoosesNothing) {
    RateWorld r;
    r.w.runTo(3.9);
    r.touch(TouchPhase::Began, r.star(0));
    EXPECT_EQ(r.lit(), (std::vector<bool>{true, false, false, false, false}));
    for (int i = 1; i <= 3; ++i) r.touch(TouchPhase::Moved, r.star(i));
    EXPECT_EQ(r.lit(), (std::vector<bool>{true, true, true, true, false}));
    // Far enough below the row to be outside the stars, with the finger still down. The lift at
    // the same place must then choose nothing.
    r.touch(TouchPhase::Moved, {r.star(3).x, r.star(3).y + 150});
    r.touch(TouchPhase::Ended, {r.star(3).x, r.star(3).y + 150});
    EXPECT_FALSE(r.popup->isRatingChosen());
    EXPECT_EQ(r.popup->phase(), Phase::Rating);
    EXPECT_EQ(r.lit(), (std::vector<bool>{true, true, true, true, false})) << "the last look stays";
    // A mouse hovering over the first star lights it alone.
    r.touch(TouchPhase::Hover, r.star(0));
    // Four stars were lit before, so the look follows the newest star downwards too and does not
    // only grow.
    EXPECT_EQ(r.lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(core::touch::MouseCursor::last(), "hand");
    r.touch(TouchPhase::Hover, {r.star(0).x, r.star(0).y + 150});
    EXPECT_EQ(core::touch::MouseCursor::last(), "auto");
}

// The border lies at index 2: the third star and better ask for a store rating, the first two ask
// for feedback. Both sides of the border are among the cases.
TEST(RateGamePopup, TheChosenStarLeadsToTheStoreOrTheFeedbackPage) {
    struct Case {
        int star;
        const char* question;
        bool store;
    };
    const std::vector<Case> cases = {
        {2, "rateGame_submitStoreRating", true},
        {4, "rateGame_submitStoreRating", true},
        {1, "rateGame_shareFeedback", false},
        {0, "rateGame_shareFeedback", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        LinkSettings links;
        // Set before the popup is built, and restored by links when this round of the loop ends.
        PlatformProperties::FEEDBACK_URL = "https://help.example.com/feedback";
        RateWorld r;
        r.w.runTo(3.9);
        // Taken before the star is tapped, while RATE still stands in its settled place; the later
        // tap aims at that same spot.
        const auto ratePlace =
            r.popup->rateButton()->localToGlobal({r.popup->rateButton()->pivotX, r.popup->rateButton()->pivotY});
        r.tapStar(c.star);
        EXPECT_TRUE(r.popup->isRatingChosen());
        EXPECT_EQ(r.popup->phase(), Phase::Switching);
        // The switch is probed in steps of 0.1, 0.1 and 0.6 seconds after the tap. The first two
        // fall inside it, and after 0.8 seconds in all the confirm view stands.
        r.w.run(0.1);
        // RATE still fading where it stood: nothing answers.
        r.w.tapAt(ratePlace.x, ratePlace.y);
        EXPECT_TRUE(r.links().empty());
        r.w.run(0.1);
        // A second star during the switch must not replace the first, or a low rating could end on
        // the store page.
        r.tapStar(4);
        EXPECT_EQ(r.popup->starIndex(), c.star) << "the first choice holds";
        r.w.run(0.6);
        EXPECT_EQ(r.popup->phase(), Phase::Confirming);
        EXPECT_EQ(r.popup->header()->text(), r.w.flow.data.texts->texts[c.question]);
        EXPECT_FALSE(r.popup->rateButton()->visible);
        // Choosing a star does not use up the question; only the YES below takes the state from 1
        // to 2.
        EXPECT_EQ(r.state(), 1);

        r.w.tap(r.popup->yesButton());
        // The world's default locale en-US supplies the language and the country for the expected
        // link.
        const std::string expected = c.store ? PlatformProperties::getGameStoreLink("en", "US")
                                             : std::string("https://help.example.com/feedback");
        EXPECT_EQ(r.links(), std::vector<std::string>{expected});
        EXPECT_EQ(r.ratePages(), (Keys{"RateGamePopup",
                                       c.store ? "GameStorePageFromRateGamePopup" : "FeedbackPageFromRateGamePopup"}));
        EXPECT_EQ(r.state(), 2);
        EXPECT_EQ(r.storedState(), 2);
        // Opening saved before the counter was attached, so this one save belongs to YES.
        EXPECT_EQ(r.saves, 1);
        EXPECT_EQ(r.popup->phase(), Phase::Disappearing);
        // The popup is already disappearing, and a second YES must not open the page again.
        r.w.tap(r.popup->yesButton());
        EXPECT_EQ(r.links().size(), 1u) << "one answer";
        r.w.run(1.0);
        EXPECT_FALSE(r.open()) << "closed after its disappear";
    }
}

TEST(RateGamePopup, RateWithoutAStarOpensTheStoreAtOnce) {
    RateWorld r;
    r.w.runTo(3.9);
    // No star was chosen, so RATE goes straight to the store without the confirm view, and the
    // question counts as used just as after YES.
    r.tapButton(r.popup->rateButton());
    EXPECT_EQ(r.links(), std::vector<std::string>{PlatformProperties::getGameStoreLink("en", "US")});
    EXPECT_EQ(r.state(), 2);
    EXPECT_EQ(r.storedState(), 2);
    EXPECT_EQ(r.ratePages(), (Keys{"RateGamePopup", "GameStorePageFromRateGamePopup"}));
    r.w.run(1.0);
    EXPECT_FALSE(r.open());
}

TEST(RateGamePopup, AnEmptyFeedbackLinkOpensNothingButTheQuestionIsUsed) {
    LinkSettings links;
    // Installed before the popup is built and removed after it is gone, so no line it traces is
    // missed.
    TraceLines trace;
    RateWorld r;
    r.w.runTo(3.9);
    r.tapStar(1);
    r.w.run(0.8);
    r.w.tap(r.popup->yesButton());
    EXPECT_TRUE(r.links().empty());
    // YES with no link to open leaves exactly one trace line in place of a page, and the answer is
    // still stored.
    EXPECT_EQ(trace.count(RateGamePopup::NO_FEEDBACK_LINK_LINE), 1);
    EXPECT_EQ(r.state(), 2);
    EXPECT_EQ(r.storedState(), 2);
    r.w.run(1.0);
    EXPECT_FALSE(r.open());
}

TEST(RateGamePopup, NoInEitherViewAndTheBackKeyLeaveTheQuestionShown) {
    struct Case {
        // Each case takes the settled popup to the start of its disappear; the checks after it are
        // the same for all.
        const char* name;
        std::function<void(RateWorld&)> answer;
    };
    const std::vector<Case> cases = {
        {"first NO", [](RateWorld& r) { r.tapButton(r.popup->noButton()); }},
        {"confirm NO",
         [](RateWorld& r) {
             r.tapStar(3);
             r.w.run(0.8);
             r.w.tap(r.popup->confirmNoButton());
         }},
        {"back key", [](RateWorld& r) { r.w.back(); }},
        {"back key while confirming",
         [](RateWorld& r) {
             r.tapStar(0);
             r.w.run(0.8);
             r.w.back();
             // After the second press the popup must be disappearing, with no save and no page
             // sent, exactly as after one NO.
             r.w.back();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RateWorld r;
        r.w.runTo(3.9);
        c.answer(r);
        EXPECT_EQ(r.popup->phase(), Phase::Disappearing);
        // The popup is still open 0.4 seconds after the answer and gone after 1.0, so it leaves
        // the active panels only when its disappear is over.
        r.w.run(0.4);
        EXPECT_TRUE(r.open()) << "still fading";
        r.w.run(0.6);
        EXPECT_FALSE(r.open());
        EXPECT_TRUE(r.links().empty());
        EXPECT_EQ(r.state(), 1);
        // State 1 was stored on opening, so leaving without an answer has nothing new to save.
        EXPECT_EQ(r.saves, 0);
        EXPECT_EQ(r.ratePages(), Keys{"RateGamePopup"});
    }
}

TEST(RateGamePopup, TheStoreLinkCarriesTheEncodedLanguage) {
    LinkSettings links;
    PlatformProperties::GAME_STORE_URL = "https://store.example.com/app?id=soliva";
    RateWorld r("de-DE");
    r.w.runTo(3.9);
    r.tapButton(r.popup->rateButton());
    // The base link already has a query, so the language is joined with an ampersand. Only the
    // language part of de-DE goes into it, not the country.
    EXPECT_EQ(r.links(), std::vector<std::string>{"https://store.example.com/app?id=soliva&hl=de"});
}

TEST(RateGamePopup, ClosedEarlyItSendsAndOpensNothing) {
    enum class Close { ByTheBackKeyMidAppear, ByAFullScreenChangeMidAppear, ByAFullScreenChangeMidSwitch };
    for (const Close close :
         {Close::ByTheBackKeyMidAppear, Close::ByAFullScreenChangeMidAppear, Close::ByAFullScreenChangeMidSwitch}) {
        SCOPED_TRACE(static_cast<int>(close));
        RateWorld r;
        // Holds the star centres from before the close. It stays empty when the popup closes
        // mid-appear, as no rectangles exist by then.
        std::vector<platform::geom::Point> stars;
        if (close == Close::ByAFullScreenChangeMidSwitch) {
            r.w.runTo(3.9);
            for (int i = 0; i < 5; ++i) stars.push_back(r.star(i));
            r.tapStar(2);
            // One tenth of a second into the switch, with the confirm view still to come.
            r.w.run(0.1);
        } else {
            r.w.runTo(1.0);
        }
        if (close == Close::ByTheBackKeyMidAppear) {
            r.w.back();
            r.w.run(1.0);
        } else {
            // A full-screen panel takes the popup away without an answer and without the popup's
            // own way out.
            r.w.flow.send("openIntroPanel");
        }
        r.w.run(0.1);
        EXPECT_FALSE(r.open());
        // Counted after the close, so that page calls made up to here are not held against the
        // closed popup.
        const auto pagesBefore = r.w.calls("page").size();
        // Every event it could have answered.
        for (const auto& at : stars) r.w.tapAt(at.x, at.y);
        r.w.tapAt(240, 400);
        // Called directly on the closed popup, which only the test's reference may still keep
        // alive. Neither call may start it again.
        r.popup->appear();
        r.popup->disappear();
        // Longer than the whole appear up to the rating phase, so a timer left over from any of
        // the three closes would fire within it.
        r.w.run(3.0);
        r.w.back();
        r.w.run(1.0);
        EXPECT_TRUE(r.links().empty());
        EXPECT_EQ(r.state(), 1);
        EXPECT_EQ(r.saves, 0);
        EXPECT_LE(r.w.calls("page").size() - pagesBefore, 1u) << "at most the next screen's own page view";
        for (const auto& page : r.ratePages()) EXPECT_EQ(page, "RateGamePopup");
        // A popup that closes under the pointer must not leave the hand cursor behind.
        EXPECT_EQ(core::touch::MouseCursor::last(), "auto");
    }
}

}  // namespace
}  // namespace popup_test
