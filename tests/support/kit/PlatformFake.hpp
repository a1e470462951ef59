// The platform service's loopback fake: wrapper replies, server time, ping, batches, logins, game leaderboards per
// game key and division, stored game data, orvena data and inventories; it verifies signed requests, signs the
// replies a client checks, and plans reply faults per method. The fake owns its state; the handlers it mounts on a
// server share it, so it lives while either does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"

namespace kit {

class PlatformFake {
public:
    using Json = nlohmann::ordered_json;

    /// A misbehaviour of the fake's own reply, beyond the server's faults.
    enum class ReplyFault {
        WrongSign,    ///< the reply's "sign" does not match its rows
        MissingSign,  ///< the reply carries no "sign"
        ZeroTs,       ///< the reply's "ts" is 0
        NoWrapper,    ///< the record itself, without the wrapper member around it
    };

    struct Config {
        /// The signing salt the clients share with the fake; a test value.
        std::string salt;
        /// The product key of the path; other keys are answered with 200 (wrong product key).
        std::string orvenaKey = "Soliva";
        /// A plain ping address besides "Misc/Ping" (any method, answered 200).
        std::string pingPath = "/ping";
    };

    /// One answered request: the method path, the reply's error code, and the reply fault applied ("" for none).
    struct Handled {
        std::string method;
        int errorCode = 0;
        std::string fault;
    };

    /// The mount: every request under it names the product key, then the method path.
    static constexpr std::string_view kServicePath = "/service/6.27/Service.Api/OrvenaCommon.svc/";
    /// The codes the fake answers with beyond success.
    static constexpr int kSessionUndefined = 101;
    static constexpr int kSessionExpired = 111;
    static constexpr int kSessionIncorrect = 112;
    static constexpr int kWrongProductKey = 200;
    static constexpr int kRefusedSignature = 501;
    static constexpr int kUnknownMethod = 404;
    static constexpr int kBadParameters = 400;
    /// How long a login token lives on the fake's clock.
    static constexpr std::int64_t kTokenLifeMs = 3'600'000;

    /// `clock` (borrowed; it must outlive the fake) gives the server's time from its wall clock.
    PlatformFake(const platform::time::IClock& clock, Config config);

    /// Serves the fake under kServicePath and at the ping path (replacing what was there).
    void mountOn(KitServer& server) const;
    /// The server's route key (kServicePath + the product key + "/"), for the server's own faults.
    [[nodiscard]] std::string key() const;
    /// key() + method: one method's path, for the server's faults on one method.
    [[nodiscard]] std::string pathOf(std::string_view method) const;

    /// The next `times` replies of `method` ("GameData/Get") get `fault`, after those planned already.
    void plan(std::string_view method, ReplyFault fault, int times = 1);
    void clearPlan();

    /// The login the next first sign-in with `socialToken` gets (otherwise "player-<n>").
    void setLogin(const std::string& socialToken, const std::string& login);
    /// The login of a first sign-in whose token has none planned, when `loginOf` gives one (otherwise
    /// "player-<n>"); called on the server thread under the fake's lock, so it must not call the fake.
    void setLoginOf(std::function<std::optional<std::string>(const std::string& socialToken)> loginOf);
    /// A login's score on a board, saved now (as if that player had saved it).
    void putScore(const std::string& gameKey, const std::string& division, const std::string& login, double value);
    /// Stored game data, served by "GameData/Get" and "GameData/GetList".
    void putGameData(const std::string& gameKey, const std::string& division, const std::string& key,
                     const std::string& value);
    /// A login's orvena data, served by "User/OrvenaData/GetList".
    void putOrvenaData(const std::string& login, const std::string& key, const std::string& value);
    /// A login's inventory item, served by the "User/Inventory/..." reads.
    void putInventory(const std::string& login, const std::string& key, const std::string& privatePayload,
                      double quantity, const std::string& category = "");

    /// The value kept for a login on a board, if any.
    [[nodiscard]] std::optional<double> best(const std::string& gameKey, const std::string& division,
                                             const std::string& login) const;
    /// Every request answered, in order (each method of a batch, then the batch).
    [[nodiscard]] std::vector<Handled> handled() const;
    /// `observer` sees each answer as it is added to handled(), on the server thread, under the fake's lock: it
    /// must not call the fake.
    void onHandled(std::function<void(const Handled&)> observer);
    /// The number of tokens handed out (never the tokens).
    [[nodiscard]] std::size_t tokensHandedOut() const;

    /// "/Date(<ms>+0000)/", the server's date text.
    [[nodiscard]] static std::string serverDate(std::int64_t ms);
    /// The peer's signature: the lowercase MD5 hex of the texts of `values` (null and "null" add nothing), then
    /// the salt.
    [[nodiscard]] static std::string signature(const std::vector<Json>& values, std::string_view salt);
    /// The text a value enters a signature with; none for null and "null".
    [[nodiscard]] static std::optional<std::string> signedText(const Json& value);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kit
