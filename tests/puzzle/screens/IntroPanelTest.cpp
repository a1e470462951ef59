// The intro screen: what it builds and when the logo and the prompt come, which touches it takes, the lift and its
// one "closeIntroPanel", the count and update check of each opening, missing art, and nothing running after close.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "IntroWorld.hpp"
#include "core/records/JsonText.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/constants/FontTypes.hpp"

namespace intro_test {
namespace {

using core::common::BigInt;

// With the small logo: it plays from 0.5 s to 1.5 s, and the prompt fades in until 2.1 s.
constexpr double kLogoEnds = 1.5;
constexpr double kPromptIn = 2.1;

// Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
int countLines(const platform::trace::TraceCapture& trace, std::string_view text) {
    int n = 0;
    for (const auto& line : trace.lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(IntroOpening, BuildsTheBackgroundLogoAndPromptInTheirLayers) {
    IntroWorld world;
    auto& intro = world.open();
    EXPECT_EQ(world.analytics->pages, (std::vector<std::string>{"IntroPanel"}));

    const auto& back = intro.background();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->parent(), intro.layers().at(0).get());
    EXPECT_EQ(back->color() & 0xFFFFFF, 0x000000U);
    EXPECT_EQ(back->smoothing, platform::display::TextureSmoothing::None);
    // The background starts at 0,0 and is ten units larger each way than the 480 by 762 screen.
    EXPECT_DOUBLE_EQ(back->width(), 490);
    EXPECT_DOUBLE_EQ(back->height(), 772);
    EXPECT_EQ(back->x, 0);
    EXPECT_EQ(back->y, 0);

    ASSERT_NE(intro.logoArmature(), nullptr);
    const auto& logo = *intro.logoArmature()->display();
    EXPECT_EQ(logo.parent(), intro.layers().at(1).get());
    EXPECT_DOUBLE_EQ(logo.scaleX, 0.3);
    EXPECT_DOUBLE_EQ(logo.scaleY, 0.3);
    EXPECT_DOUBLE_EQ(logo.x, 240);
    // 0.4 * 762 puts the logo at 304.8, above the middle; the lift later takes it up from there.
    EXPECT_DOUBLE_EQ(logo.y, 0.4 * 762);
    EXPECT_FALSE(logo.visible);
    EXPECT_FALSE(intro.logoArmature()->isPlaying());

    const auto& prompt = *intro.pressToStartLabel();
    EXPECT_EQ(prompt.parent(), intro.layers().at(1).get());
    EXPECT_EQ(prompt.text(), "Touch Screen to Start");
    std::string medium = puzzle::constants::FontTypes::MEDIUM;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : medium) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(prompt.fontName(), medium) << "the registry's key of the medium face";
    EXPECT_EQ(prompt.fontSize(), 24);
    EXPECT_EQ(prompt.color() & 0xFFFFFF, 0xFFFFFFU);
    EXPECT_EQ(prompt.hAlign(), "center");
    EXPECT_EQ(prompt.vAlign(), "top");
    // The box is 0.8 * 480 = 384 wide. With the pivot at half the box, x = 240 centres the prompt
    // on the screen.
    EXPECT_DOUBLE_EQ(prompt.boxWidth(), 384);
    EXPECT_DOUBLE_EQ(prompt.boxHeight(), 100);
    EXPECT_DOUBLE_EQ(prompt.pivotX, 192);
    EXPECT_DOUBLE_EQ(prompt.pivotY, 50);
    EXPECT_DOUBLE_EQ(prompt.x, 240);
    EXPECT_DOUBLE_EQ(prompt.y, 0.8 * 762);
    EXPECT_EQ(prompt.alpha, 0);
    EXPECT_FALSE(prompt.touchable);
    EXPECT_FALSE(intro.allowPressToStart());
}

TEST(IntroOpening, TheLogoStartsAtHalfASecondAndTheStingPlaysAtSixTenths) {
    IntroWorld world;
    auto& intro = world.open();
    EXPECT_EQ(world.sounds(), (std::vector<std::string>{"GameMusic"})) << "the music starts with the opening";
    const auto& logo = intro.logoArmature();

    // The two checks at 0.48 and 0.52 enclose the 0.5 s start with about one 1/60 s frame to spare
    // on either side.
    world.runTo(0.48);
    EXPECT_FALSE(logo->display()->visible);
    world.runTo(0.52);
    EXPECT_TRUE(logo->display()->visible);
    EXPECT_TRUE(logo->isPlaying());
    EXPECT_EQ(logo->lastAnimationName(), "title") << "the first animation of the logo";
    EXPECT_EQ(world.count("intro_sting"), 0);
    world.runTo(0.62);
    EXPECT_EQ(world.count("intro_sting"), 1);
    // Running on to 5 s goes well past the end of the logo and shows that the sting does not
    // repeat.
    world.runTo(5);
    EXPECT_EQ(world.count("intro_sting"), 1);
}

TEST(IntroPrompt, FadesInOnceTheLogoHasPlayedThenPulsesWithinItsBounds) {
    IntroWorld world;
    auto& intro = world.open();
    const auto& prompt = *intro.pressToStartLabel();
    world.runTo(kLogoEnds - 0.05);
    EXPECT_EQ(prompt.alpha, 0);
    world.runTo(kLogoEnds + 0.3);
    EXPECT_GT(prompt.alpha, 0);
    EXPECT_LT(prompt.alpha, 0.9);
    EXPECT_FALSE(intro.allowPressToStart()) << "not while it fades in";

    while (!intro.allowPressToStart() && world.elapsed < 3) world.run(1.0 / 60);
    // The loop above gives up at 3 s, so a prompt that never becomes ready fails here instead of
    // hanging the test.
    ASSERT_TRUE(intro.allowPressToStart());
    EXPECT_NEAR(world.elapsed, kPromptIn, 0.02);
    // The counter stands at 0.03 after one pulse frame, so alpha is 0.75 + 0.25 * 0.99955, about
    // 0.9999.
    EXPECT_NEAR(prompt.alpha, 0.75 + 0.25 * std::abs(std::cos(0.03)), 1e-9) << "the first pulse frame jumps to ~1";

    // Each extreme starts at the opposite end of its range, so the first frame already replaces it
    // and the later checks rest on observed values.
    double lowAlpha = 1;
    double highAlpha = 0;
    double lowScale = 1;
    double highScale = 0;
    // Steps of 0.03 bring some frame within 0.015 of each point where the cosine is zero. Alpha
    // there is at most 0.25 * 0.015, about 0.004, above 0.75, which the 0.01 tolerance covers.
    for (int frame = 0; frame < 220; ++frame) {
        const double counter = intro.pressToStartLabelCounter();
        world.run(1.0 / 60);
        // The absolute cosine repeats every 3.1416, and at 0.03 a frame that gives one pulse in
        // about 105 frames.
        EXPECT_NEAR(intro.pressToStartLabelCounter(), counter + 0.03, 1e-12);
        lowAlpha = std::min(lowAlpha, prompt.alpha);
        highAlpha = std::max(highAlpha, prompt.alpha);
        lowScale = std::min(lowScale, prompt.scaleX);
        highScale = std::max(highScale, prompt.scaleX);
        EXPECT_EQ(prompt.scaleX, prompt.scaleY);
    }
    // 220 frames run through two whole pulses (about 105 frames each).
    EXPECT_NEAR(lowAlpha, 0.75, 0.01);
    EXPECT_NEAR(highAlpha, 1, 0.01);
    // These bounds have no tolerance: no frame may leave the range, however close to its ends the
    // pulse comes.
    EXPECT_GE(lowAlpha, 0.75);
    EXPECT_LE(highAlpha, 1);
    EXPECT_NEAR(lowScale, 0.95, 0.002);
    EXPECT_GE(lowScale, 0.95);
    EXPECT_LE(highScale, 1);
}

TEST(IntroTouches, ATouchBeforeThePromptHasFadedInDoesNothing) {
    struct Case {
        const char* when;
        double at;
    };
    for (const Case& c : {Case{"before the logo", 0.3}, Case{"while the logo plays", 1.0},
                          Case{"while the prompt fades in", kLogoEnds + 0.4}}) {
        IntroWorld world;
        auto& intro = world.open();
        world.runTo(c.at);
        world.tap(intro);
        // This waits until 3.3 s. Had the early touch been kept until the prompt was ready at 2.1
        // s, the 0.9 s lift would be over by 3.0 s and the close already counted.
        world.runTo(kPromptIn + 1.2);
        EXPECT_EQ(world.count("ButtonClick"), 0) << c.when;
        EXPECT_EQ(world.closeIntroPanelSent, 0) << c.when;
        EXPECT_TRUE(intro.allowPressToStart()) << c.when << ": the prompt still comes";
        world.tap(intro);
        EXPECT_EQ(world.count("ButtonClick"), 1) << c.when << ": the first touch after the fade counts";
    }
}

TEST(IntroTouches, QuickTouchesLiftTheLogoOnceAndCloseOnce) {
    IntroWorld world;
    auto& intro = world.open();
    world.runTo(kPromptIn + 0.1);
    // The four touches are two frames apart, so the later ones all land while the lift is still
    // running.
    for (int i = 0; i < 4; ++i) {
        world.tap(intro);
        world.run(2.0 / 60);
    }
    // Read after the last touch, when the pulse should already have stopped, so any further step
    // during the next two seconds shows up as a difference.
    const double counter = intro.pressToStartLabelCounter();
    world.run(2);
    EXPECT_EQ(world.closeIntroPanelSent, 1);
    EXPECT_FALSE(world.closeIntroPanelHadData);
    EXPECT_EQ(world.count("ButtonClick"), 1);
    EXPECT_EQ(world.count("TitleLift"), 1);
    EXPECT_EQ(intro.pressToStartLabelCounter(), counter) << "the pulse stops where it is";
    EXPECT_EQ(intro.pressToStartLabel()->alpha, 0);
    // By now the lift has ended and the close was sent; a touch in this state must not start a
    // second round.
    world.tap(intro);
    world.run(2);
    EXPECT_EQ(world.closeIntroPanelSent, 1);
    EXPECT_EQ(world.count("ButtonClick"), 1);
    const auto sounds = world.sounds();
    const auto click = std::find(sounds.begin(), sounds.end(), "ButtonClick");
    ASSERT_NE(click, sounds.end());
    // Guards the read below, since click + 1 may be the end of the list when the click was the
    // last sound.
    ASSERT_NE(click + 1, sounds.end());
    EXPECT_EQ(*(click + 1), "TitleLift");
}

TEST(IntroLift, RisesToTheLevelSelectPlaceAndFadesOnlyWhileStageZeroWasNeverFinished) {
    struct Case {
        const char* player;
        int stage0Rounds;
        // The logo ends invisible for a player without a finished round of stage 0, and stays
        // fully visible for the others.
        double endAlpha;
    };
    for (const Case& c : {Case{"never finished stage 0", 0, 0}, Case{"finished stage 0 once", 1, 1},
                          Case{"finished stage 0 twice", 2, 1}}) {
        IntroWorld world;
        for (int i = 0; i < c.stage0Rounds; ++i)
            world.dm().levelsData()->getLevelData("Stage", 0)->onGameEnded(BigInt(100));
        auto& intro = world.open();
        world.runTo(kPromptIn + 0.1);
        const auto& logo = *intro.logoArmature()->display();
        world.tap(intro);
        // Half of the 0.9 s lift. The scale goes from 0.3 to 0.23, and 0.9375 of that 0.07 is
        // 0.0656, so about 0.2344 is expected.
        world.run(0.45);
        // Quartic ease-out: 1 - 0.5^4 of the way at half time.
        EXPECT_NEAR(logo.scaleX, 0.3 - 0.07 * (1 - std::pow(0.5, 4)), 0.003) << c.player;
        // This brings the lift to 0.83 s, just short of its end; the next 0.1 s takes it to 0.93
        // s, past it.
        world.run(0.38);
        EXPECT_EQ(world.closeIntroPanelSent, 0) << c.player << ": not before the lift ends";
        world.run(0.1);
        EXPECT_EQ(world.closeIntroPanelSent, 1) << c.player;
        EXPECT_DOUBLE_EQ(logo.scaleX, 0.23) << c.player;
        EXPECT_DOUBLE_EQ(logo.scaleY, 0.23) << c.player;
        // The logo comes to rest at 0.11 * 762 = 83.82.
        EXPECT_NEAR(logo.y, 0.11 * 762, 1e-9) << c.player;
        EXPECT_DOUBLE_EQ(logo.x, 240) << c.player << ": x unchanged";
        EXPECT_NEAR(logo.alpha, c.endAlpha, 1e-9) << c.player;
    }
}

TEST(IntroOpening, CountsEveryOpeningAndSyncsTheScoresAfterAnUpdate) {
    struct Case {
        const char* recorded;
        bool update;
    };
    // An empty or older record counts as an update. The same version does not, and neither does
    // one with a part that is not a number, which is left as it was.
    for (const Case& c : {Case{"", true}, Case{"1.0.36", true}, Case{"1.0.37", false}, Case{"1.a.37", false}}) {
        IntroWorld world;
        world.player().setPreviousVersionPlayed(c.recorded);
        world.player().setNumSessionsPlayedInLifetime(4);
        // The best is saved before the opening, so there is a score to sync when the update is
        // noticed.
        world.dm().levelsData()->getLevelData("Stage", 0)->saveHighScore(BigInt(500));
        world.open();
        // Parses the stored text afresh on each call instead of asking the live player object, so
        // the checks cover what was really written.
        const auto stored = [&world] {
            return core::records::JsonText::read(std::get<std::string>(*world.data.stored("playerData")));
        };
        auto record = stored();
        EXPECT_EQ(record["numSessionsPlayedInLifetime"], 5) << c.recorded;
        EXPECT_EQ(record["previousVersionPlayed"], c.update ? "1.0.37" : c.recorded) << c.recorded;
        // The scores are kept as text, hence "500" and "0". Without an update the saved 500 is not
        // queued.
        EXPECT_EQ(record["unsubmittedHighScores"][0], c.update ? "500" : "0") << c.recorded;

        // A second opening (the back key from level select) counts again; the version is current now.
        world.panel->destroy();
        // The better score tells the openings apart: a second sync would turn the queued "500"
        // into "900".
        world.dm().levelsData()->getLevelData("Stage", 0)->saveHighScore(BigInt(900));
        world.open();
        record = stored();
        EXPECT_EQ(record["numSessionsPlayedInLifetime"], 6) << c.recorded;
        EXPECT_EQ(record["unsubmittedHighScores"][0], c.update ? "500" : "0") << c.recorded;
        EXPECT_EQ(world.count("GameMusic"), 1) << "the music plays on, resumed";
    }
}

TEST(IntroMissingArt, IsLoggedOnceDrawsNothingAndTheIntroStillMovesOn) {
    IntroWorld world(IntroWorld::Logo::None);
    world.data.textures->regions.erase("whiteSquare32");
    // The capture spans both openings, so the counts at the end show that a missing asset is
    // reported once and not again on the next opening.
    platform::trace::TraceCapture trace;
    for (int opening = 0; opening < 2; ++opening) {
        // runTo() works with times since the opening, so the clock goes back to 0 for the second
        // round.
        world.elapsed = 0;
        auto& intro = world.open();
        EXPECT_EQ(intro.logoArmature(), nullptr);
        EXPECT_EQ(intro.background(), nullptr);
        EXPECT_EQ(intro.layers().at(0)->numChildren(), 0);
        EXPECT_EQ(intro.layers().at(1)->numChildren(), 1) << "the prompt alone";
        // Without a logo the prompt fades in from 0.5 s.
        world.runTo(0.48);
        EXPECT_EQ(intro.pressToStartLabel()->alpha, 0);
        // The fade takes 0.6 s from 0.5 s and so ends at 1.1 s, just before this check.
        world.runTo(1.15);
        EXPECT_TRUE(intro.allowPressToStart());
        world.tap(intro);
        world.run(0.85);
        // The count runs on across both rounds: in the first it goes from 0 to 1, in the second
        // from 1 to 2. At 0.85 s the wait is not over yet.
        EXPECT_EQ(world.closeIntroPanelSent, opening) << "a 0.9 s wait stands in for the lift";
        world.run(0.1);
        EXPECT_EQ(world.closeIntroPanelSent, opening + 1);
        EXPECT_EQ(world.count("TitleLift"), 0) << "nothing lifts";
        EXPECT_EQ(world.count("ButtonClick"), opening + 1);
        world.panel->destroy();
    }
    EXPECT_EQ(countLines(trace, "movie dbFrames not found, name = logo_noADS"), 1);
    EXPECT_EQ(countLines(trace, "texture not found, name = whiteSquare32"), 1);
}

// Each screen is closed by the flow with every tween and delayed call of the screens stopped, then destroyed; or it
// may simply be let go. Either way nothing it started may run afterwards, whatever is sent to it.
TEST(IntroLifetime, NothingRunsAfterTheScreenIsClosedAtAnyPoint) {
    // FullScreenChange stops the tweens and destroys a panel that is still held; LetGo only drops
    // the last reference, so cleaning up is left to the destructor.
    enum class Close { FullScreenChange, LetGo };
    struct Case {
        const char* when;
        double at;
        bool tapFirst;
    };
    for (const Close how : {Close::FullScreenChange, Close::LetGo}) {
        for (const Case& c :
             {Case{"before the logo", 0.2, false}, Case{"while the logo plays", 1.0, false},
              Case{"while the prompt fades in", kLogoEnds + 0.3, false}, Case{"while pulsing", kPromptIn + 0.5, false},
              Case{"mid-lift", kPromptIn + 0.5, true}, Case{"after closeIntroPanel", kPromptIn + 0.5, true}}) {
            IntroWorld world;
            auto& intro = world.open();
            // The last two cases share their time and touch, and only the name separates them. The
            // string_view compares the text; comparing the raw pointers would not be reliable.
            const bool finishLift = std::string_view(c.when) == "after closeIntroPanel";
            if (c.tapFirst) {
                world.runTo(c.at);
                world.tap(intro);
                // 0.4 s stops inside the 0.9 s lift, while 1.0 s lets it finish and send its
                // close.
                world.run(finishLift ? 1.0 : 0.4);
            } else {
                world.runTo(c.at);
            }
            // Both counts are taken just before closing, so sounds and a close that rightly came
            // earlier are not held against the screen.
            const int sent = world.closeIntroPanelSent;
            const auto sounds = world.data.sounds->plays.size();
            // This shared pointer keeps the armature alive after the panel is gone, so its event
            // can still be sent below.
            const auto armature = intro.logoArmature();
            // The intro reference dangles once the panel is let go, so later code reaches the
            // panel through this weak pointer.
            std::weak_ptr<IntroPanel> weak = world.panel;
            if (how == Close::FullScreenChange) {
                world.data.tweens->killAll();
                world.panel->destroy();
                world.panel->destroy();  // a second destroy does nothing
            } else {
                world.panel.reset();
                // An expired pointer proves that no tween, delayed call or listener owns the
                // panel; one that captured it strongly would keep it alive here.
                EXPECT_TRUE(weak.expired()) << c.when << ": nothing it started keeps it alive";
            }
            // Then everything it ever listened to fires again.
            if (auto panel = weak.lock()) world.tap(*panel);
            platform::display::Event complete(std::string(platform::skeleton::Armature::COMPLETE));
            // Sends the logo's completion by hand, since a listener left on the armature would
            // still react to it after the close.
            armature->display()->dispatchEvent(complete);
            // Three seconds cover everything that could still be due: even when closed at 0.2 s,
            // the logo, the sting and the prompt would all have come by 3.2 s.
            world.run(3);
            EXPECT_EQ(world.closeIntroPanelSent, sent) << c.when;
            EXPECT_EQ(world.data.sounds->plays.size(), sounds) << c.when;
            // Only this way of closing leaves a panel to inspect; after LetGo world.panel is null.
            if (how == Close::FullScreenChange) {
                EXPECT_TRUE(armature->isDisposed()) << c.when;
                EXPECT_EQ(world.panel->numChildren(), 0) << c.when;
                EXPECT_FALSE(world.panel->allowPressToStart()) << c.when;
            }
        }
    }
}

}  // namespace
}  // namespace intro_test
