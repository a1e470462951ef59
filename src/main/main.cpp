// soliva: the game, in a window or headless.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/Application.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/audio/SdlAudioDevice.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/DesktopWindow.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/RendererUnavailable.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/SystemServices.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/StackTrace.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AndroidApplicationStarter.hpp"
#include "product/CommandLine.hpp"
#include "product/DeviceExtensions.hpp"
#include "product/LocalFileRoots.hpp"
#include "product/Settings.hpp"
#include "puzzle/connected/SocialFixture.hpp"
#include "puzzle/data/LevelFile.hpp"

namespace {

/// The audio output of a run: headless runs keep the runtime's null device on the manual clock; a window plays
/// through SDL's output, or silently on a null device (with a line saying why) when SDL cannot open one.
void chooseAudio(const product::CommandLine& cl, platform::runtime::Runtime::Services& services) {
    auto tasks = std::make_unique<platform::events::TaskQueue>();
    if (cl.headless) {
        // Repeatable, and the long music decodes a slice per frame instead of stalling one.
        auto silent = std::make_unique<platform::audio::NullAudioDevice>(*services.clock, *tasks);
        silent->setMp3Decode(platform::audio::Mp3Decode::Sliced);
        services.audio = std::move(silent);
        services.tasks = std::move(tasks);
        return;
    }
    auto opened = platform::audio::SdlAudioDevice::open(*tasks);
    if (opened) {
        services.audio = std::move(opened.device);
    } else {
        platform::trace::Trace::write("Audio: " + opened.error + "; sounds play silently");
        auto silent = std::make_unique<platform::audio::NullAudioDevice>(*services.clock, *tasks);
        silent->setMp3Decode(platform::audio::Mp3Decode::Auto);
        services.audio = std::move(silent);
    }
    services.tasks = std::move(tasks);
}

/// The system's per-user prefs folder, or the working folder when it has none.
std::string defaultDataDir(const platform::runtime::ISystemServices& system) {
    std::string dir = system.preferencesFolder();
    return dir.empty() ? std::string(".") : dir;
}

/// The after-frame hook of --screenshot: the last frame, or with --screenshot-every one shot each period
/// (named by the period's start in ms since the run began). A failed write is reported and fails the run.
std::function<void(std::uint64_t, bool)> screenshotHook(const product::CommandLine& cl,
                                                        platform::native::IRenderSurface& surface,
                                                        const platform::time::IClock& clock, bool& failed) {
    if (!cl.screenshot) return {};
    const double startMs = clock.nowMs();
    auto lastShot = std::make_shared<std::int64_t>(-1);
    return [&cl, &surface, &clock, &failed, startMs, lastShot](std::uint64_t /*frame*/, bool last) {
        std::string path;
        if (cl.screenshotEveryMs) {
            const auto ms = static_cast<std::int64_t>(std::llround(clock.nowMs() - startMs));
            const auto every = static_cast<std::int64_t>(*cl.screenshotEveryMs);
            const std::int64_t period = ms / every;
            if (period <= *lastShot) return;
            *lastShot = period;
            path = product::CommandLine::seriesFile(*cl.screenshot, static_cast<std::uint64_t>(period * every));
        } else if (last) {
            path = *cl.screenshot;
        } else {
            return;
        }
        std::string error;
        if (!surface.writePng(path, error)) {
            std::fprintf(stderr, "soliva: %s\n", error.c_str());
            failed = true;
        }
    };
}

/// The asset root of the run: --assets, else the one beside the binary.
std::filesystem::path assetRootOf(const product::CommandLine& cl, const std::string& executableFolder) {
    return std::filesystem::absolute(cl.assetsDir ? *cl.assetsDir
                                                  : product::CommandLine::defaultAssetRoot(executableFolder));
}

/// Why --level names no level of the level file the run will read; none when it does. The file is read through
/// the same door as every asset, so a file that is missing, special, too large, outside the root or no level file
/// at all is left for the start-up to report.
std::optional<std::string> levelFlagError(const product::CommandLine& cl) {
    const platform::files::RootedLocalFiles files(
        {assetRootOf(cl, platform::runtime::SdlSystemServices("").executableFolder())});
    const auto read = files.read(puzzle::data::LevelFile::PATH);
    if (read.outcome != platform::files::LocalRead::Outcome::Completed) return std::nullopt;
    try {
        cl.checkLevelIn(read.bytes);
    } catch (const puzzle::data::LevelFileError&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::nullopt;
}

/// The largest fixture file read.
constexpr std::size_t kMaxFixtureBytes = std::size_t{1} << 20;

/// The scripted social network of --social-fixture, or why it cannot be had.
std::optional<puzzle::connected::SocialFixture> loadFixture(const std::string& path, std::string& error) {
    const auto read = platform::files::readRegularFile(path, kMaxFixtureBytes);
    if (read.outcome != platform::files::LocalRead::Outcome::Completed) {
        error = "--social-fixture " + path + " cannot be read: " + read.errorText;
        return std::nullopt;
    }
    auto fixture = puzzle::connected::SocialFixture::read(read.bytes, error);
    if (!fixture) error = "--social-fixture " + path + ": " + error;
    return fixture;
}

/// The error channel's reports as "Error: " lines of the debug output (their first line, without the stack).
void logErrors() {
    core::common::ErrorLog::callback = [](const std::string& report) {
        platform::trace::Trace::write(report.substr(0, report.find('\n')));
    };
}

int run(const product::CommandLine& cl, product::Settings settings, std::string authorities,
        std::optional<puzzle::connected::SocialFixture> socialFixture) {
    using namespace platform::runtime;
    using platform::net::CurlHttpTransport;
    using platform::store::SqliteSharedObjectStore;
    using platform::time::ManualClock;
    using platform::time::SystemClock;
    std::optional<InputScript> input;
    if (cl.inputFile) input = InputScript::load(*cl.inputFile);

    Runtime::Services services;
    ManualClock* manualClock = nullptr;
    if (cl.headless) {
        auto clock = std::make_unique<ManualClock>();
        manualClock = clock.get();
        services.clock = std::move(clock);
    } else {
        services.clock = std::make_unique<SystemClock>();
    }
    chooseAudio(cl, services);
    if (cl.headless) {
        services.system = std::make_unique<HeadlessSystemServices>(cl.locale.value_or(""));
    } else {
        services.system = std::make_unique<SdlSystemServices>(cl.locale.value_or(""));
    }
    services.http = std::make_unique<CurlHttpTransport>(settings.httpLimits(), std::move(authorities));
    // Headless runs repeat exactly: fixed ids and a fixed random seed.
    if (cl.headless) {
        services.ids = std::make_unique<SequentialIdGenerator>();
        services.random = std::make_unique<SeededRandomSource>(1);
    } else {
        services.ids = std::make_unique<UuidGenerator>();
        services.random = std::make_unique<SeededRandomSource>();
    }
    const std::string dataDir = cl.dataDir ? *cl.dataDir : defaultDataDir(*services.system);
    services.files = std::make_unique<platform::files::RootedLocalFiles>(
        product::localFileRoots(assetRootOf(cl, services.system->executableFolder()), dataDir));
    services.sharedObjects = std::make_unique<SqliteSharedObjectStore>(dataDir, *services.clock);
    services.privateFiles = std::make_unique<platform::files::PrivateFiles>(std::filesystem::path(dataDir));

    services.extensions = product::DeviceExtensions::make(settings, dataDir);
    Runtime runtime(std::move(services));
    runtime.capabilities.language = runtime.system().language();
    if (cl.headless) runtime.capabilities.playerType = "Headless";
    auto starter = std::make_shared<product::AndroidApplicationStarter>(product::AndroidApplicationStarter::Options{
        .showStats = cl.stats,
        .settings = std::move(settings),
        .launch = puzzle::game::GameLaunch{
            .levelType = cl.levelType, .levelIndex = cl.levelIndex, .seed = cl.seed, .parts = {}}});
    starter->setSocialFixture(std::move(socialFixture));
    int code = 0;
    bool shotFailed = false;
    {
        // The host's render surface is on the stage before the start-up makes the display framework.
        std::unique_ptr<DesktopWindow> window;
        std::unique_ptr<HeadlessHost> host;
        if (cl.headless) {
            runtime.stage().setSize(480, 762);
            host = std::make_unique<HeadlessHost>(runtime, *manualClock, cl.renderer);
            if (input) host->setInput(std::move(*input));
            host->setFrameHook(screenshotHook(cl, host->surface(), runtime.clock(), shotFailed));
        } else {
            window = std::make_unique<DesktopWindow>(runtime, DesktopWindow::Options{.renderer = cl.renderer});
            window->setFrameHook(screenshotHook(cl, *window, runtime.clock(), shotFailed));
        }
        runtime.stage().addChild(starter);
        if (host) {
            host->run(cl.frames.value_or(600));
        } else {
            window->run(cl.frames.value_or(0));
        }
        code = runtime.exitCode();
        runtime.stage().removeChild(starter);
        starter.reset();
        core::app::Application::resetClassState();
    }
    if (code == 0 && shotFailed) code = 1;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    platform::trace::installFatalSignalTrace("soliva");
    product::CommandLine cl;
    try {
        cl = product::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva: %s\n%s", e.what(), product::CommandLine::usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(product::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (cl.levelType) {
        if (auto error = levelFlagError(cl)) {
            std::fprintf(stderr, "soliva: %s\n", error->c_str());
            return 2;
        }
    }
    product::Settings settings;
    if (cl.settingsFile) {
        try {
            settings = product::Settings::load(*cl.settingsFile);
        } catch (const product::SettingsError& e) {
            std::fprintf(stderr, "soliva: %s\n", e.what());
            return 2;
        }
    }
    std::string authorities;
    if (settings.networkCaFile) {
        try {
            authorities = product::Settings::loadAuthorities(*settings.networkCaFile);
        } catch (const product::SettingsError& e) {
            std::fprintf(stderr, "soliva: Error: %s\n", e.what());
            return 2;
        }
    }
    std::optional<puzzle::connected::SocialFixture> socialFixture;
    if (cl.socialFixtureFile) {
        std::string error;
        socialFixture = loadFixture(*cl.socialFixtureFile, error);
        if (!socialFixture) {
            std::fprintf(stderr, "soliva: Error: %s\n", error.c_str());
            return 2;
        }
    }
    logErrors();
    try {
        return run(cl, std::move(settings), std::move(authorities), std::move(socialFixture));
    } catch (const platform::runtime::RendererUnavailable& e) {
        if (!e.forced()) {
            std::fprintf(stderr, "soliva: %s\n", e.what());
            return 1;
        }
        std::fprintf(stderr, "soliva: --renderer %s: %s\n",
                     std::string(platform::runtime::flagName(*cl.renderer)).c_str(), e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva: %s\n", e.what());
        return 1;
    }
}
