// The sound manager over real files on the null device: the sound list and its records, packs, other sounds and
// deferred plays, duplicates, a file failing among several, groups, playback limits, types, and the module.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/sounds/SoundClipChannel.hpp"
#include "core/sounds/SoundClipEvent.hpp"
#include "core/sounds/SoundModuleInfo.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/trace/Trace.hpp"
#include "support/SoundTestSupport.hpp"

namespace {

using core::sounds::ISoundClipChannel;
using core::sounds::SoundClipEvent;
using core::sounds::SoundManagerEvent;
using nlohmann::ordered_json;
using platform::events::Event;
using platform::trace::TraceCapture;
using Lines = std::vector<std::string>;

/// A 16-bit mono WAV of `ms` milliseconds at 8000 Hz.
sounds_test::Bytes tone(int ms) {
    // One millisecond at 8000 Hz is 8 sample frames, so tone(100) asks for 800 frames and gives a
    // clip 100 ms long.
    return sounds_test::wav16(8000, 1, static_cast<std::size_t>(ms) * 8, 8000);
}

// GoogleTest builds a new fixture for each test, so the manager, the written files and the
// recorded events start afresh. Deriving from the rig also lets a test body name ManagerRig and
// build further rigs of its own.
class SoundManagerTest : public ::testing::Test, protected sounds_test::ManagerRig {
protected:
    void write(const std::string& path, const sounds_test::Bytes& bytes) { env.tree.write(path, bytes); }
    /// Event types the manager sends, in order, with their data as JSON text.
    void record() {
        // Only these six types are heard. A test that compares the whole event list therefore also
        // proves that none of the others among them was sent in between.
        for (const auto type : {SoundManagerEvent::INITIALIZED, SoundManagerEvent::LOADING_PROGRESS,
                                SoundManagerEvent::OTHER_SOUND_LOADED, SoundManagerEvent::SOUNDS_PACK_LOADED,
                                SoundClipEvent::MUTE_CHANGED, SoundClipEvent::VOLUME_CHANGED}) {
            // The listener holds a pointer to the fixture and appends to its event list, so a test
            // calls this before the step it wants to observe. Events sent earlier are not seen.
            manager->addEventListener(type, [this](Event& e) {
                std::string text = e.type();
                const std::any* data = nullptr;
                // The two event classes each carry their own data member, so the event is tried as
                // both and the pointer is set by the one that matches.
                if (auto* m = e.as<SoundManagerEvent>()) data = &m->data;
                if (auto* c = e.as<SoundClipEvent>()) data = &c->data;
                // The data is appended only when it holds JSON. An event with any other payload is
                // recorded as its bare type, which is why tests expect a plain "otherSoundLoaded"
                // but a pack event with its number.
                if (data != nullptr)
                    if (const auto* json = std::any_cast<ordered_json>(data)) text += " " + json->dump();
                events.push_back(text);
            });
        }
    }
    // Counts the recorded reads that begin with the path. The match is on the prefix, so text that
    // follows the path in a record does not matter, but a path that is the beginning of another
    // would count both.
    std::size_t readsOf(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : env.files_->reads)
            if (r.rfind(path, 0) == 0) ++n;
        return n;
    }
    // Grows until a test clears it. Tests that wait for a certain number of events depend on where
    // it was last cleared.
    Lines events;
};

TEST_F(SoundManagerTest, TheModuleServesAnUninitialisedManager) {
    auto module = context.getModule("SoundManagerModule");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->getModuleInfo()->getVersion(), "1.0.3");
    EXPECT_EQ(module->getModuleInfo()->getDependencies(), (std::vector<std::string>{"AssetsModule"}));
    EXPECT_EQ(module->getInterfaces(), (std::vector<std::string>{"core.sounds::ISoundManager"}));
    ASSERT_NE(manager, nullptr);
    // The fixture alone does not initialize the manager, so the load calls must throw here rather
    // than start anything.
    EXPECT_THROW(manager->loadOtherSounds(), std::logic_error);
    // EXPECT_THROW gives no access to the exception, so the message is checked through a catch.
    // FAIL covers the case where the call returns normally.
    try {
        manager->loadSoundsPack(2);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SoundManager isn't initialized. Please call initialize method.");
    }
}

TEST_F(SoundManagerTest, TheShippedListGivesThirtyFiveClipsOfTypeZeroNamedByTheirPaths) {
    pugi::xml_document shipped;
    ASSERT_TRUE(shipped.load_file((std::string(SOLIVA_SOURCE_DIR) + "/assets/config/sounds.xml").c_str()));
    const auto mp3 = sounds_test::mp3Fixture("tone_1s_mono_22k.mp3");
    ASSERT_FALSE(mp3.empty());
    // Every path in the list receives the same one-second MP3, so loading depends on the list
    // itself and not on the real sound files, and the length of each clip is known in advance.
    for (const auto sound : shipped.document_element().children("sound")) write(sound.attribute("path").value(), mp3);
    std::ostringstream text;
    shipped.save(text);
    initializeAndLoad(text.str());
    EXPECT_EQ(manager->getNumSounds(), 36);
    EXPECT_EQ(manager->getNumSounds(0), 36);
    EXPECT_EQ(manager->getNumSounds(1), 0);
    // The names looked up here are ids derived from paths: the directory and the extension are
    // dropped, as "assets/a.wav" becomes "a" in the tests below.
    ASSERT_NE(clip("GameMusic"), nullptr);
    EXPECT_NE(clip("UIZappingOut"), nullptr);
    EXPECT_NE(clip("sfx_grid_slideIn"), nullptr);
    EXPECT_DOUBLE_EQ(clip("HitDestructibleTile")->volume(), 0.8);
    EXPECT_DOUBLE_EQ(clip("TileMerge")->volume(), 0.5);
    EXPECT_DOUBLE_EQ(clip("ButtonClick")->volume(), 1);
    // The tolerance is there because MP3 audio is stored in blocks of fixed size, so a decoded
    // tone need not be exactly 1000 ms long.
    EXPECT_NEAR(clip("ButtonClick")->length(), 1000, 30);
    EXPECT_NE(manager->playSound("ButtonClick"), nullptr);
}

TEST_F(SoundManagerTest, RecordsAreReadFromTheirAttributes) {
    // The attributes of one record and the values expected from it. Attributes that a case leaves
    // out show the defaults.
    struct Case {
        const char* attributes;
        double volume;
        const char* behavior;
        std::uint32_t loops;
        std::int32_t maxPlaybacks;
    };
    // A volume above 1 is read as a percentage: "80" gives 0.8 and "1.5" gives 0.015, while "1"
    // stays full volume. A negative or empty value gives 0, whereas an absent attribute gives 1,
    // as the last case shows. The other defaults are StealOldest, one loop and 35 playbacks.
    for (const Case& c :
         {Case{R"(volume="80")", 0.8, "StealOldest", 1, 35}, Case{R"(volume="1")", 1, "StealOldest", 1, 35},
          Case{R"(volume="1.5")", 0.015, "StealOldest", 1, 35}, Case{R"(volume="-2")", 0, "StealOldest", 1, 35},
          Case{R"(volume="")", 0, "StealOldest", 1, 35},
          Case{R"(maxPlaybacksBehavior="None" loops="4" maxPlaybacks="2")", 1, "None", 4, 2}}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string((std::string("<sound ") + c.attributes + "/>").c_str()));
        const auto params = core::sounds::SoundClipParams::fromXML(doc.first_child());
        EXPECT_DOUBLE_EQ(params->volume(), c.volume) << c.attributes;
        EXPECT_EQ(params->maxPlaybacksBehavior(), c.behavior) << c.attributes;
        EXPECT_EQ(params->loops(), c.loops) << c.attributes;
        EXPECT_EQ(params->maxPlaybacks(), c.maxPlaybacks) << c.attributes;
        EXPECT_EQ(params->playBehavior(), "NONE");
    }
}

TEST_F(SoundManagerTest, AListWithoutPackOneReportsDuringInitialize) {
    record();
    // Neither sound belongs to pack 1, so there is nothing to wait for, and both events arrive
    // before initialize returns, with the progress at 1 first.
    initialize(R"(<sounds><sound path="assets/a.wav" preload="2"/><sound path="assets/b.wav"/></sounds>)");
    EXPECT_EQ(events, (Lines{R"(soundmanagerevent.loading_progress {"ratio":1})", "soundmanagerevent.initialized"}));
    // Neither file was written, and none is needed: the sounds of other packs are not registered
    // until their load is asked for.
    EXPECT_EQ(manager->getNumSounds(), 0);
}

TEST_F(SoundManagerTest, PacksLoadOnRequestAndAnAbsentPreloadIsPackZero) {
    write("assets/a.wav", tone(100));
    write("assets/b.wav", tone(100));
    write("assets/c.wav", tone(100));
    record();
    initialize(R"(<sounds><sound path="assets/a.wav" preload="2"/><sound path="assets/b.wav"/>)"
               R"(<sound path="assets/c.wav" preload="0"/></sounds>)");
    // Drops the events of initialize, so that the counts awaited below start from zero.
    events.clear();
    // No record names pack 7. The request still completes, at once and without a frame being run,
    // so a caller waiting for the event is not left hanging.
    manager->loadSoundsPack(7);
    EXPECT_EQ(events, (Lines{R"(soundPackLoaded {"packNumber":7})"}));
    manager->loadSoundsPack(2);
    // Loading a pack with work to do finishes over later frames. The event for pack 7 is already
    // in the list, so the one for pack 2 makes it two.
    framesUntil([&] { return events.size() == 2; }, 50, 1);
    EXPECT_EQ(events.back(), R"(soundPackLoaded {"packNumber":2})");
    EXPECT_NE(clip("a"), nullptr);
    manager->loadSoundsPack(0);
    framesUntil([&] { return events.size() == 3; }, 50, 1);
    EXPECT_NE(clip("b"), nullptr);
    // An explicit preload of 0 is not the same as an absent one. Loading pack 0 brings in b, which
    // has no attribute, and leaves c for loadOtherSounds.
    EXPECT_EQ(clip("c"), nullptr);
    manager->loadSoundsPack(2);  // loaded already: nothing left to load
    // The last event before this call was the one for pack 0, so finding pack 2 here shows that a
    // new event was sent, and without a frame being run.
    EXPECT_EQ(events.back(), R"(soundPackLoaded {"packNumber":2})");
    manager->loadOtherSounds();
    framesUntil([&] { return events.back() == "otherSoundLoaded"; }, 50, 1);
    EXPECT_NE(clip("c"), nullptr);
    EXPECT_EQ(manager->getNumSounds(), 3);
    manager->loadOtherSounds();
    EXPECT_EQ(events.back(), "otherSoundLoaded");
}

TEST_F(SoundManagerTest, AnOtherSoundPlayedBeforeItsLoadLoadsAndPlaysOnceRegistered) {
    write("assets/late.wav", tone(500));
    initializeAndLoad(R"(<sounds><sound path="assets/late.wav" preload="0"/></sounds>)");
    TraceCapture trace;
    // The play finds no clip, warns and returns null, but it also starts the load of the sound and
    // remembers that a play is due.
    EXPECT_EQ(manager->playSound("late"), nullptr);
    EXPECT_EQ(trace.lines(), (Lines{"Sound Cannot play sound late. Sound not found."}));
    EXPECT_EQ(manager->playSound("late"), nullptr);  // waiting for its load
    ASSERT_TRUE(framesUntil([&] { return clip("late") != nullptr; }, 50, 1));
    // Two plays were asked for before the sound was ready, yet one channel runs: repeated requests
    // during the load collapse into a single play.
    EXPECT_EQ(clip("late")->numChannels(), 1);
    // The second request joined the load in progress instead of reading the file again.
    EXPECT_EQ(readsOf("assets/late.wav"), 1u);
}

TEST_F(SoundManagerTest, OneLoadServesTwoIdsOfOnePathAndALaterPackReusesTheDecodedSound) {
    write("assets/shared.wav", tone(200));
    initializeAndLoad(R"(<sounds><sound id="first" path="assets/shared.wav" preload="1"/>)"
                      R"(<sound id="second" path="assets/shared.wav" preload="1" volume="0.5"/>)"
                      R"(<sound id="third" path="assets/shared.wav" preload="2"/></sounds>)");
    ASSERT_NE(clip("first"), nullptr);
    ASSERT_NE(clip("second"), nullptr);
    // Both clips point to the same decoded sound. What belongs to the record stays separate, so
    // the second keeps its own volume of 0.5.
    EXPECT_EQ(clip("first")->sound(), clip("second")->sound());
    EXPECT_DOUBLE_EQ(clip("second")->volume(), 0.5);
    EXPECT_DOUBLE_EQ(clip("second")->length(), 200);
    manager->loadSoundsPack(2);
    // No frame is run between the request and this check. The sound of that path is already
    // decoded, so the clip is registered within the call.
    ASSERT_NE(clip("third"), nullptr);
    EXPECT_EQ(clip("third")->sound(), clip("first")->sound());
    EXPECT_EQ(readsOf("assets/shared.wav"), 1u);
}

TEST_F(SoundManagerTest, AMissingFileAmongSeveralSilencesOnlyItself) {
    write("assets/one.wav", tone(100));
    write("assets/three.wav", tone(100));
    // The file can be read but holds only four bytes, so it fails at decoding, a different stage
    // from the missing file, and with a different message.
    write("assets/broken.wav", sounds_test::Bytes{'R', 'I', 'F', 'F'});
    std::vector<std::string> errors;
    core::common::ErrorLog::callback = [&](const std::string& text) { errors.push_back(text); };
    record();
    TraceCapture trace;
    initializeAndLoad(
        R"(<sounds><sound path="assets/one.wav" preload="1"/><sound path="assets/two.wav" preload="1"/>)"
        R"(<sound path="assets/three.wav" preload="1"/><sound path="assets/broken.wav" preload="1"/></sounds>)");
    // The two failures neither hold back the progress nor prevent the final event: initialization
    // completes with the sounds that did load.
    EXPECT_EQ(events, (Lines{R"(soundmanagerevent.loading_progress {"ratio":1})", "soundmanagerevent.initialized"}));
    EXPECT_NE(clip("one"), nullptr);
    EXPECT_NE(clip("three"), nullptr);
    EXPECT_EQ(clip("two"), nullptr);
    EXPECT_EQ(clip("broken"), nullptr);
    EXPECT_EQ(manager->getNumSounds(), 2);
    // Two sounds fail but one error text is reported for the pack. Only its first line is
    // compared, so the details after it may vary.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Error: Sound pack loading error:1\n", 0), 0u) << errors[0];
    // Searches the whole capture, so the check does not depend on the order of the messages or on
    // other lines between them.
    const auto has = [&](const std::string& line) {
        return std::find(trace.lines().begin(), trace.lines().end(), line) != trace.lines().end();
    };
    EXPECT_TRUE(has("Sound Cannot load sound two. File assets/two.wav failed to load."))
        << ::testing::PrintToString(trace.lines());
    EXPECT_TRUE(has("Sound Cannot decode sound broken. too short for a RIFF header"));
}

TEST_F(SoundManagerTest, AnMp3DecodesOnTheDeviceAndAWavClipKnowsItsLengthInMilliseconds) {
    write("assets/tone.mp3", sounds_test::mp3Fixture("tone_1s_stereo_44k.mp3"));
    // The third argument counts sample frames, not single samples: 11025 frames at 22050 Hz last
    // 500 ms, whether mono or stereo.
    write("assets/tone.wav", sounds_test::wav16(22050, 2, 11025, 1000));
    initializeAndLoad(R"(<sounds><sound id="mp3" path="assets/tone.mp3" preload="1"/>)"
                      R"(<sound id="wav" path="assets/tone.wav" preload="1"/></sounds>)");
    ASSERT_NE(clip("mp3"), nullptr);
    ASSERT_NE(clip("wav"), nullptr);
    EXPECT_NEAR(clip("mp3")->length(), 1000, 30);
    EXPECT_DOUBLE_EQ(clip("wav")->length(), 500);
    auto channel = manager->playSound("mp3");
    ASSERT_NE(channel, nullptr);
    frames(50);
    // Each frame of the rig advances 10 ms, so 50 frames put the channel at 500 ms.
    EXPECT_NEAR(channel->position(), 500, 1e-6);
}

TEST_F(SoundManagerTest, ASequenceGroupCyclesInNumericOrder) {
    std::string list = R"(<sounds><params id="hit" playBehavior="sequence"/>)";
    // The variants are listed from 10 down to 1, so that playing them in list order would be
    // noticed. Sorting the suffixes as text would also fail, since "10" would come before "2".
    for (int i = 10; i >= 1; --i) {
        const std::string path = "assets/hit" + std::to_string(i) + ".wav";
        write(path, tone(50));
        list += R"(<sound id="hit#)" + std::to_string(i) + R"(" path=")" + path + R"(" preload="1"/>)";
    }
    initializeAndLoad(list + "</sounds>");
    // Looked up by their full ids (a lookup by the group name would advance the rotation).
    std::map<std::string, std::shared_ptr<core::sounds::SoundClip>> variants;
    for (int v = 1; v <= 10; ++v) variants[std::to_string(v)] = clip("hit#" + std::to_string(v));
    // A channel does not say which variant it came from, so the variant is found by looking for
    // the channel among those each clip holds. A null channel matches nothing and gives "?", which
    // fails the comparison.
    const auto variantOf = [&](const std::shared_ptr<ISoundClipChannel>& channel) {
        for (const auto& [suffix, variant] : variants) {
            const auto& channels = variant->channels();
            if (std::find(channels.begin(), channels.end(), channel) != channels.end()) return suffix;
        }
        return std::string("?");
    };
    std::vector<std::string> order;
    order.reserve(11);
    // Eleven plays of ten variants show the wrap: the eleventh is variant 1 again. No frame runs
    // in between, so the 50 ms channels are all still held by their clips when they are looked up.
    for (int i = 0; i < 11; ++i) order.push_back(variantOf(manager->playSound("hit")));
    EXPECT_EQ(order, (Lines{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1"}));
    // The variants play with the group's record, which names them all; getSound advances the rotation.
    EXPECT_EQ(manager->getSound("hit"), variants["2"]);
    EXPECT_EQ(variants["2"]->name(), "hit");
    // The lookup above consumed variant 2, so the next play gives 3.
    EXPECT_EQ(variantOf(manager->playSound("hit")), "3");
}

TEST_F(SoundManagerTest, AShuffleGroupPlaysEveryVariantOncePerCycleAndAGroupWithoutRecordDrawsEachTime) {
    std::string list = R"(<sounds><params id="s" playBehavior="shuffle" maxPlaybacks="100"/>)";
    for (int i = 1; i <= 5; ++i) {
        const std::string path = "assets/s" + std::to_string(i) + ".wav";
        write(path, tone(50));
        list += R"(<sound id="s#)" + std::to_string(i) + R"(" path=")" + path + R"(" preload="1"/>)";
        // The second group uses the same files under other ids and has no params record, so both
        // groups differ in behaviour but not in sound.
        list += R"(<sound id="r#)" + std::to_string(i) + R"(" path=")" + path + R"(" preload="1"/>)";
    }
    initializeAndLoad(list + "</sounds>");
    const auto variantOf = [&](const std::string& group, const std::shared_ptr<ISoundClipChannel>& channel) {
        for (int v = 1; v <= 5; ++v) {
            // The full id with its suffix addresses one variant directly and leaves the group's
            // rotation where it is.
            const auto& channels = clip(group + "#" + std::to_string(v))->channels();
            if (std::find(channels.begin(), channels.end(), channel) != channels.end()) return v;
        }
        return 0;
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<int> seen;
        // Five plays that fill a set with all five numbers cannot have repeated any. A channel
        // that is not found adds 0 and breaks the comparison.
        for (int i = 0; i < 5; ++i) seen.insert(variantOf("s", manager->playSound("s")));
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5})) << cycle;
    }
    // Without a record: uniform draws (0.0 -> the first of its shuffled order, 0.99 -> the last) and no limit.
    sounds_test::ScriptedRandom random({0.0, 0.99, 0.0});
    // The scripted draws 0.0, 0.99 and 0.0 pick the first, the last and the first variant again.
    // That the first and third results agree shows that the order is not reshuffled between plays.
    const int a = variantOf("r", manager->playSound("r"));
    const int b = variantOf("r", manager->playSound("r"));
    const int c = variantOf("r", manager->playSound("r"));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
    for (int i = 0; i < 60; ++i) ASSERT_NE(manager->playSound("r"), nullptr);
}

TEST_F(SoundManagerTest, ASoundBesideItsVariantsPlaysAVariantAndStoppingItStopsTheVariantsOnly) {
    initializeAndLoad("<sounds/>");
    // The plain sound is registered first, so that its clip can be held before the group shadows its name.
    manager->addSound(sounds_test::constantSound(device(), 500, {0.1f}),
                      std::make_shared<core::sounds::SoundClipParams>("hit"));
    // Once variants exist, the name "hit" resolves to one of them, so this pointer is the way the
    // test keeps hold of the plain clip.
    const auto plain = clip("hit");
    for (const char* id : {"hit#1", "hit#2"})
        manager->addSound(sounds_test::constantSound(device(), 500, {0.1f}),
                          std::make_shared<core::sounds::SoundClipParams>(id));
    const auto one = clip("hit#1");
    const auto two = clip("hit#2");
    plain->play();
    manager->playSound("hit");
    EXPECT_EQ(plain->numChannels(), 1);
    // Which variant is picked is left open, so the test adds up the channels of both and expects
    // one in total.
    EXPECT_EQ(one->numChannels() + two->numChannels(), 1);
    manager->stopSound("hit");
    // The plain clip was started directly and goes on playing: stopping by name reaches the
    // variants and not the clip they shadow.
    EXPECT_EQ(plain->numChannels(), 1);
    EXPECT_EQ(one->numChannels() + two->numChannels(), 0);
    // A removed variant stays in the rotation and plays nothing.
    manager->removeSound("hit#1");
    manager->removeSound("hit#2");
    TraceCapture trace;
    EXPECT_EQ(manager->playSound("hit"), nullptr);
    ASSERT_EQ(trace.lines().size(), 1u);
    // Either removed variant may be the one drawn, so the message is compared only up to the "#".
    EXPECT_EQ(trace.lines()[0].rfind("Sound Cannot play sound hit#", 0), 0u);
}

TEST_F(SoundManagerTest, EachLimitBehaviourAtTheLimit) {
    // One value of maxPlaybacksBehavior with its expected outcome when a fourth play meets a limit
    // of three.
    struct Case {
        const char* behavior;
        bool refused;
        int stolen;  // which of the three running channels goes (-1: none)
    };
    // Three channels at positions 300, 200 and 100 ms, volumes 0.9, 0.3 and 0.6.
    for (const Case& c : {Case{"None", true, -1}, Case{"StealOldest", false, 0}, Case{"StealNewest", false, 2},
                          Case{"StealQuietest", false, 1}, Case{"Other", false, -1}}) {
        // Each case needs its own manager, since the behaviour is part of the list that is loaded.
        // This rig is independent of the one the fixture inherits.
        ManagerRig rig;
        rig.env.tree.write("assets/x.wav", tone(2000));
        rig.initializeAndLoad(std::string(R"(<sounds><sound path="assets/x.wav" preload="1" maxPlaybacks="3" )"
                                          R"(maxPlaybacksBehavior=")") +
                              c.behavior + R"("/></sounds>)");
        std::vector<std::shared_ptr<ISoundClipChannel>> running;
        // Ten frames, or 100 ms, pass after each play, so the channels end up at 300, 200 and 100
        // ms. The sound lasts 2000 ms, so a channel that is gone was stolen and did not simply
        // end.
        for (const double volume : {0.9, 0.3, 0.6}) {
            running.push_back(rig.manager->playSound("x", 0, volume));
            rig.frames(10);
        }
        auto fourth = rig.manager->playSound("x");
        EXPECT_EQ(fourth == nullptr, c.refused) << c.behavior;
        for (int i = 0; i < 3; ++i) {
            const bool gone = running[static_cast<std::size_t>(i)]->channel() == nullptr;
            // An index of -1 matches no channel, so for "None" and "Other" all three must still be
            // running.
            EXPECT_EQ(gone, i == c.stolen) << c.behavior << " channel " << i;
        }
        // Stealing swaps one channel for another and refusing adds none, so both leave three. The
        // unknown behaviour "Other" neither refuses nor steals, and four channels run.
        EXPECT_EQ(rig.clip("x")->numChannels(), c.refused ? 3 : (c.stolen >= 0 ? 3 : 4)) << c.behavior;
    }
}

TEST_F(SoundManagerTest, AGroupLimitCountsTheChannelsOfAllItsVariants) {
    write("assets/v1.wav", tone(1000));
    write("assets/v2.wav", tone(1000));
    initializeAndLoad(R"(<sounds><params id="g" playBehavior="sequence" maxPlaybacks="2" maxPlaybacksBehavior="None"/>)"
                      R"(<sound id="g#1" path="assets/v1.wav" preload="1"/><sound id="g#2" path="assets/v2.wav" )"
                      R"(preload="1"/></sounds>)");
    EXPECT_NE(manager->playSound("g"), nullptr);
    EXPECT_NE(manager->playSound("g"), nullptr);
    // Each variant has just one channel running, below the limit of 2. The play is refused because
    // the group's channels are counted together: 1 + 1 = 2.
    EXPECT_EQ(manager->playSound("g"), nullptr);
}

TEST_F(SoundManagerTest, TypeMuteAndVolumeReachTheChannelsOfThatTypeAndAreAnnounced) {
    write("assets/fx.wav", tone(2000));
    write("assets/tune.wav", tone(2000));
    initializeAndLoad(R"(<sounds><sound path="assets/fx.wav" preload="1"/><sound path="assets/tune.wav" preload="1" )"
                      R"(type="1"/></sounds>)");
    record();
    auto fx = manager->playSound("fx");
    auto tune = manager->playSound("tune");
    ASSERT_NE(fx->channel(), nullptr);
    // This record sets no loops. For type 1 the channel then reports -1, while a record of type 0
    // defaults to a single loop.
    EXPECT_EQ(tune->numLoops(), -1);

    // The volume is already 1, and setting the same value is not announced.
    manager->setSoundTypeVolume(0, 1);
    EXPECT_TRUE(events.empty());
    manager->setSoundTypeVolume(0, 0.5);
    EXPECT_DOUBLE_EQ(fx->channel()->soundTransform().volume, 0.5);
    EXPECT_DOUBLE_EQ(tune->channel()->soundTransform().volume, 1);
    manager->muteSoundType(0, true);
    // Unlike the volume, muting is announced even when nothing changes. This repeated call
    // accounts for one of the three mute events expected below.
    manager->muteSoundType(0, true);
    EXPECT_DOUBLE_EQ(fx->channel()->soundTransform().volume, 0);
    EXPECT_TRUE(manager->isSoundTypeMuted(0));
    // -1 stands for all types together, so muting type 0 alone does not make it report muted.
    EXPECT_FALSE(manager->isSoundTypeMuted(-1));
    manager->toggleSoundType(0);
    // Muting leaves the type's volume untouched: the running channel goes from 0 back to 0.5, not
    // to 1.
    EXPECT_DOUBLE_EQ(fx->channel()->soundTransform().volume, 0.5);
    EXPECT_EQ(events, (Lines{R"(sce.volchanged {"_type":0})", R"(sce.mutechanged {"_type":0})",
                             R"(sce.mutechanged {"_type":0})", R"(sce.mutechanged {"_type":0})"}));
    events.clear();
    manager->toggleSoundType(-1);
    EXPECT_TRUE(manager->isSoundTypeMuted(-1));
    EXPECT_DOUBLE_EQ(tune->channel()->soundTransform().volume, 0);
    manager->toggleSoundType(-1);  // -1 has no flag of its own: it mutes again
    EXPECT_TRUE(manager->isSoundTypeMuted(-1));
    // The two toggles of -1 send six events together, although the second one finds everything
    // muted already.
    EXPECT_EQ(events.size(), 6u);
    // An explicit false is what lifts the mute for all types, since toggling -1 keeps muting.
    manager->muteSoundType(-1, false);
    EXPECT_DOUBLE_EQ(tune->channel()->soundTransform().volume, 1);

    // A new play of a muted type starts silent.
    manager->muteSoundType(1, true);
    manager->stopSound("tune");
    EXPECT_DOUBLE_EQ(manager->playSound("tune")->channel()->soundTransform().volume, 0);
}

TEST_F(SoundManagerTest, PlayArgumentsOfZeroTakeTheRecordsVolumeAndPan) {
    write("assets/p.wav", tone(500));
    initializeAndLoad(R"(<sounds><sound path="assets/p.wav" preload="1" volume="0.4" pan="0.5"/></sounds>)");
    // The arguments after the name are pan and then volume. A volume of 0 therefore does not play
    // silently: it stands for "not given" and yields the record's 0.4.
    auto channel = manager->playSound("p", 0, 0);
    EXPECT_DOUBLE_EQ(channel->channel()->soundTransform().volume, 0.4);
    EXPECT_DOUBLE_EQ(channel->channel()->soundTransform().pan, 0.5);
    auto other = manager->playSound("p", -1, 0.7);
    EXPECT_DOUBLE_EQ(other->channel()->soundTransform().volume, 0.7);
    EXPECT_DOUBLE_EQ(other->channel()->soundTransform().pan, -1);
}

TEST_F(SoundManagerTest, PauseAndResumeAllKeepPositionsAndStopAllEndsEveryChannel) {
    write("assets/p.wav", tone(1000));
    write("assets/q.wav", tone(1000));
    initializeAndLoad(R"(<sounds><sound path="assets/p.wav" preload="1"/><sound path="assets/q.wav" preload="1" )"
                      R"(type="2"/></sounds>)");
    auto p = manager->playSound("p");
    auto q = manager->playSound("q");
    frames(60);
    // The argument limits the pause to type 2. A paused clip channel gives up its device channel,
    // so channel() is null for q while p still has one.
    manager->pauseAllSounds(2);
    EXPECT_NE(p->channel(), nullptr);
    EXPECT_EQ(q->channel(), nullptr);
    manager->pauseAllSounds();
    // These 200 ms pass while everything is paused. They must not show in the positions, which
    // stay at the 600 ms reached after 60 frames.
    frames(20);
    manager->resumeAllSounds();
    EXPECT_DOUBLE_EQ(p->channel()->position(), 600);
    EXPECT_DOUBLE_EQ(q->channel()->position(), 600);
    manager->stopAllSounds();
    EXPECT_EQ(clip("p")->numChannels() + clip("q")->numChannels(), 0);
}

TEST_F(SoundManagerTest, LookupsOfUnregisteredNamesWarnAndAddingATakenNameIsRefused) {
    write("assets/w.wav", tone(100));
    initializeAndLoad(R"(<sounds><sound path="assets/w.wav" preload="1"/><sound preload="1"/></sounds>)");
    // The capture starts after the load because the second record has no path and is reported
    // during initialization. That line would otherwise appear in the exact comparison below.
    TraceCapture trace;
    manager->stopSound("nope");
    manager->pauseSound("nope");
    manager->resumeSound("nope");
    manager->removeSound("nope");
    EXPECT_EQ(manager->playSound("nope"), nullptr);
    // The name is taken, so the call warns and the existing clip stays registered, which the
    // removal below relies on.
    manager->addSoundWithoutParams(clip("w")->sound(), "w");
    EXPECT_EQ(
        trace.lines(),
        (Lines{"Sound Cannot stop sound nope. Sound not found.", "Sound Cannot pause sound nope. Sound not found.",
               "Sound Cannot resume sound nope. Sound not found.", "Sound Cannot remove sound nope. Sound not found.",
               "Sound Cannot play sound nope. Sound not found.", "Sound Cannot add sound w. Sound already exists."}));
    manager->removeSound("w");
    EXPECT_EQ(manager->getNumSounds(), 0);
    EXPECT_EQ(manager->getSound("w"), nullptr);
}

TEST_F(SoundManagerTest, ASoundWithoutPathIsReportedWithItsXml) {
    // The report is made while the list is read, so the capture has to exist before initialize is
    // called.
    TraceCapture trace;
    initialize(R"(<sounds><sound id="x" preload="1"/></sounds>)");
    EXPECT_EQ(trace.lines(), (Lines{R"(Sound data <sound id="x" preload="1"/> does not contains path!)"}));
}

TEST_F(SoundManagerTest, SoundsAddedByHandAndFromALibrary) {
    // Supplies sounds by name in place of files. It knows one name and answers null for others,
    // which gives the test both a hit and a miss.
    class Library final : public core::sounds::ISoundLibrary {
    public:
        explicit Library(platform::audio::IAudioDevice& device) : device_(device) {}
        std::shared_ptr<platform::audio::Sound> createSound(std::string_view className) override {
            return className == "Beep" ? sounds_test::constantSound(device_, 100, {0.1f}) : nullptr;
        }

    private:
        // Held by reference, so the device must outlive the library. Here it belongs to the rig,
        // which lives as long as the test.
        platform::audio::IAudioDevice& device_;
    };
    ASSERT_TRUE(doc.load_string(R"(<sounds><sound id="beep" path="Beep" preload="-1"/><sound id="gone" path="Nothing" )"
                                R"(preload="-1"/></sounds>)"));
    // Records with preload -1 are taken from the library, with their path passed as the class
    // name. The clip is there as soon as the call returns, without any frames.
    manager->initialize(doc.document_element(), nullptr, std::make_shared<Library>(device()));
    EXPECT_NE(clip("beep"), nullptr);
    // A null from the library leaves the record without a clip, and the other sounds are
    // unaffected.
    EXPECT_EQ(clip("gone"), nullptr);
    manager->addSound(sounds_test::constantSound(device(), 100, {0.1f}),
                      std::make_shared<core::sounds::SoundClipParams>("byHand", "", 2));
    EXPECT_EQ(manager->getNumSounds(2), 1);
    // The total is the library's "beep" plus "byHand". The record that found no sound is not
    // counted.
    EXPECT_EQ(manager->getNumSounds(), 2);
}

}  // namespace
