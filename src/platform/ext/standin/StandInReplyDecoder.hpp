// Decoding of the stand-in protocol's replies: what the far side sent, checked before anyone reads it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/net/Http.hpp"

namespace platform::ext::standin {

/// The largest reply body a stand-in client takes.
inline constexpr std::size_t kMaxStandInReplyBytes = std::size_t{256} * 1024;

/// One decoded reply. `ok`: status 200 and a body of the op's shape. Otherwise `error` says why; `status` is
/// the HTTP status (0 when none came).
struct StandInResult {
    bool ok = false;
    int status = 0;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    std::string error;
    [[nodiscard]] bool unauthorized() const { return status == 401; }
};

/// Checks a reply of `op` of the service `service`: transport outcome, status, size, a JSON object, and the
/// types of the fields the op answers with. Never throws.
[[nodiscard]] StandInResult decodeStandInReply(std::string_view service, std::string_view op,
                                               const net::HttpResponse& response) noexcept;

}  // namespace platform::ext::standin
