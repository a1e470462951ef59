// Tracks mobile hits into the outbox of a data folder and delivers them to a collector over https until it is
// killed. Says "kept <label>" once a hit is in the outbox file, and "drained" when the outbox is empty in drain
// mode.
// Usage: soliva_outbox_kill_child <data folder> <run number> <collector address> <authority PEM file> [drain]
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/ext/analytics/StandInMobileAnalyticsExtension.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace {

// One write per line, so that a kill never leaves half a line.
void say(std::string_view text) {
    std::string line(text);
    line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(n);
    }
}

constexpr int kHitsPerRun = 30;    // a run tracks no more, so that the collector's record holds them all
constexpr int kFramesPerHand = 3;  // a hand-over of 1 to 3 hits every third frame
constexpr int kMaxFrames = 20000;  // and ends by itself

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        say("usage: soliva_outbox_kill_child <data folder> <run number> <collector> <authority PEM> [drain]");
        return 2;
    }
    const std::string run = argv[2];
    const bool drain = argc == 6 && std::string_view(argv[5]) == "drain";
    std::ifstream pemFile(argv[4]);
    std::stringstream pem;
    pem << pemFile.rdbuf();
    platform::trace::Trace::setSink([](std::string_view) {});
    platform::runtime::Runtime::Services parts;
    parts.clock = std::make_unique<platform::time::SystemClock>();
    parts.http = std::make_unique<platform::net::CurlHttpTransport>(
        platform::net::HttpLimits{.connectTimeoutMs = 1000, .totalTimeoutMs = 2000}, pem.str());
    platform::runtime::Runtime runtime(std::move(parts));
    const std::string file = (std::filesystem::path(argv[1]) / platform::ext::analytics::HitOutbox::kFileName).string();
    platform::ext::analytics::StandInMobileAnalyticsExtension analytics(runtime, argv[3], file);
    auto tracker = analytics.tracker("UA-KILL");
    say("ready " + std::to_string(analytics.outbox().waitingCount()));
    int tracked = 0;
    for (int frame = 1; frame <= kMaxFrames; ++frame) {
        if (!drain && tracked < kHitsPerRun && frame % kFramesPerHand == 0) {
            std::vector<std::string> labels;
            {
                auto span = analytics.handOver();
                for (int i = 0; i <= frame % 3 && tracked < kHitsPerRun; ++i) {
                    labels.push_back("R" + run + "-H" + std::to_string(++tracked));
                    tracker->event("kill", "test", labels.back(), std::nullopt, nlohmann::ordered_json::object());
                }
            }
            for (const auto& label : labels) say("kept " + label);
        }
        runtime.pumpFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (drain && analytics.outbox().waitingCount() == 0) {
            say("drained");
            return 0;
        }
    }
    return 1;
}
