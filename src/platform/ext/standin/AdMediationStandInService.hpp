// The ad-mediation service of the desktop stand-in: it decides, per ad type and placement, whether a fetch fills
// and how soon, and records the starts, fetches and shows it was asked. In memory only. Owned by whoever serves
// it (the loopback kit, tools/fake-services, a test in process).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ext/standin/StandInService.hpp"

namespace platform::ext::standin {

/// Ops: signIn (the protocol's); start {"flags": integer} -> {}; fetch {"adType", "tag": text or null} ->
/// {"outcome": "fill" | "noFill" | "error", "delayMs": number, "error": text}; show {"adType", "tag"} -> {}.
/// `adType` is "interstitial" or "incentivized".
class AdMediationStandInService final : public StandInService {
public:
    static constexpr std::string_view NAME = "adMediation";
    static constexpr std::string_view START = "start";
    static constexpr std::string_view FETCH = "fetch";
    static constexpr std::string_view SHOW = "show";
    static constexpr std::string_view INTERSTITIAL = "interstitial";
    static constexpr std::string_view INCENTIVIZED = "incentivized";
    static constexpr std::string_view FILL = "fill";
    static constexpr std::string_view NO_FILL = "noFill";
    static constexpr std::string_view ERROR = "error";
    /// How long a fetch takes to fill unless scripted otherwise.
    static constexpr double kDefaultFillMs = 500.0;

    /// How the fetches of one type and placement end.
    struct Fill {
        std::string outcome = std::string(FILL);
        double delayMs = kDefaultFillMs;
        std::string error;
    };
    /// One recorded fetch or show: the type and the tag ("" for none).
    struct Request {
        std::string adType;
        std::string tag;
        bool operator==(const Request&) const = default;
    };

    explicit AdMediationStandInService(const time::IClock& clock);
    AdMediationStandInService(const time::IClock&&) = delete;

    /// Scripts the fetches of `adType` for `tag` (none: every placement of the type without its own script).
    void setFill(std::string adType, std::optional<std::string> tag, Fill fill);

    [[nodiscard]] const std::vector<int>& starts() const { return starts_; }
    [[nodiscard]] const std::vector<Request>& fetches() const { return fetches_; }
    [[nodiscard]] const std::vector<Request>& shows() const { return shows_; }

    /// Empty when a 200 reply of `op` has the fields the op answers with, else the first one that is wrong.
    [[nodiscard]] static std::string wrongReplyField(std::string_view op, const nlohmann::ordered_json& body);

    /// Nothing is kept: fills and records live in memory only.
    [[nodiscard]] nlohmann::ordered_json state() const override { return nlohmann::ordered_json::object(); }
    void restore(const nlohmann::ordered_json&) override {}

protected:
    StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) override;

private:
    [[nodiscard]] const Fill& fillFor(const Request& request) const;

    Fill defaultFill_;
    /// (type, tag or none) -> fill.
    std::map<std::pair<std::string, std::optional<std::string>>, Fill> fills_;
    std::vector<int> starts_;
    std::vector<Request> fetches_;
    std::vector<Request> shows_;
};

}  // namespace platform::ext::standin
