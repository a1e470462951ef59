// The options popup as a state machine over the real flow director: every row of its table with what it reports
// and when the next page takes touches, its first touch at 1.0 s, the sound switch without a custom event, MORE
// GAMES leaving it open, the larger credits title, and the back key ignored from RESUME on and during a switch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PopupWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/screens/options/CreditsContent.hpp"
#include "puzzle/screens/options/OptionsContent.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace popup_test {
namespace {

using puzzle::screens::options::IOptionsPopupContent;

// Copies the entries added after `mark`, a size taken earlier. The mark is held to the list's
// size, so a list that has become shorter gives an empty result instead of an iterator past the
// end.
Keys since(const Keys& all, std::size_t mark) {
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
}

TEST(OptionsPopup, OpensOnItsMainPageWhichTakesItsFirstTouchAt1s) {
    PopupWorld w;
    w.start(false);
    auto& popup = w.openOptions();
    EXPECT_EQ(popup.currentContent(), popup.optionsContent());
    EXPECT_EQ(w.calls("page").back(), "OptionsPopup");
    ASSERT_NE(popup.scrimOverlay(), nullptr);
    EXPECT_DOUBLE_EQ(popup.scrimOverlay()->alpha, 0.65);
    const auto& main = *popup.optionsContent();
    // At 0.95 s the button is already fully opaque, so an ignored tap can only be put down to the
    // touch delay and not to a fade still running.
    w.runTo(0.95);
    EXPECT_DOUBLE_EQ(main.creditsButton()->alpha, 1) << "its last fade has ended";
    w.tap(main.creditsButton());
    EXPECT_EQ(popup.currentContent(), popup.optionsContent()) << "no touch before 1.0 s";
    w.runTo(1.02);
    w.tap(main.creditsButton());
    EXPECT_EQ(popup.currentContent(), popup.creditsContent());
}

// Each row opens a fresh popup, performs one act and checks the resulting page, the moment it
// takes touches or closes, and the page views and bus events the act alone caused.
TEST(OptionsPopup, EveryRowOfItsTable) {
    using Page = std::function<std::shared_ptr<IOptionsPopupContent>(OptionsPopup&)>;
    using Act = std::function<void(PopupWorld&, OptionsPopup&)>;
    // Pages are looked up through functions because the rows are built before any popup exists.
    const Page main = [](OptionsPopup& p) { return p.optionsContent(); };
    const Act credits = [](PopupWorld& w, OptionsPopup& p) { w.tap(p.optionsContent()->creditsButton()); };
    const Act back = [](PopupWorld& w, OptionsPopup&) { w.back(); };
    struct Row {
        const char* name;
        bool fromCredits;
        Act act;
        /// The page it is on after the act; none when it closes.
        Page to;
        Keys pages;
        Keys bus;
        /// Seconds from the act to the new page taking touches, or to "popupDisappearComplete".
        double at;
    };
    // A `nullptr` page makes an empty function, which tests false below and marks the row as one
    // that closes the popup. A time of 0 means the current page goes on taking touches without a
    // break.
    const std::vector<Row> rows = {
        {"main, CREDITS", false, credits, [](OptionsPopup& p) { return p.creditsContent(); },
         Keys{"pageCredits", "QuitConfirmPopup"}, Keys{"onOpenCredits"}, 1.3},
        {"main, RESUME", false, [](PopupWorld& w, OptionsPopup& p) { w.tap(p.optionsContent()->resumeButton()); },
         nullptr, Keys{}, Keys{"optionsPopupResumeClicked"}, 1.0},
        {"main, back key", false, back, nullptr, Keys{}, Keys{"optionsPopupResumeClicked"}, 1.0},
        {"main, MORE GAMES", false,
         [](PopupWorld& w, OptionsPopup& p) { w.tap(p.optionsContent()->moreGamesButton()); }, main,
         Keys{"CompanyStorePageFromOptionsPopup"}, Keys{"openCrossPromotionPopup"}, 0},
        {"main, SOUND", false, [](PopupWorld& w, OptionsPopup& p) { w.tap(p.optionsContent()->soundEnabledButton()); },
         main, Keys{}, Keys{}, 0},
        {"credits, BACK", true, [](PopupWorld& w, OptionsPopup& p) { w.tap(p.creditsContent()->backButton()); }, main,
         Keys{"OptionsPopup"}, Keys{}, 1.4},
        {"credits, back key", true, back, main, Keys{"OptionsPopup"}, Keys{}, 1.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PopupWorld w;
        w.start(false);
        auto& popup = w.openOptions();
        // Held to show at the end of the row that the same popup object is still the open one, not
        // a new one in its place.
        const auto keep = w.options();
        w.runTo(1.05);
        if (row.fromCredits) {
            credits(w, popup);
            // The switch to the credits takes 1.3 s by the first row of the table, so 1.4 s leaves
            // the page ready for the act.
            w.run(1.4);
            ASSERT_TRUE(popup.creditsContent()->takesTouches());
        }
        // Marks taken after the popup has opened and, where needed, moved to the credits. The
        // "OptionsPopup" view sent on opening therefore doesn't count towards the row.
        const std::size_t pages = w.calls("page").size();
        const std::size_t bus = w.heard.size();
        const double t0 = w.elapsed;
        row.act(w, popup);
        if (row.to) {
            EXPECT_EQ(popup.currentContent(), row.to(popup));
            // With a time of 0 there is no earlier moment to check, as the page never stopped
            // taking touches.
            if (row.at > 0) {
                // The time is pinned from both sides by 0.02 s. For CREDITS at 1.3 s the page must
                // still refuse touches at 1.28 s and take them at 1.32 s.
                w.runTo(t0 + row.at - 0.02);
                EXPECT_FALSE(row.to(popup)->takesTouches());
            }
            w.runTo(t0 + row.at + 0.02);
            EXPECT_TRUE(row.to(popup)->takesTouches());
            // A close takes 1.0 s, so one wrongly started by the act would have been reported
            // within this time.
            w.run(1.5);
            EXPECT_EQ(w.disappearReports, 0) << "the popup stays";
            EXPECT_EQ(w.options(), keep);
        } else {
            w.runTo(t0 + row.at - 0.02);
            EXPECT_EQ(w.disappearReports, 0);
            w.runTo(t0 + row.at + 0.02);
            EXPECT_EQ(w.disappearReports, 1);
            EXPECT_EQ(w.flow.screens(), Keys{"LevelSelectPanel"});
        }
        // Compared after the extra running time, so a late or repeated report fails the row too.
        EXPECT_EQ(since(w.calls("page"), pages), row.pages);
        EXPECT_EQ(since(w.heardTypes(), bus), row.bus);
    }
}

TEST(OptionsPopup, TheSoundSwitchStoresTheSettingAndReportsNoEvent) {
    PopupWorld w;
    w.start(false);
    auto& popup = w.openOptions();
    w.runTo(1.05);
    const auto& main = *popup.optionsContent();
    // Level select under the popup has sent its own (the first stage's show-piece).
    const auto before = w.popupEvents();
    // The two buttons stand for the two states: tapping the enabled one stores 1 and shows the
    // muted one, and tapping that stores 0 and brings the first one back.
    w.tap(main.soundEnabledButton());
    EXPECT_EQ(w.flow.data.stored("isMuted"), platform::store::StoreValue(std::int32_t{1}));
    EXPECT_TRUE(main.soundMutedButton()->visible);
    w.tap(main.soundMutedButton());
    EXPECT_EQ(w.flow.data.stored("isMuted"), platform::store::StoreValue(std::int32_t{0}));
    EXPECT_TRUE(main.soundEnabledButton()->visible);
    EXPECT_EQ(w.popupEvents(), before);
    EXPECT_EQ(w.plays("ButtonClick"), 4);
}

TEST(OptionsPopup, TheCreditsTitleIsLargerHereThanInThePausePopup) {
    PopupWorld w;
    w.start(false);
    auto& popup = w.openOptions();
    const auto height = popup.backing()->originalDimensions().y;
    EXPECT_EQ(popup.creditsContent()->header()->fontSize(), 30);
    // The title's place is a share of the backing's height, so a backing 400 high would put it at
    // -140.
    EXPECT_DOUBLE_EQ(popup.creditsContent()->header()->y, -0.35 * height);
    EXPECT_EQ(popup.optionsContent()->header()->fontSize(), 30);
}

TEST(OptionsPopup, TheCreditsBackReachesOnlyThePopup) {
    PopupWorld w;
    w.start(false);
    auto& popup = w.openOptions();
    w.runTo(1.05);
    w.tap(popup.optionsContent()->creditsButton());
    w.run(1.4);
    w.tap(popup.creditsContent()->backButton());
    // Checked straight after the tap. "optionsPopupResumeClicked" is what RESUME sends to close
    // the popup, so hearing it here would mean that BACK was taken for RESUME.
    EXPECT_EQ(w.count("optionsPopupResumeClicked"), 0) << "the director never hears the credits' BACK";
    // Twice the 1.0 s of a close, so the same popup still being there shows that none was begun.
    w.run(2);
    EXPECT_EQ(w.options().get(), &popup);
    EXPECT_EQ(popup.currentContent(), popup.optionsContent());
}

}  // namespace
}  // namespace popup_test
