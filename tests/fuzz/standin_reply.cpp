// libFuzzer target: the stand-in clients' reply decoding over hostile bytes, for each op and status. It must not
// throw, and what it takes must have the op's shape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ext/standin/StandInReplyDecoder.hpp"

namespace {

struct Op {
    std::string_view service;
    std::string_view op;
};

constexpr Op kOps[] = {
    {"localNotifications", "signIn"},      {"localNotifications", "schedule"},
    {"localNotifications", "cancel"},      {"localNotifications", "badge"},
    {"localNotifications", "due"},         {"pushNotifications", "signIn"},
    {"pushNotifications", "setTags"},      {"pushNotifications", "messages"},
    {"pushNotifications", "unknown"},      {"gameServices", "signIn"},
    {"gameServices", "submitScore"},       {"gameServices", "loadScores"},
    {"gameServices", "loadLeaderboards"},  {"gameServices", "loadAchievements"},
    {"gameServices", "unlockAchievement"}, {"gameServices", "incrementAchievement"},
    {"gameServices", "revealAchievement"},
};
constexpr int kStatuses[] = {200, 400, 401, 404, 500, 503, 302};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the op and the status; the rest is the body.
    const Op& op = kOps[data[0] % std::size(kOps)];
    platform::net::HttpResponse response;
    response.outcome =
        (data[0] & 0x80U) != 0 ? platform::net::HttpOutcome::IoError : platform::net::HttpOutcome::Completed;
    response.status = kStatuses[(data[0] >> 4U) % std::size(kStatuses)];
    response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto result = platform::ext::standin::decodeStandInReply(op.service, op.op, response);
    if (result.ok) {
        if (response.status != 200 || response.outcome != platform::net::HttpOutcome::Completed) __builtin_trap();
        if (!result.body.is_object() || !result.error.empty()) __builtin_trap();
        const auto token = result.body.find("token");
        if (op.op == "signIn" && (token == result.body.end() || !token->is_string())) __builtin_trap();
    } else if (result.error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
