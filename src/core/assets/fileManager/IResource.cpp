/*
 * The member forwards to the free function, so resources and other dispatchers send the same kind
 * of error event.
 */
#include "core/assets/fileManager/IResource.hpp"

#include "platform/net/UrlLoader.hpp"

namespace core::assets::fileManager {

void IResource::dispatchError() {
    dispatchErrorEvent(*this);
}

void dispatchErrorEvent(platform::events::EventDispatcher& target) {
    platform::net::ErrorEvent error(std::string(IResource::ERROR), "");
    target.dispatchEvent(error);
}

}  // namespace core::assets::fileManager
