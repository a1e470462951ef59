// The app-request manager: cuts recipients into dialogs, shows them one after another, deletes requests and
// prunes the received ones. Owned by the social-network manager, which must outlive it; owns its senders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "services/social/requests/IRequestsManager.hpp"
#include "services/social/requests/RequestSender.hpp"

namespace services::social::requests {

class RequestsManager final : public IRequestsManager, public std::enable_shared_from_this<RequestsManager> {
public:
    explicit RequestsManager(IFacebookManager* socialComponent);
    ~RequestsManager() override;

    /// Does nothing: no poll runs.
    void initialize() override;
    void sendAppRequest(std::optional<std::string> title, std::optional<std::string> message, Texts toUsers,
                        std::optional<Texts> filters, std::optional<Texts> exludeUsers, DataPtr data,
                        std::optional<std::string> rs = std::nullopt,
                        std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH, RequestCallbackPtr callbackFunc = {},
                        std::int32_t maxNumRequests = DEFAULT_MAX_NUM_REQUESTS) override;
    void removeCallBack(const RequestCallbackPtr& callBack) override;
    void deleteRequest(const std::string& id, RequestCallbackPtr callBack = {}) override;
    void deleteRequests(const Texts& ids, RequestCallbackPtr callBack = {}) override;
    [[nodiscard]] const std::vector<RequestResult>& receivedRequests() const override { return _receivedRequests; }
    void sendGift(std::optional<Texts> gifts = std::nullopt, std::optional<Texts> toUsers = std::nullopt,
                  std::optional<std::string> title = std::nullopt, std::optional<std::string> message = std::nullopt,
                  std::optional<Texts> filters = std::nullopt, std::optional<Texts> exludeUsers = std::nullopt,
                  DataPtr data = {}, std::optional<std::string> rs = std::nullopt,
                  std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH, RequestCallbackPtr callbackFunc = {}) override;
    void sendWish(std::optional<Texts> wishes = std::nullopt, std::optional<Texts> toUsers = std::nullopt,
                  std::optional<std::string> title = std::nullopt, std::optional<std::string> message = std::nullopt,
                  std::optional<Texts> filters = std::nullopt, std::optional<Texts> exludeUsers = std::nullopt,
                  DataPtr data = {}, std::optional<std::string> rs = std::nullopt,
                  std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH, RequestCallbackPtr callbackFunc = {}) override;
    void sendRespond(DataPtr wishData, std::optional<Texts> toUsers = std::nullopt,
                     std::optional<std::string> title = std::nullopt, std::optional<std::string> message = std::nullopt,
                     std::optional<Texts> filters = std::nullopt, std::optional<Texts> exludeUsers = std::nullopt,
                     std::optional<std::string> rs = std::nullopt, std::int32_t usersInBatch = DEFAULT_USERS_IN_BATCH,
                     RequestCallbackPtr callbackFunc = {}) override;
    void sendInvite(std::optional<Texts> toFriends = std::nullopt, std::optional<std::string> title = std::nullopt,
                    std::optional<std::string> message = std::nullopt, RequestCallbackPtr callBack = {}) override;
    void removeExpiredRequests() override;

    /// One tick of the received-requests poll: reads the list, prunes it and sends
    /// "requests_syncronized_with_fb". No timer runs it in this game.
    void pollReceivedRequests();
    /// Stops every sender and deleter; no callback is called afterwards.
    void destroy();

    /// At most this many received entries are read.
    static constexpr std::size_t kMaxReceivedRequests = 100;
    /// From this position on every received request is deleted.
    static constexpr std::size_t kKeptRequests = 21;

    [[nodiscard]] std::size_t queuedCount() const { return _requestQueue.size(); }
    /// Set once a received-requests reply carried no list.
    [[nodiscard]] bool isReady() const { return _isReady; }

private:
    /// A gift or a wish: its type and item list go into the request's data.
    void sendListRequest(std::string_view type, const std::optional<Texts>& list, std::string title,
                         std::string message, std::optional<Texts> toUsers, std::optional<Texts> filters,
                         std::optional<Texts> exludeUsers, DataPtr data, std::optional<std::string> rs,
                         std::int32_t usersInBatch, RequestCallbackPtr callbackFunc);
    void record(const std::shared_ptr<RequestSender>& sender, RequestCallbackPtr callBack);
    void startQueue();
    void run(const std::shared_ptr<RequestSender>& sender);
    void onComplete(const std::shared_ptr<RequestSender>& sender, const platformservice::calls::ResultData& result);
    void onReceivedRequests(const platformservice::calls::ResultData& result);

    bool _isReady = false;
    std::vector<std::shared_ptr<RequestSender>> _requestQueue;
    std::vector<RequestResult> _receivedRequests;
    IFacebookManager* _component;
    std::map<RequestCallbackPtr, std::vector<std::int32_t>> _idsByCallBacks;
    std::map<std::int32_t, RequestCallbackPtr> _callBacksByIds;
    std::int32_t _cntRequests = 0;

    /// Senders and deleters whose call is under way, with the subscription to their completion.
    std::map<std::int32_t, std::pair<std::shared_ptr<RequestSender>, platform::events::Subscription>> running_;
    bool destroyed_ = false;
};

}  // namespace services::social::requests
