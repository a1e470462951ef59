#include "services/social/FacebookManager.hpp"

namespace services::social {

FacebookManager::FacebookManager(std::string appId, std::string authenticateLocation, std::string authenticateResource,
                                 std::string apiVersion)
    : appId_(std::move(appId)),
      authenticateLocation_(std::move(authenticateLocation)),
      authenticateResource_(std::move(authenticateResource)),
      apiVersion_(std::move(apiVersion)) {}

}  // namespace services::social
