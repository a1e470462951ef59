#include "puzzle/screens/friends/rows/RemoteImageContainer.hpp"

#include "core/assets/fileManager/IResource.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::friends::rows {

RemoteImageContainer::RemoteImageContainer(const locator::CommonManagers& managers, double width, double height)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      textures_(services_->managers().textures),
      tweens_(services_->tweens()),
      width_(width > 0 ? width : DEFAULT_SIDE),
      height_(height > 0 ? height : DEFAULT_SIDE) {}

RemoteImageContainer::~RemoteImageContainer() = default;

void RemoteImageContainer::load(const std::string& url) { url_ = url; }
void RemoteImageContainer::stopLoad() {}
void RemoteImageContainer::startLoad() {}
void RemoteImageContainer::destroy() { destroyed_ = true; }
void RemoteImageContainer::dispose() {
    destroy();
    Sprite::dispose();
}
void RemoteImageContainer::setBoxWidth(double value) { width_ = value > 0 ? value : DEFAULT_SIDE; }
void RemoteImageContainer::setBoxHeight(double value) { height_ = value > 0 ? value : DEFAULT_SIDE; }
bool RemoteImageContainer::spinning() const { return false; }
void RemoteImageContainer::spin() {}
void RemoteImageContainer::stopSpin() {}
void RemoteImageContainer::onComplete() {}
void RemoteImageContainer::onError() {}
void RemoteImageContainer::dropResource() {}
void RemoteImageContainer::makePicture() {}
void RemoteImageContainer::fit() {}

}  // namespace puzzle::screens::friends::rows
