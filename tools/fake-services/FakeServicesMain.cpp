// Serves the desktop stand-ins' fakes on 127.0.0.1 over https until interrupted, and writes into --dir the
// settings file that points the game at them, the authority's PEM and a request log (one JSON line each).
//   soliva-fake-services --dir DIR [--port N] [--queue-message TEXT]...
#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FakeServices.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
    fs::path dir;
    int port = 0;
    std::vector<std::string> queuedMessages;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "fake-services: %s\n"
                 "usage: soliva-fake-services --dir DIR [--port N] [--queue-message TEXT]...\n"
                 "  --dir DIR             where settings.json, ca.pem and requests.jsonl are written\n"
                 "  --port N              the loopback port to serve on (0, the default: any free one)\n"
                 "  --queue-message TEXT  a push message queued before the game starts (repeatable)\n",
                 why);
    return 2;
}

bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (flag == "--dir") {
            options.dir = std::string(value);
        } else if (flag == "--port") {
            int port = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc{} || end != value.data() + value.size() || port < 0 || port > 65535) {
                error = "--port takes a number from 0 to 65535";
                return false;
            }
            options.port = port;
        } else if (flag == "--queue-message") {
            options.queuedMessages.emplace_back(value);
        } else {
            error = "unknown flag " + std::string(flag);
            return false;
        }
    }
    if (options.dir.empty()) {
        error = "--dir is required";
        return false;
    }
    return true;
}

bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::string error; !parse(argc, argv, options, error)) return usage(error.c_str());

    std::error_code ec;
    fs::create_directories(options.dir, ec);
    if (!fs::is_directory(options.dir)) {
        std::fprintf(stderr, "fake-services: cannot make the folder %s\n", options.dir.c_str());
        return 1;
    }
    const fs::path dir = fs::absolute(options.dir);

    // Every thread started from here on inherits the blocked signals; main waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    kit::KitServer server(options.port);
    if (!server.ok()) {
        std::fprintf(stderr, "fake-services: cannot serve on 127.0.0.1:%d\n", options.port);
        return 1;
    }

    std::mutex logMutex;
    std::ofstream log(dir / "requests.jsonl", std::ios::binary | std::ios::trunc);
    server.setListener([&](const kit::Recorded& request) {
        const std::lock_guard lock(logMutex);
        log << request.logLine() << '\n';
        log.flush();
    });

    const platform::time::SystemClock clock;
    fake_services::Fakes fakes(clock);
    fakes.mountOn(server);
    for (const std::string& text : options.queuedMessages) fakes.queuePushMessage(text);

    const fs::path caFile = dir / "ca.pem";
    nlohmann::ordered_json settings = fakes.settings(server.origin());
    settings["network"]["caFile"] = caFile.string();
    if (!writeText(caFile, server.authorityPem()) || !writeText(dir / "settings.json", settings.dump(2) + "\n")) {
        std::fprintf(stderr, "fake-services: cannot write into %s\n", dir.c_str());
        return 1;
    }

    std::printf("fake-services: serving %s\n", server.origin().c_str());
    std::printf("fake-services: settings %s\n", (dir / "settings.json").c_str());
    std::printf("fake-services: request log %s\n", (dir / "requests.jsonl").c_str());
    std::fflush(stdout);

    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    std::printf("fake-services: stopped\n");
    return 0;
}
