/*
 * Sends panel and game events to the music manager and checks what reaches a fake sound engine,
 * which records each play and the channels it hands out. The manager holds on to one channel from
 * the first play: later events pause or resume it, and the end of a game fades it out. The fade
 * runs on the world's tween engine, so tests move it along with advanceTime.
 */
#include <gtest/gtest.h>

#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"
#include "puzzle/data/MusicManager.hpp"

namespace {

using puzzle::data::MusicManager;
using puzzledata_test::DataWorld;
using puzzledata_test::FakeChannel;
using puzzledata_test::kFixtureLevels;

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        world.start();
        music = world.locator().musicManager();
    }
    // Channels are numbered in the order of play; at() throws if nothing has been played yet.
    [[nodiscard]] std::shared_ptr<FakeChannel> channel(std::size_t i = 0) const { return world.sounds->channels.at(i); }

    DataWorld world{kFixtureLevels};
    std::shared_ptr<MusicManager> music;
};

TEST_F(Music, PlaysTheTrackOnceAndResumesItAfterwards) {
    music->onIntroPanelOpened();
    ASSERT_EQ(world.sounds->plays.size(), 1U);
    const auto& play = world.sounds->plays[0];
    EXPECT_EQ(play.name, "GameMusic");
    EXPECT_EQ(play.pan, 0);
    EXPECT_EQ(play.volume, 0.5);
    EXPECT_EQ(play.loops, -1);
    music->onGamePaused();
    EXPECT_TRUE(channel()->paused);
    music->onGameUnpaused();
    music->onLevelSelectPanelOpened();
    music->onGamePanelOpened();
    EXPECT_EQ(world.sounds->plays.size(), 1U);
    EXPECT_FALSE(channel()->paused);
    // The unpause and the two panel events each resume the held channel, even when it's already
    // running.
    EXPECT_EQ(channel()->resumes, 3);
}

TEST_F(Music, PausingWithoutMusicDoesNothingAndUnpausingStartsTheTrack) {
    music->onGamePaused();
    EXPECT_TRUE(world.sounds->plays.empty());
    music->onGameUnpaused();
    EXPECT_EQ(world.sounds->plays.size(), 1U);
}

TEST_F(Music, ATrackNotLoadedYetHoldsNothing) {
    world.sounds->musicLoaded = false;
    music->onIntroPanelOpened();
    EXPECT_EQ(music->channel(), nullptr);
    music->onGameFullyEnded();
    world.sounds->musicLoaded = true;
    music->onIntroPanelOpened();
    EXPECT_NE(music->channel(), nullptr);
}

TEST_F(Music, TheFadeLowersTheVolumeOverTwoSecondsThenStopsAndDropsTheChannel) {
    music->onGamePanelOpened();
    music->onGameFullyEnded();
    world.tweens->advanceTime(1.0);
    // A cubic ease-out has covered 1 - 0.5³ = 0.875 of the way by half time, which leaves about
    // 0.06 of the starting 0.5.
    const double halfway = channel()->volume();
    EXPECT_LT(halfway, 0.5);
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 0.25) << "a cubic ease-out has done most of its way at half time";
    world.tweens->advanceTime(1.0);
    EXPECT_EQ(channel()->volume(), 0);
    EXPECT_TRUE(channel()->stopped);
    EXPECT_EQ(music->channel(), nullptr);
    music->onLevelSelectPanelOpened();
    EXPECT_EQ(world.sounds->plays.size(), 2U) << "the next play starts the track again";
}

TEST_F(Music, ResumingDuringAFadeCancelsItAndRestoresTheVolume) {
    music->onGamePanelOpened();
    music->onGameFullyEnded();
    world.tweens->advanceTime(1.5);
    music->onLevelSelectPanelOpened();
    EXPECT_FALSE(music->isFading());
    EXPECT_EQ(channel()->volume(), 0.5);
    // Running well past the two seconds would expose a fade that was still active.
    world.tweens->advanceTime(5.0);
    EXPECT_FALSE(channel()->stopped) << "the cancelled fade does not stop the music";
    EXPECT_EQ(music->channel(), channel());
    EXPECT_EQ(world.sounds->plays.size(), 1U);
}

TEST_F(Music, WithoutATweenEngineTheFadeStopsAtOnce) {
    // This replaces the fixture's manager, which has played nothing, so channel 0 belongs to the
    // new one.
    music = std::make_shared<MusicManager>(world.sounds, nullptr);
    music->onGamePanelOpened();
    music->fadeoutGameMusic();
    EXPECT_TRUE(channel()->stopped);
    EXPECT_EQ(music->channel(), nullptr);
}

TEST_F(Music, AFadeOfADestroyedManagerTouchesNothing) {
    music->onGamePanelOpened();
    music->onGameFullyEnded();
    // The test keeps its own reference, so the channel can still be examined once the manager is
    // gone.
    const auto held = channel();
    world.stop();
    // The fixture shares ownership of the manager, so stopping the world alone wouldn't destroy
    // it.
    music.reset();
    world.tweens->advanceTime(3.0);
    EXPECT_FALSE(held->stopped);
}

}  // namespace
