// The records mirror over a hosting page's communication manager: load and save requests; shares the manager.
#pragma once

#include <memory>

#include "core/records/IRecordsMirror.hpp"
#include "platform/events/Subscription.hpp"

namespace services::platformservice::bridge {

class ICommunicationManager;

/// Mirrors only when the manager's configuration has orvenaWithRegistration, userIsRegistered and isData.
class CommunicationRecordsMirror final : public core::records::IRecordsMirror {
public:
    explicit CommunicationRecordsMirror(std::shared_ptr<ICommunicationManager> manager);
    ~CommunicationRecordsMirror() override;

    [[nodiscard]] bool isMirroring() const override;
    /// Listens for the "data_load" completion, then sends a LoadDataRequest.
    void load(Loaded loaded) override;
    void save(std::string_view json) override;
    void stop() override;

private:
    std::shared_ptr<ICommunicationManager> manager_;
    platform::events::Subscription completed_;
    Loaded loaded_;
};

}  // namespace services::platformservice::bridge
