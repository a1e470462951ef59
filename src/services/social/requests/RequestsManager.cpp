/*
 * Cuts sends into batches that wait in a queue as senders, while deletions run at once. Both share
 * one path: record() gives the id and files the callback, run() subscribes and executes, and
 * onComplete() clears the records, calls the callback and starts the next waiting sender. The id
 * ties running_ to the two callback maps, which must be kept in step. Polling replaces the
 * received list, then prunes it through deleteRequest(). After destroy(), sends, deletions and
 * late answers do nothing.
 */
#include "services/social/requests/RequestsManager.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "services/platformservice/calls/JsonReply.hpp"
#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IRequestCluster.hpp"
#include "services/social/clusters/RequestSendData.hpp"
#include "services/social/requests/RequestDeleter.hpp"
#include "services/social/requests/RequestEvent.hpp"
#include "services/social/requests/RequestManagerEvent.hpp"
#include "services/social/requests/RequestType.hpp"

namespace services::social::requests {

using Json = nlohmann::ordered_json;

namespace {

std::string orDefault(const std::optional<std::string>& text, std::string_view fallback) {
    return text && !text->empty() ? *text : std::string(fallback);
}

std::string joined(const std::optional<IRequestsManager::Texts>& items) {
    std::string text;
    if (!items) return text;
    for (const auto& item : *items) {
        if (!text.empty()) text += ',';
        text += item;
    }
    return text;
}

}  // namespace

RequestsManager::RequestsManager(IFacebookManager* socialComponent) : _component(socialComponent) {}

// Listeners made in run() hold a raw pointer to this manager, so they must be dropped before it
// goes.
RequestsManager::~RequestsManager() {
    destroy();
}

void RequestsManager::initialize() {}

// Gives each sender or deleter a fresh id and files its callback in both maps. The id list must be
// filled first, because the last line moves the handle away.
void RequestsManager::record(const std::shared_ptr<RequestSender>& sender, RequestCallbackPtr callBack) {
    sender->setId(++_cntRequests);
    if (callBack) _idsByCallBacks[callBack].push_back(sender->id());
    _callBacksByIds[sender->id()] = std::move(callBack);
}

// Each batch becomes its own sender, and all share one callback handle, which is called once per
// answered dialog. 100 recipients in batches of 49 give dialogs of 49, 49 and 2. An empty
// recipient list adds no dialog but still starts one that is waiting.
void RequestsManager::sendAppRequest(std::optional<std::string> title, std::optional<std::string> message,
                                     Texts toUsers, std::optional<Texts> filters, std::optional<Texts> exludeUsers,
                                     DataPtr data, std::optional<std::string> rs, std::int32_t usersInBatch,
                                     RequestCallbackPtr callbackFunc, std::int32_t maxNumRequests) {
    if (destroyed_) return;
    if (!data) data = std::make_shared<Json>(Json::object());
    if (!data->is_object()) *data = Json::object();
    if (rs) (*data)["rs"] = *rs;
    // A batch below one would never shorten the list.
    const auto batch = static_cast<std::size_t>(usersInBatch > 0 ? usersInBatch : DEFAULT_USERS_IN_BATCH);
    std::size_t next = 0;
    while (next < toUsers.size()) {
        const std::size_t count = std::min(toUsers.size() - next, batch);
        Texts recipients(toUsers.begin() + static_cast<std::ptrdiff_t>(next),
                         toUsers.begin() + static_cast<std::ptrdiff_t>(next + count));
        next += count;
        auto content = std::make_shared<const clusters::RequestSendData>(title, message, std::move(recipients), filters,
                                                                         *data, usersInBatch, exludeUsers);
        auto sender = std::make_shared<RequestSender>(_component, std::move(content));
        record(sender, callbackFunc);
        _requestQueue.push_back(std::move(sender));
        // The limit also counts senders still waiting from earlier calls, and recipients not yet
        // batched are dropped. Tested after the push, it lets a call with recipients add at least
        // one dialog: 60 friends under a limit of 1 give one dialog of 49, and 11 are left out.
        if (_requestQueue.size() >= static_cast<std::size_t>(std::max(maxNumRequests, 0))) break;
    }
    startQueue();
}

// Starts at most one sender and does not look at running_, so two sends in a row can have two
// dialogs open at once.
void RequestsManager::startQueue() {
    if (destroyed_ || _requestQueue.empty()) return;
    auto sender = _requestQueue.front();
    _requestQueue.erase(_requestQueue.begin());
    run(sender);
}

void RequestsManager::run(const std::shared_ptr<RequestSender>& sender) {
    // A strong handle here would make the sender's own listener keep the sender alive.
    std::weak_ptr<RequestSender> weakSender = sender;
    auto subscription = sender->subscribe(RequestEvent::COMPLETE, [this, weakSender](platform::display::Event& event) {
        const auto done = weakSender.lock();
        if (!done) return;
        const auto* result = event.dataAs<platformservice::calls::ResultData>();
        onComplete(done, result != nullptr ? *result : nullptr);
    });
    // The entry must exist before execute(): without a cluster the completion arrives inside that
    // call, and onComplete looks the id up here.
    running_[sender->id()] = {sender, std::move(subscription)};
    sender->execute();
}

// Ends a sender or deleter: its records go first, then the callback is called, then the next
// waiting sender starts. The callback may therefore send, delete or remove callbacks itself and
// finds this id already gone.
void RequestsManager::onComplete(const std::shared_ptr<RequestSender>& sender,
                                 const platformservice::calls::ResultData& result) {
    if (destroyed_) return;
    const std::int32_t id = sender->id();
    if (const auto found = running_.find(id); found != running_.end()) {
        // The listener being run stays alive until its dispatch ends.
        found->second.second.reset();
        running_.erase(found);
    }
    // An absent entry means removeCallBack() was called in the meantime, a null one that no
    // callback was given; both end quietly.
    RequestCallbackPtr callBack;
    if (const auto found = _callBacksByIds.find(id); found != _callBacksByIds.end()) {
        callBack = std::move(found->second);
        _callBacksByIds.erase(found);
    }
    if (callBack) {
        if (const auto ids = _idsByCallBacks.find(callBack); ids != _idsByCallBacks.end()) {
            std::erase(ids->second, id);
            if (ids->second.empty()) _idsByCallBacks.erase(ids);
        }
    }
    sender->destroy();
    if (callBack) (*callBack)(result);
    startQueue();
}

// Takes back the callback but not the requests: those queued or running still go through and
// finish without calling it.
void RequestsManager::removeCallBack(const RequestCallbackPtr& callBack) {
    if (!callBack) return;
    const auto found = _idsByCallBacks.find(callBack);
    if (found == _idsByCallBacks.end()) return;
    for (const auto id : found->second) _callBacksByIds.erase(id);
    _idsByCallBacks.erase(found);
}

// Bypasses the queue and runs at once. The request leaves the received list without waiting for
// the answer, whatever that turns out to be.
void RequestsManager::deleteRequest(const std::string& id, RequestCallbackPtr callBack) {
    if (destroyed_) return;
    auto deleter = std::make_shared<RequestDeleter>(_component, id);
    record(deleter, std::move(callBack));
    run(deleter);
    // Looked up only after run(), since a callback called inside it may change the list and would
    // invalidate an earlier iterator.
    const auto received = std::find_if(_receivedRequests.begin(), _receivedRequests.end(),
                                       [&](const RequestResult& request) { return request.requestId() == id; });
    if (received != _receivedRequests.end()) _receivedRequests.erase(received);
}

// The callback reports the last id's answer, not that the earlier deletions are finished; with an
// empty id list it is never called.
void RequestsManager::deleteRequests(const Texts& ids, RequestCallbackPtr callBack) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        deleteRequest(ids[i], i + 1 == ids.size() ? callBack : RequestCallbackPtr());
}

void RequestsManager::sendGift(std::optional<Texts> gifts, std::optional<Texts> toUsers,
                               std::optional<std::string> title, std::optional<std::string> message,
                               std::optional<Texts> filters, std::optional<Texts> exludeUsers, DataPtr data,
                               std::optional<std::string> rs, std::int32_t usersInBatch,
                               RequestCallbackPtr callbackFunc) {
    sendListRequest(RequestType::GIFT, gifts, orDefault(title, "Gift"), orDefault(message, "Gift message"),
                    std::move(toUsers), std::move(filters), std::move(exludeUsers), std::move(data), std::move(rs),
                    usersInBatch, std::move(callbackFunc));
}

void RequestsManager::sendWish(std::optional<Texts> wishes, std::optional<Texts> toUsers,
                               std::optional<std::string> title, std::optional<std::string> message,
                               std::optional<Texts> filters, std::optional<Texts> exludeUsers, DataPtr data,
                               std::optional<std::string> rs, std::int32_t usersInBatch,
                               RequestCallbackPtr callbackFunc) {
    sendListRequest(RequestType::WISH, wishes, orDefault(title, "Wish"), orDefault(message, "Wish message"),
                    std::move(toUsers), std::move(filters), std::move(exludeUsers), std::move(data), std::move(rs),
                    usersInBatch, std::move(callbackFunc));
}

// Shared by gifts and wishes: stamps the type and the comma-joined list, so keys a and b are
// stored as "a,b". An absent recipient list becomes an empty one, which queues nothing.
void RequestsManager::sendListRequest(std::string_view type, const std::optional<Texts>& list, std::string title,
                                      std::string message, std::optional<Texts> toUsers, std::optional<Texts> filters,
                                      std::optional<Texts> exludeUsers, DataPtr data, std::optional<std::string> rs,
                                      std::int32_t usersInBatch, RequestCallbackPtr callbackFunc) {
    if (!data) data = std::make_shared<Json>(Json::object());
    if (!data->is_object()) *data = Json::object();
    (*data)["type"] = type;
    (*data)["list"] = joined(list);
    sendAppRequest(std::move(title), std::move(message), toUsers.value_or(Texts{}), std::move(filters),
                   std::move(exludeUsers), std::move(data), std::move(rs), usersInBatch, std::move(callbackFunc));
}

// Turns the wish object itself into the response: only "type" is replaced, and "rs" when given, so
// the wish's "list" and other members stay in the data.
void RequestsManager::sendRespond(DataPtr wishData, std::optional<Texts> toUsers, std::optional<std::string> title,
                                  std::optional<std::string> message, std::optional<Texts> filters,
                                  std::optional<Texts> exludeUsers, std::optional<std::string> rs,
                                  std::int32_t usersInBatch, RequestCallbackPtr callbackFunc) {
    if (!wishData) return;
    if (!wishData->is_object()) *wishData = Json::object();
    (*wishData)["type"] = RequestType::RESPOND;
    sendAppRequest(orDefault(title, "Respond"), orDefault(message, "Respond message"), toUsers.value_or(Texts{}),
                   std::move(filters), std::move(exludeUsers), std::move(wishData), std::move(rs), usersInBatch,
                   std::move(callbackFunc));
}

void RequestsManager::sendInvite(std::optional<Texts> toFriends, std::optional<std::string> title,
                                 std::optional<std::string> message, RequestCallbackPtr callBack) {
    auto data = std::make_shared<Json>(Json::object());
    (*data)["type"] = RequestType::INVITE;
    sendAppRequest(orDefault(title, "Invite"), orDefault(message, "Invite"), toFriends.value_or(Texts{}), std::nullopt,
                   std::nullopt, std::move(data), std::nullopt, DEFAULT_USERS_IN_BATCH, std::move(callBack), 1);
}

void RequestsManager::removeExpiredRequests() {}

void RequestsManager::pollReceivedRequests() {
    if (destroyed_) return;
    const auto cluster = _component != nullptr ? _component->requestCluster() : nullptr;
    if (!cluster) return;
    // The answer may come after the manager is gone; the weak handle then drops it.
    cluster->callAppRequestsList([weak = weak_from_this()](const platformservice::calls::ResultData& result) {
        if (const auto self = weak.lock()) self->onReceivedRequests(result);
    });
}

void RequestsManager::onReceivedRequests(const platformservice::calls::ResultData& result) {
    if (destroyed_) return;
    _receivedRequests.clear();
    const auto* reply = dynamic_cast<const platformservice::calls::JsonReply*>(result.get());
    const Json* list = nullptr;
    if (reply != nullptr && reply->value.is_object()) {
        const auto found = reply->value.find("data");
        if (found != reply->value.end() && found->is_array()) list = &*found;
    }
    if (list == nullptr) {
        _isReady = true;
        return;
    }
    for (const auto& entry : *list) {
        if (_receivedRequests.size() >= kMaxReceivedRequests) break;
        if (entry.is_object()) _receivedRequests.emplace_back(entry);
    }
    // Ids are collected first because deleteRequest() erases from _receivedRequests, which would
    // shift the entries under this loop.
    Texts toDelete;
    std::map<std::pair<std::string, std::string>, bool> seen;
    for (std::size_t i = 0; i < _receivedRequests.size(); ++i) {
        const auto& request = _receivedRequests[i];
        // The first request of a sender and type wins: a second gift from the same friend is
        // marked for deletion even if its list differs.
        const bool repeated = !seen.emplace(std::make_pair(request.fromId(), request.type()), true).second;
        if (request.type() == RequestType::INVITE || i >= kKeptRequests || repeated)
            toDelete.push_back(request.requestId());
    }
    // A request without an id names nothing to delete.
    for (const auto& id : toDelete)
        if (!id.empty()) deleteRequest(id);
    // The list is already pruned here, though answers to the deletions may still be outstanding.
    dispatchEventWith(RequestManagerEvent::REQUESTS_SYNCRONIZED_WITH_FB);
}

// The flag goes up first so that nothing called from here on can queue or start work. Callbacks
// still waiting are dropped uncalled. A second call, such as the destructor's, finds everything
// empty.
void RequestsManager::destroy() {
    destroyed_ = true;
    for (auto& sender : _requestQueue) sender->destroy();
    _requestQueue.clear();
    auto running = std::move(running_);
    running_.clear();
    for (auto& [id, entry] : running) {
        entry.second.reset();
        entry.first->destroy();
    }
    _idsByCallBacks.clear();
    _callBacksByIds.clear();
}

}  // namespace services::social::requests
