#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"

#include "platform/trace/Trace.hpp"

namespace services::ads {

AdsProviderHeyzapMobileImpl::AdsProviderHeyzapMobileImpl(std::string publisherKey, bool disableAutoFetch)
    : startFlags_(disableAutoFetch ? 1 : 0), supported_(!publisherKey.empty()) {
    if (!supported_) noteUnsupported();
}

AdsProviderHeyzapMobileImpl::~AdsProviderHeyzapMobileImpl() {
    destroy();
}

void AdsProviderHeyzapMobileImpl::noteUnsupported() {
    if (unsupportedNoted_) return;
    unsupportedNoted_ = true;
    platform::trace::Trace::write("--- Heyzap provider: no publisher key, ads unsupported");
}

void AdsProviderHeyzapMobileImpl::fetch(int /*adType*/, const std::optional<std::string>& /*tag*/) {
    if (!supported_) noteUnsupported();
}

bool AdsProviderHeyzapMobileImpl::isAvailable(int /*adType*/, const std::optional<std::string>& /*tag*/) {
    if (!supported_) noteUnsupported();
    return false;
}

void AdsProviderHeyzapMobileImpl::setUserIdentifier(const std::string& /*id*/) {}

void AdsProviderHeyzapMobileImpl::show(int /*adType*/, const std::optional<std::string>& /*tag*/) {
    if (!supported_) noteUnsupported();
}

void AdsProviderHeyzapMobileImpl::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
}

}  // namespace services::ads
