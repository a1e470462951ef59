// Writes events into the store of a data folder until it is killed, committing five of every seven, and says on
// standard output what it is doing: "write <id>" on entering a write, "durable <id>" once the event's file is on
// disk, "commit <ids>" on entering a commit and "committed <ids>" when it is done.
// Usage: soliva_store_kill_child <data folder> <run number>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "services/analytics/sdk/TransactionalQueue.hpp"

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

constexpr int kEventsPerCommit = 7;
constexpr int kReadPerCommit = 5;
constexpr int kMaxEvents = 100000;  // a child left behind stops by itself

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        say("usage: soliva_store_kill_child <data folder> <run number>");
        return 2;
    }
    const std::string run = argv[2];
    const double timeBase = std::strtod(argv[2], nullptr) * 1e6;
    platform::trace::Trace::setSink([](std::string_view line) { say(line); });

    platform::files::PrivateFiles files{std::filesystem::path(argv[1])};
    auto fileSystem = std::make_shared<AirFileSystem>(files, "AnalyticsEvents");
    (void)fileSystem->loadOrSetDefaultData("UserId", platform::amf::Value("USER-" + run));
    auto important = std::make_shared<PersistentQueue>(fileSystem);
    auto combined = std::make_shared<MixedQueue>(important, std::make_shared<MemoryQueue>());
    say("ready " + std::to_string(important->count()));

    for (int n = 1; n <= kMaxEvents; ++n) {
        auto message = std::make_shared<EventMessage>();
        message->eventName = "KillTest";
        message->eventId = "R" + run + "-E" + std::to_string(n);
        message->appId = "kill-test";
        message->SDK = "Air.Analytics.SDK v.1.4.14.0";
        message->eventTime = "2027-01-01T00:00:00+00:00";
        message->createTimeNumber = timeBase + n;
        message->payload = {{"run", run}, {"number", n}, {"text", std::string(200, 'k')}};

        say("write " + *message->eventId);
        important->enqueue(message);
        say((important->unwrittenCount() == 0 ? "durable " : "unwritten ") + *message->eventId);
        important->tick();

        if (n % kEventsPerCommit != 0) continue;
        TransactionalQueue transaction(combined);
        std::string ids;
        for (int i = 0; i < kReadPerCommit; ++i) {
            auto read = transaction.dequeue();
            if (!read) break;
            ids += ' ' + read->eventId.value_or("?");
        }
        say("commit" + ids);
        transaction.commit();
        say("committed" + ids);
    }
    return 0;
}
