// soliva: the game, in a window or headless.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/AndroidApplicationStarter.hpp"
#include "app/CommandLine.hpp"
#include "core/app/Application.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/CurlHttpTransport.hpp"
#include "platform/runtime/DesktopWindow.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/SqliteSharedObjectStore.hpp"
#include "platform/runtime/SystemServices.hpp"

namespace {

std::string defaultDataDir() {
    char* path = SDL_GetPrefPath("Soliva", "Soliva");
    if (path == nullptr) return ".";
    std::string dir = path;
    SDL_free(path);
    return dir;
}

int run(const app::CommandLine& cl) {
    using namespace platform::runtime;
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
    services.system = std::make_unique<SdlSystemServices>(cl.locale.value_or(""));
    services.http = std::make_unique<CurlHttpTransport>();
    // Headless runs repeat exactly: fixed ids and a fixed random seed.
    if (cl.headless) {
        services.ids = std::make_unique<SequentialIdGenerator>();
        services.random = std::make_unique<SeededRandomSource>(1);
    } else {
        services.ids = std::make_unique<UuidGenerator>();
        services.random = std::make_unique<SeededRandomSource>();
    }
    services.sharedObjects =
        std::make_unique<SqliteSharedObjectStore>(cl.dataDir.value_or(defaultDataDir()), *services.clock);

    Runtime runtime(std::move(services));
    runtime.capabilities.language = runtime.system().language();
    if (cl.headless) runtime.capabilities.playerType = "Headless";
    auto starter = std::make_shared<app::AndroidApplicationStarter>();
    int code = 0;
    {
        std::unique_ptr<DesktopWindow> window;
        if (cl.headless) {
            runtime.stage().setSize(480, 762);
        } else {
            window = std::make_unique<DesktopWindow>(runtime, DesktopWindow::Options{});
        }
        runtime.stage().addChild(starter);
        if (cl.headless) {
            HeadlessHost host(runtime, *manualClock);
            if (input) host.setInput(std::move(*input));
            host.run(cl.frames.value_or(600));
        } else {
            window->run(cl.frames.value_or(0));
        }
        code = runtime.exitCode();
        runtime.stage().removeChild(starter);
        starter.reset();
        core::app::Application::resetClassState();
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl;
    try {
        cl = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva: %s\n%s", e.what(), app::CommandLine::usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    try {
        return run(cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva: %s\n", e.what());
        return 1;
    }
}
