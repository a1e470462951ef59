// A fake of the social graph for tests and tools/fake-services, served under "/graph/" on a kit server: the
// player's profile, friends, invitable friends, pictures, users by id and app requests. It takes only tokens
// its check accepts (the stand-in login's) and answers the rest with the graph's error 190. The kit's fault plans
// apply to its key. Thread safe: the server thread answers while tests read and seed it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "support/kit/KitServer.hpp"

namespace kit {

class GraphFake {
public:
    struct User {
        std::string id;
        std::string name;
        std::string firstName;
        std::string lastName;
        std::string locale = "en_US";
        std::string gender;
    };
    /// An app request waiting for the player.
    struct Incoming {
        std::string fromId;
        std::string message;
        std::string data;
    };
    struct Config {
        User me;
        std::vector<User> friends;
        /// Friends who do not play; their ids are invite tokens.
        std::vector<User> invitable;
        std::vector<Incoming> incoming;
    };
    using TokenCheck = std::function<bool(std::string_view token)>;

    /// The route's key on the server, for fault plans (one path below it: "/graph/me").
    static constexpr std::string_view kKey = "/graph/";
    /// Where the users' pictures are served: kPicturesKey + id + ".png" (the graph's picture addresses).
    static constexpr std::string_view kPicturesKey = "/pictures/";
    /// The message of the graph's error 190.
    static constexpr std::string_view kExpiredMessage = "Error validating access token: Session has expired.";

    /// A player ("10001", Pat Player), three friends who play, two who can be invited, one incoming request.
    [[nodiscard]] static Config sample();

    GraphFake(Config config, TokenCheck check);

    /// Serves the graph on that server, under kKey; a leading version segment ("v2.5/") is taken too. Every known
    /// user's picture is served under kPicturesKey without a token; other ids answer 404.
    void mountOn(KitServer& server) const;

    /// The requests sent through "me/apprequests" (POST), oldest first: {"id", "to", "message", "title", "data"}.
    [[nodiscard]] std::vector<nlohmann::ordered_json> sentRequests() const;
    /// The ids of the requests deleted, in order.
    [[nodiscard]] std::vector<std::string> deletedRequests() const;
    /// The next `times` requests answer 190 whatever token they carry.
    void expireTokens(int times);

    /// A small PNG of one colour made from `id` (so rows differ), 16 pixels square.
    [[nodiscard]] static std::string picturePng(std::string_view id);

    /// A graph error body: {"error": {"message", "type", "code"}}.
    [[nodiscard]] static std::string errorBody(std::string_view message, std::string_view type, int code);

private:
    struct State;
    static Reply answer(State& state, const std::string& origin, const Recorded& request);

    std::shared_ptr<State> state_;
};

}  // namespace kit
