// The analytics collector's loopback fake: "api/event/track", "api/event/batch" and "api/event/ping" below a base
// path, a record of every event id it received, and chosen ids declined with 400 or 500. The fake owns its state;
// the handlers it mounts on a server share it, so it lives while either does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/kit/KitServer.hpp"

namespace kit {

class CollectorFake {
public:
    static constexpr std::string_view kTrack = "api/event/track";
    static constexpr std::string_view kBatch = "api/event/batch";
    static constexpr std::string_view kPing = "api/event/ping";

    /// One event the collector's handler heard, with the status its request was answered with.
    struct Received {
        std::string eventId;
        std::string endpoint;  ///< kTrack or kBatch
        int status = 200;
    };

    /// `basePath` starts and ends with "/".
    explicit CollectorFake(std::string basePath = "/collector/");

    /// Serves the three endpoints below the base path (replacing what was there).
    void mountOn(KitServer& server) const;
    [[nodiscard]] const std::string& basePath() const;
    /// The base path with an endpoint: the server's route key, for its faults on that endpoint.
    [[nodiscard]] std::string pathOf(std::string_view endpoint) const;
    /// server.url(basePath()): what a sender takes as its base address.
    [[nodiscard]] std::string baseUrl(const KitServer& server) const;

    /// A track or batch carrying `eventId` is answered `status` (400 or 500; anything else is ignored) until
    /// cleared; a batch takes the status of its first declined id.
    void decline(const std::string& eventId, int status);
    void clearDeclines();

    /// Every event the handler heard, in order of arrival; a resent event appears again.
    [[nodiscard]] std::vector<Received> received() const;
    /// The ids answered 200, in order of arrival, duplicates kept.
    [[nodiscard]] std::vector<std::string> accepted() const;
    /// Requests the handler answered on each endpoint (faults answered by the server are not counted).
    [[nodiscard]] std::size_t handled(std::string_view endpoint) const;

private:
    struct State;
    std::string basePath_;
    std::shared_ptr<State> state_;
};

}  // namespace kit
