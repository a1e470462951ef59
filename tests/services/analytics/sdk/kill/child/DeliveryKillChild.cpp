// Writes events into the store of a data folder and drains it through the queue worker to a collector, until it is
// killed. Says "durable <id>" once an event's file is on disk, and "drained" when the store is empty in drain mode.
// Usage: soliva_delivery_kill_child <data folder> <run number> <collector base address> <authority PEM file>
//        [drain]
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/files/PrivateFiles.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/HttpEventSender.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "services/analytics/sdk/QueueWorker.hpp"

namespace {

using namespace services::analytics::sdk;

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

constexpr int kMaxEvents = 5000;    // a child left behind stops writing by itself
constexpr int kFramesPerEvent = 2;  // one event every other frame
constexpr int kMaxFrames = 20000;   // and ends by itself

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        say("usage: soliva_delivery_kill_child <data folder> <run number> <collector> <authority PEM> [drain]");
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
    parts.ids = std::make_unique<platform::runtime::UuidGenerator>();
    parts.http = std::make_unique<platform::net::CurlHttpTransport>(
        platform::net::HttpLimits{.connectTimeoutMs = 1000, .totalTimeoutMs = 2000}, pem.str());
    platform::runtime::Runtime runtime(std::move(parts));

    platform::files::PrivateFiles files{std::filesystem::path(argv[1])};
    auto environment = std::make_shared<AirEnvironment>(services::analytics::SessionInfo{"1.0", "kill-test", "host"},
                                                        files, runtime.ids(), AirEnvironment::DeviceFacts{});
    auto fileSystem = std::make_shared<AirFileSystem>(files, "AnalyticsEvents");
    auto important = std::make_shared<PersistentQueue>(fileSystem);
    auto combined = std::make_shared<MixedQueue>(important, std::make_shared<MemoryQueue>());
    auto sender = std::make_shared<HttpEventSender>(runtime, std::string(argv[3]));
    // A short sleep interval: a collector that failed is pinged again soon.
    QueueWorker worker(runtime, combined, sender, environment, services::analytics::Settings(100, 20, 5, std::nullopt),
                       200);
    say("ready " + std::to_string(important->count()));

    int written = 0;
    for (int frame = 1; frame <= kMaxFrames; ++frame) {
        if (!drain && written < kMaxEvents && frame % kFramesPerEvent == 0) {
            auto message = std::make_shared<EventMessage>();
            message->eventName = "KillTest";
            message->eventId = "R" + run + "-E" + std::to_string(++written);
            message->appId = "kill-test";
            message->SDK = "Air.Analytics.SDK v.1.4.14.0";
            message->eventTime = "2027-01-01T00:00:00+00:00";
            message->createTimeNumber = std::strtod(argv[2], nullptr) * 1e6 + written;
            message->payload = {{"run", run}, {"number", written}};
            important->enqueue(message);
            if (important->unwrittenCount() == 0) say("durable " + *message->eventId);
        }
        important->tick();
        if (!worker.isWaiting()) worker.sendEvents();
        runtime.pumpFrame();
        if (drain && combined->count() == 0 && !worker.isWaiting()) {
            say("drained");
            return 0;
        }
        ::usleep(2000);
    }
    say("timeout " + std::to_string(combined->count()));
    return 1;
}
