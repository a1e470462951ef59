// The base of the hosting-page requests: the message, the page callback, the expiry timer and the completion.
// It holds its manager weakly and its timer itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Subscription.hpp"
#include "services/platformservice/bridge/ICommunicationRequest.hpp"

namespace platform::runtime {
class Timer;
}

namespace services::platformservice::bridge {

class IConfiguration;

class AbstractCommunicationRequest : public ICommunicationRequest {
public:
    /// The page function every message goes to.
    static constexpr std::string_view PAGE_FUNCTION = "velPage.postMessage";
    /// The page callback a request that watches its time names in its message.
    static constexpr std::string_view TIMED_CALLBACK = "JsGameCallBack";
    /// The name a request that takes the page callback registers under.
    static constexpr std::string_view OWN_CALLBACK = "FlashGameCallBack";

    AbstractCommunicationRequest(std::string requestId, std::string requestCallbackId);
    ~AbstractCommunicationRequest() override;

    void execute() override;
    void externalCallBack(const std::optional<std::string>& value = std::nullopt) override;
    void destroy() override;

    [[nodiscard]] const Completion& onCompleted() const override { return onCompleted_; }
    void setOnCompleted(Completion completion) override { onCompleted_ = std::move(completion); }
    [[nodiscard]] std::shared_ptr<ICommunicationManager> communicationManager() const override {
        return communicationManager_.lock();
    }
    void setCommunicationManager(const std::shared_ptr<ICommunicationManager>& manager) override {
        communicationManager_ = manager;
    }

    [[nodiscard]] const std::string& requestId() const override { return requestId_; }
    [[nodiscard]] const std::string& requestCallbackId() const override { return requestCallbackId_; }
    [[nodiscard]] const std::string& responceErrorMessage() const override { return responceErrorMessage_; }
    [[nodiscard]] int responceError() const override { return responceError_; }
    [[nodiscard]] const std::optional<std::string>& responceResult() const override { return responceResult_; }
    [[nodiscard]] bool isNeedsRestoreGlobalCallback() const override { return needsRestoreGlobalCallback_; }
    [[nodiscard]] std::string toString() const override;

    /// The text posted to the page: "event=" id, the parameters after "&", the timed callback when watching.
    [[nodiscard]] std::string message() const;
    /// Whether it has completed.
    [[nodiscard]] bool completed() const { return completed_; }

    /// Lowercase hex MD5 of the escaped data text, "_" and the secret.
    [[nodiscard]] static std::string dataDigest(std::string_view escapedData, std::string_view gameSecret);

protected:
    /// Registers ownCallback with the page under OWN_CALLBACK when a page is there.
    void activateOwnCallback();
    /// Forgets the page callback and asks the manager to restore its own.
    void deactivateOwnCallback();
    virtual void ownCallback(const std::optional<std::string>& value = std::nullopt);
    /// Starts (or restarts) a one-shot timer of the configuration's callbackExpirationTime.
    void controlOnRequestExecutionTime();
    virtual void onRequestTimeExpired();
    /// Completes once: stops the timer, gives back the page callback, calls onCompleted, dispatches
    /// ON_COMPLETED_REQUEST, then destroys.
    void completeRequest();

    /// The manager's configuration; null without one.
    [[nodiscard]] std::shared_ptr<IConfiguration> configuration() const;
    /// Records the code and message the page answered.
    void setResponce(int error, std::string message) {
        responceError_ = error;
        responceErrorMessage_ = std::move(message);
    }
    void setResponceResult(const std::optional<std::string>& value) { responceResult_ = value; }

    std::vector<std::string> parameters_;

private:
    void stopTimer();

    std::string requestId_;
    std::string requestCallbackId_;
    std::optional<std::string> responceResult_;
    int responceError_ = 0;
    std::string responceErrorMessage_;
    Completion onCompleted_;
    std::weak_ptr<ICommunicationManager> communicationManager_;
    std::unique_ptr<platform::runtime::Timer> timer_;
    platform::events::Subscription timerSubscription_;
    bool watchesTime_ = false;
    bool ownCallbackActive_ = false;
    bool needsRestoreGlobalCallback_ = false;
    bool completed_ = false;
    /// Lets the page callback reach the request only while it lives.
    std::shared_ptr<AbstractCommunicationRequest*> alive_;
};

}  // namespace services::platformservice::bridge
