// One request to the hosting page: executed once by the manager, answered once, destroyed when it completes. Its
// sender holds it shared; it holds the manager weakly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace services::platformservice::bridge {

class ICommunicationManager;

class ICommunicationRequest : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.orvena::ICommunicationRequest";
    using Completion = std::function<void(ICommunicationRequest&)>;

    /// Sends the request's message to the page (or completes at once when the page keeps no data).
    virtual void execute() = 0;
    /// The page's answer under the request's callback id; no value when the page passed none.
    virtual void externalCallBack(const std::optional<std::string>& value = std::nullopt) = 0;
    /// Stops the timer and drops the completion and the manager; the results stay readable.
    virtual void destroy() = 0;

    [[nodiscard]] virtual const Completion& onCompleted() const = 0;
    virtual void setOnCompleted(Completion completion) = 0;
    [[nodiscard]] virtual std::shared_ptr<ICommunicationManager> communicationManager() const = 0;
    virtual void setCommunicationManager(const std::shared_ptr<ICommunicationManager>& manager) = 0;

    [[nodiscard]] virtual const std::string& requestId() const = 0;
    [[nodiscard]] virtual const std::string& requestCallbackId() const = 0;
    [[nodiscard]] virtual const std::string& responceErrorMessage() const = 0;
    [[nodiscard]] virtual int responceError() const = 0;
    /// The raw answer text; none before the answer or when the page passed none.
    [[nodiscard]] virtual const std::optional<std::string>& responceResult() const = 0;
    /// Set when the request gave the page callback back: the manager registers its own handler again.
    [[nodiscard]] virtual bool isNeedsRestoreGlobalCallback() const = 0;
    /// A one-line debug summary.
    [[nodiscard]] virtual std::string toString() const = 0;
};

}  // namespace services::platformservice::bridge
