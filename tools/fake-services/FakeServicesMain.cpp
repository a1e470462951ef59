// Serves the desktop stand-ins' fakes on 127.0.0.1 over https until interrupted, and writes into --dir the
// settings file that points the game at them, the authority's PEM, a request log (one JSON line each) and the
// game-services fake's requests and state (gameServices.json, rewritten after each of its requests). The platform
// service's fake serves beside them (platform.jsonl: the error code it answered each method with); its signing
// salt is a test value unless --platform-salt gives one. The social stand-in's login and the fake social graph
// serve there too (/socialNetwork/, /graph/); the graph's reads show in the request log, tokens redacted.
//   soliva-fake-services --dir DIR [--port N] [--queue-message TEXT]... [--fault PATH,STATUS,N]...
//                        [--platform-salt SALT] [--platform-fault METHOD,KIND,N]... [--decline-event ID,STATUS]...
// The analytics collector's fake serves below /collector/; its requests are in the request log.
// The mobile web analytics' collector serves below /mobileAnalytics/; each hit it took, with its id, is a line of
// mobileAnalytics.jsonl.
// The cross-promotion host serves its manifest and the sample widget below /assets/playshed/orvena/heap/.
#include <signal.h>

#include <algorithm>
#include <cctype>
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

// A --fault value after parsing: the path starts with '/', the status is 100 to 599 and the count
// 1 to 1,000,000. Whether a fake serves the path is found out later, by planFault().
struct PlannedFault {
    std::string path;
    int status = 0;
    int times = 0;
};

// A --platform-fault value after parsing. Only the count and a non-empty method are checked by
// then; the kind is still free text until planPlatformFault() looks it up.
struct PlannedReplyFault {
    std::string method;
    std::string kind;
    int times = 0;
};

// What the command line asked for. Repeatable flags collect in vectors in the order given, while a
// repeated single flag keeps its last value.
struct Options {
    fs::path dir;
    std::string platformSalt = fake_services::Fakes::kTestPlatformSalt;
    std::vector<PlannedReplyFault> replyFaults;
    int port = 0;
    std::vector<std::string> queuedMessages;
    std::vector<PlannedFault> faults;
    // Event id and status, the status already limited to 400 or 500.
    std::vector<std::pair<std::string, int>> declinedEvents;
};

int usage(const char* why) {
    std::fprintf(
        stderr,
        "fake-services: %s\n"
        "usage: soliva-fake-services --dir DIR [--port N] [--queue-message TEXT]... "
        "[--fault PATH,STATUS,N]...\n"
        "                            [--platform-salt SALT] [--platform-fault METHOD,KIND,N]...\n"
        "                            [--decline-event ID,STATUS]...\n"
        "  --dir DIR              where settings.json, ca.pem, requests.jsonl, gameServices.json\n"
        "                         (the game-services fake's requests and state) and platform.jsonl\n"
        "                         (the platform fake's answers) and mobileAnalytics.jsonl (each hit\n"
        "                         the mobile collector took) are written\n"
        "  --port N               the loopback port to serve on (0, the default: any free one)\n"
        "  --queue-message TEXT   a push message queued before the game starts (repeatable)\n"
        "  --fault PATH,STATUS,N  the first N requests to PATH are answered STATUS (100-599) in the\n"
        "                         fake's place; PATH is a fake's route (/gameServices/) or one of its\n"
        "                         ops (/gameServices/submitScore), the fake graph's (/graph/ or\n"
        "                         /graph/me/friends), the mobile collector's (/mobileAnalytics/ or\n"
        "                         /mobileAnalytics/collect), or the platform fake's path\n"
        "                         (/service/6.27/Service.Api/OrvenaCommon.svc/Soliva/GameData/Get); repeatable\n"
        "  --platform-salt SALT   the platform fake's signing salt, letters and digits (default: the\n"
        "                         test value TestSalt0123456789); it goes into settings.json only\n"
        "  --platform-fault METHOD,KIND,N  the next N replies of the platform METHOD (GameData/Get)\n"
        "                         carry KIND: wrong-sign, missing-sign, ts-zero or no-wrapper; repeatable\n"
        "  --decline-event ID,STATUS  the analytics collector (/collector/api/event/track, .../batch,\n"
        "                         .../ping) answers a request carrying event ID with STATUS (400 or 500);\n"
        "                         repeatable\n",
        why);
    return 2;
}

/// A whole number of the text, when it lies in [low, high].
bool wholeIn(std::string_view text, int low, int high, int& out) {
    // Comparing `end` with the end of the text rejects trailing characters, so "12x" fails
    // although from_chars reads 12 from it. `out` may already hold a number when the range check
    // fails, so callers use it only on true.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out >= low && out <= high;
}

/// "PATH,STATUS,N".
bool parseFault(std::string_view value, PlannedFault& fault) {
    // For "/gameServices/,503,2" the commas are at 14 and 18, giving the path, "503" and "2". A
    // third comma would stay in the count and make it fail. If the first comma is missing,
    // `second` becomes npos too, so one test covers both.
    const auto first = value.find(',');
    const auto second = first == std::string_view::npos ? first : value.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    fault.path = std::string(value.substr(0, first));
    return fault.path.starts_with('/') &&
           wholeIn(value.substr(first + 1, second - first - 1), 100, 599, fault.status) &&
           wholeIn(value.substr(second + 1), 1, 1'000'000, fault.times);
}

bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Every flag takes a value, so this comes before the flag is recognised: an unknown flag
        // in last place is reported as needing a value.
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        // Takes the next argument whatever it looks like, even one that starts with "--", and
        // steps past it so the loop goes on at the next flag.
        const std::string_view value = argv[++i];
        if (flag == "--dir") {
            options.dir = std::string(value);
        } else if (flag == "--port") {
            // The whole text has to be a number. 0 is allowed and asks for any free port, which is
            // why the address is later taken from server.origin() and not from this option.
            int port = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc{} || end != value.data() + value.size() || port < 0 || port > 65535) {
                error = "--port takes a number from 0 to 65535";
                return false;
            }
            options.port = port;
        } else if (flag == "--queue-message") {
            options.queuedMessages.emplace_back(value);
        } else if (flag == "--platform-salt") {
            // all_of is true for an empty range, so emptiness is tested separately. The lambda
            // takes unsigned char because isalnum is undefined for negative char values.
            const bool plain = !value.empty() && std::all_of(value.begin(), value.end(),
                                                             [](unsigned char c) { return std::isalnum(c) != 0; });
            if (!plain) {
                error = "--platform-salt takes letters and digits";
                return false;
            }
            options.platformSalt = std::string(value);
        } else if (flag == "--platform-fault") {
            PlannedReplyFault fault;
            const auto first = value.find(',');
            const auto second = first == std::string_view::npos ? first : value.find(',', first + 1);
            // first == 0 would mean an empty method name. The kind between the commas is not
            // checked here; main reports an unknown one once the fakes exist.
            if (second == std::string_view::npos || first == 0 ||
                !wholeIn(value.substr(second + 1), 1, 1'000'000, fault.times)) {
                error = "--platform-fault takes METHOD,KIND,N: a method, a fault kind and a count from 1";
                return false;
            }
            fault.method = std::string(value.substr(0, first));
            fault.kind = std::string(value.substr(first + 1, second - first - 1));
            options.replyFaults.push_back(std::move(fault));
        } else if (flag == "--decline-event") {
            // Splits at the last comma, so an event id may itself contain commas: "a,b,400" gives
            // the id "a,b" and the status 400.
            const auto comma = value.rfind(',');
            int status = 0;
            // wholeIn narrows the status to 400 through 500, and the comparison then leaves only
            // the two ends.
            if (comma == std::string_view::npos || comma == 0 || !wholeIn(value.substr(comma + 1), 400, 500, status) ||
                (status != 400 && status != 500)) {
                error = "--decline-event takes ID,STATUS: an event id and 400 or 500";
                return false;
            }
            options.declinedEvents.emplace_back(std::string(value.substr(0, comma)), status);
        } else if (flag == "--fault") {
            PlannedFault fault;
            if (!parseFault(value, fault)) {
                error = "--fault takes PATH,STATUS,N: a path, a status from 100 to 599 and a count from 1";
                return false;
            }
            options.faults.push_back(std::move(fault));
        } else {
            error = "unknown flag " + std::string(flag);
            return false;
        }
    }
    // Checked after the loop because flags may come in any order.
    if (options.dir.empty()) {
        error = "--dir is required";
        return false;
    }
    return true;
}

// Replaces the file's content. The stream is closed before its state is tested, since buffered
// text may reach the disk, and fail, only at that point.
bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

/// Whole or not at all: a reader never sees half a file.
bool replaceText(const fs::path& path, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one file system, where
    // POSIX replaces the old file in a single step. If the write fails, the old file is left as it
    // was.
    const fs::path temporary = path.string() + ".tmp";
    if (!writeText(temporary, text)) return false;
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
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

    const platform::time::SystemClock clock;
    fake_services::Fakes fakes(clock, options.platformSalt);
    fakes.mountOn(server);
    for (const std::string& text : options.queuedMessages) fakes.queuePushMessage(text);
    for (const PlannedFault& fault : options.faults) {
        if (!fakes.planFault(server, fault.path, fault.status, fault.times))
            return usage(("no fake serves " + fault.path).c_str());
    }
    for (const auto& [id, status] : options.declinedEvents) fakes.declineEvent(id, status);
    for (const PlannedReplyFault& fault : options.replyFaults) {
        if (!fakes.planPlatformFault(fault.method, fault.kind, fault.times))
            return usage(("no platform reply fault is called " + fault.kind).c_str());
    }

    const fs::path record = dir / "gameServices.json";
    const auto writeRecord = [record](const nlohmann::ordered_json& value) {
        if (!replaceText(record, value.dump(2) + "\n"))
            std::fprintf(stderr, "fake-services: cannot write %s\n", record.c_str());
    };
    writeRecord(fakes.gameServicesRecord());
    fakes.onGameServicesChange(writeRecord);

    std::mutex logMutex;
    std::ofstream log(dir / "requests.jsonl", std::ios::binary | std::ios::trunc);
    server.setListener([&](const kit::Recorded& request) {
        {
            const std::lock_guard lock(logMutex);
            log << request.logLine() << '\n';
            log.flush();
        }
        fakes.heard(request);
    });

    // The platform fake's verdict on each method it answered, beside the request log.
    std::ofstream platformLog(dir / "platform.jsonl", std::ios::binary | std::ios::trunc);
    fakes.platform().onHandled([&](const kit::PlatformFake::Handled& answer) {
        const std::lock_guard lock(logMutex);
        nlohmann::ordered_json line = {{"method", answer.method}, {"errorCode", answer.errorCode}};
        if (!answer.fault.empty()) line["fault"] = answer.fault;
        platformLog << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        platformLog.flush();
    });

    // Each hit the mobile collector took, with its id.
    std::ofstream hitLog(dir / "mobileAnalytics.jsonl", std::ios::binary | std::ios::trunc);
    fakes.mobileCollector().onHits([&](const std::vector<platform::ext::analytics::MobileHit>& hits) {
        const std::lock_guard lock(logMutex);
        for (const auto& hit : hits)
            hitLog << hit.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        hitLog.flush();
    });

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
    std::printf("fake-services: game services %s\n", record.c_str());
    std::printf("fake-services: platform answers %s\n", (dir / "platform.jsonl").c_str());
    std::printf("fake-services: mobile hits %s\n", (dir / "mobileAnalytics.jsonl").c_str());
    std::printf("fake-services: ad mediation (on stop) %s\n", (dir / "adMediation.json").c_str());
    std::fflush(stdout);

    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    server.takeDown();
    writeRecord(fakes.gameServicesRecord());
    if (!replaceText(dir / "adMediation.json", fakes.adMediationRecord().dump(2) + "\n"))
        std::fprintf(stderr, "fake-services: cannot write %s\n", (dir / "adMediation.json").c_str());
    std::printf("fake-services: stopped\n");
    return 0;
}
