// The mobile web-analytics provider's tracking id; a plain value.
#pragma once

#include <string>

namespace services::analytics {

class GAMInfo {
public:
    explicit GAMInfo(std::string trackingId) : trackingId_(std::move(trackingId)) {}
    [[nodiscard]] const std::string& trackingId() const { return trackingId_; }

private:
    std::string trackingId_;
};

}  // namespace services::analytics
