/*
 * Keeps the settings in an ordered map whose std::less<> comparator accepts a string_view, so a
 * lookup builds no temporary string.
 */
#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::platformservice::calls {

void ServiceParams::setData(std::string_view key, std::string value) {
    const auto it = data_.find(key);
    if (it != data_.end())
        it->second = std::move(value);
    else
        data_.emplace(std::string(key), std::move(value));
}

void ServiceParams::removeData(std::string_view key) {
    const auto it = data_.find(key);
    if (it != data_.end()) data_.erase(it);
}

std::optional<std::string> ServiceParams::getData(std::string_view key) const {
    const auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return it->second;
}

// The entries are copied, so a later setData on either bag does not reach the other; the runtime
// pointer is shared.
std::shared_ptr<ServiceParams> ServiceParams::clone() const {
    auto copy = std::make_shared<ServiceParams>(runtime_);
    copy->data_ = data_;
    return copy;
}

}  // namespace services::platformservice::calls
