// The app-request manager's contract: invitations, gifts, wishes and responses cut into dialogs, deletions and the
// player's received requests. Its own events go out on itself.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.hpp"
#include "services/social/requests/RequestCallback.hpp"
#include "services/social/requests/RequestResult.hpp"

namespace services::social::requests {

class IRequestsManager : public platform::display::EventDispatcher {
public:
    using Texts = std::vector<std::string>;
    /// A request's data object; the sends change the caller's object in place.
    using DataPtr = std::shared_ptr<nlohmann::ordered_json>;
    static constexpr std::int32_t DEFAULT_USERS_IN_BATCH = 49;
    static constexpr std::int32_t DEFAULT_MAX_NUM_REQUESTS = 100;

    virtual void initialize() = 0;
    /// Queues one dialog per `usersInBatch` recipients (until the queue holds `maxNumRequests`) and starts one.
    virtual void sendAppRequest(std::optional<std::string> title, std::optional<std::string> message, Texts toUsers,
                                std::optional<Texts> filters, std::optional<Texts> exludeUsers, DataPtr data,
                                std::optional<std::string> rs = std::nullopt,
                                std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH,
                                RequestCallbackPtr callbackFunc = {},
                                std::int32_t maxNumRequests = DEFAULT_MAX_NUM_REQUESTS) = 0;
    /// Forgets the callback for every sender and deleter it waits for.
    virtual void removeCallBack(const RequestCallbackPtr& callBack) = 0;
    virtual void deleteRequest(const std::string& id, RequestCallbackPtr callBack = {}) = 0;
    /// The callback goes with the last id only.
    virtual void deleteRequests(const Texts& ids, RequestCallbackPtr callBack = {}) = 0;
    [[nodiscard]] virtual const std::vector<RequestResult>& receivedRequests() const = 0;
    virtual void sendGift(std::optional<Texts> gifts = std::nullopt, std::optional<Texts> toUsers = std::nullopt,
                          std::optional<std::string> title = std::nullopt,
                          std::optional<std::string> message = std::nullopt,
                          std::optional<Texts> filters = std::nullopt, std::optional<Texts> exludeUsers = std::nullopt,
                          DataPtr data = {}, std::optional<std::string> rs = std::nullopt,
                          std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH, RequestCallbackPtr callbackFunc = {}) = 0;
    virtual void sendWish(std::optional<Texts> wishes = std::nullopt, std::optional<Texts> toUsers = std::nullopt,
                          std::optional<std::string> title = std::nullopt,
                          std::optional<std::string> message = std::nullopt,
                          std::optional<Texts> filters = std::nullopt, std::optional<Texts> exludeUsers = std::nullopt,
                          DataPtr data = {}, std::optional<std::string> rs = std::nullopt,
                          std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH, RequestCallbackPtr callbackFunc = {}) = 0;
    /// Does nothing without a wish object.
    virtual void sendRespond(
        DataPtr wishData, std::optional<Texts> toUsers = std::nullopt, std::optional<std::string> title = std::nullopt,
        std::optional<std::string> message = std::nullopt, std::optional<Texts> filters = std::nullopt,
        std::optional<Texts> exludeUsers = std::nullopt, std::optional<std::string> rs = std::nullopt,
        std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH, RequestCallbackPtr callbackFunc = {}) = 0;
    /// One dialog for the first 49 friends.
    virtual void sendInvite(std::optional<Texts> toFriends = std::nullopt,
                            std::optional<std::string> title = std::nullopt,
                            std::optional<std::string> message = std::nullopt, RequestCallbackPtr callBack = {}) = 0;
    virtual void removeExpiredRequests() = 0;
};

}  // namespace services::social::requests
