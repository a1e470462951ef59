// The real audio path: SDL's output (dummy driver) under the runtime, the shipped sound list and its MP3s
// through the sound manager, and the windowed binary with and without an output it can open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <thread>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/sounds/SoundManager.hpp"
#include "core/sounds/SoundManagerEvent.hpp"
#include "core/sounds/SoundModule.hpp"
#include "platform/audio/SdlAudioDevice.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/runtime/Runtime.hpp"
#include "support/SolivaRun.hpp"

namespace {

using e2e_test::runSoliva;
using platform::events::Event;

// Nothing here runs on its own: the list loads, callbacks fire and the playhead is seen to move
// while frameUntil pumps frames, so each wait below is also what drives the work.
TEST(AudioDeviceRun, TheShippedSoundsPlayThroughSdlsOutputUnderTheRuntime) {
    // Set before the device is opened, because SDL picks its driver when its audio starts; the 1
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::runtime::Runtime::Services services;
    services.clock = std::make_unique<platform::time::SystemClock>();
    services.files = std::make_unique<platform::files::RootedLocalFiles>(
        std::vector<std::filesystem::path>{std::filesystem::path(SOLIVA_ASSET_ROOT)});
    auto tasks = std::make_unique<platform::events::TaskQueue>();
    // The queue is handed over by dereference, so this must come before tasks is moved into the
    // services. That move passes on ownership and leaves the queue at the same address.
    auto opened = platform::audio::SdlAudioDevice::open(*tasks);
    ASSERT_TRUE(opened) << opened.error;
    services.audio = std::move(opened.device);
    services.tasks = std::move(tasks);
    platform::runtime::Runtime runtime(std::move(services));
    EXPECT_EQ(runtime.audio().mp3Decode(), platform::audio::Mp3Decode::Auto);

    core::ApplicationContext context(&runtime.clock());
    // The parameters hold the address of the runtime's stage, so the runtime has to outlive the
    // context; being declared first, it is destroyed last.
    auto params = std::make_shared<core::modules::Parameters>();
    (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
    context.addModule(std::make_shared<core::assets::AssetsModule>());
    context.addModule(std::make_shared<core::sounds::SoundModule>());
    context.initialize(params);
    auto manager = context.getRealization<core::sounds::ISoundManager>();
    ASSERT_NE(manager, nullptr);

    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((std::string(SOLIVA_ASSET_ROOT) + "/assets/config/sounds.xml").c_str()));
    bool initialized = false;
    // The listener is added before initialize, so the event is caught even if it is dispatched
    // inside that call.
    manager->addEventListener(core::sounds::SoundManagerEvent::INITIALIZED, [&](Event&) { initialized = true; });
    manager->initialize(list.document_element());

    // Bounded by wall time, not by frames: with a 5 ms sleep per turn, 30 s allow at most about
    // 6000 frames. The condition is asked once more at the end, so one met by the last frame still
    // counts.
    const auto frameUntil = [&](auto done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            runtime.pumpFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(frameUntil([&] { return initialized; }));
    EXPECT_EQ(manager->getNumSounds(), 36);

    bool clicked = false;
    auto click = manager->playSound("ButtonClick", 0, -1, -2, 0, [&] { clicked = true; });
    ASSERT_NE(click, nullptr);
    ASSERT_NE(click->channel(), nullptr);
    ASSERT_TRUE(frameUntil([&] { return clicked; }));

    // The music decodes on a worker; once there, its playhead moves with the output.
    auto music = manager->playSound("GameMusic");
    ASSERT_NE(music, nullptr);
    // The null check comes first because the manager may return the music before it has a channel;
    // asking for the position then would dereference null.
    ASSERT_TRUE(frameUntil([&] { return music->channel() && music->channel()->position() > 200; }));
    manager->stopAllSounds();
    context.destroy();
}

TEST(AudioDeviceRun, TheWindowedGameRunsOnTheDummyOutputAndFallsBackWhenThereIsNone) {
    // Under the sanitizers a window leaks a few allocations inside the system's video libraries (with or without
    // an audio output); our own code's leaks are the in-process tests' business.
    const std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";
    // The assignment is for the child process and takes the place of a driver this process may
    // have set for itself.
    const auto played = runSoliva("--frames 120", noLeakCheck + "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(played.exitCode, 0) << played.out;
    EXPECT_EQ(played.out.find("sounds play silently"), std::string::npos) << played.out;

    // A driver that cannot be opened must not fail the run: the exit code stays 0. The message is
    // matched in two pieces, so the reason between them may vary.
    const auto silent = runSoliva("--frames 30", noLeakCheck + "SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(silent.exitCode, 0) << silent.out;
    EXPECT_NE(silent.out.find("Audio: cannot "), std::string::npos) << silent.out;
    EXPECT_NE(silent.out.find("; sounds play silently"), std::string::npos) << silent.out;
}

}  // namespace
