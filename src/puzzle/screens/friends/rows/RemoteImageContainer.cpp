/*
 * Downloads a picture by URL and shows it scaled into a box, with a spinner for the waiting time.
 * load() can refuse the URL, show a texture the manager already holds, or start a download whose
 * events lead to makePicture() or to an empty box. url_ ties the steps together: load() writes it,
 * makePicture() looks the texture up by it, and startLoad() loads it again after stopLoad(). Once
 * destroyed_ is set, loads and download events return at once.
 */
#include "puzzle/screens/friends/rows/RemoteImageContainer.hpp"

#include <algorithm>
#include <numbers>

#include "core/assets/fileManager/IResource.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::friends::rows {

using core::assets::fileManager::IResource;
using platform::display::DisplayObject;

namespace {

/// Only https addresses are asked for; everything else is a failed download without a request.
bool isHttps(const std::string& url) {
    return url.starts_with("https://") && url.size() > 8;
}

}  // namespace

RemoteImageContainer::RemoteImageContainer(const locator::CommonManagers& managers, double width, double height)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      textures_(services_->managers().textures),
      tweens_(services_->tweens()),
      width_(width > 0 ? width : DEFAULT_SIDE),
      height_(height > 0 ? height : DEFAULT_SIDE) {
    spinner_ = services_->image(SPINNER, locator::GameServices::MissLine::Scenery);
    if (spinner_) {
        // With the pivot in the image's middle and that point at the box's centre, 25, 25 in a 50
        // by 50 box, the spinner turns in place.
        spinner_->pivotX = spinner_->width() / 2;
        spinner_->pivotY = spinner_->height() / 2;
        spinner_->x = width_ * 0.5;
        spinner_->y = height_ * 0.5;
        spinner_->touchable = false;
        addChild(spinner_);
    }
    spin();
}

RemoteImageContainer::~RemoteImageContainer() {
    // The listeners capture a bare this, so they must be released before the box is gone.
    dropResource();
}

bool RemoteImageContainer::spinning() const {
    return spinner_ && spinner_->visible && tweens_ && tweens_->isActive(spin_);
}

void RemoteImageContainer::spin() {
    if (!spinner_) return;
    spinner_->visible = true;
    if (!tweens_) return;
    // The new tween overwrites nothing by itself, so the earlier one is ended here; otherwise
    // repeated calls would leave several tweens turning one image.
    tweens_->kill(spin_);
    platform::tween::TweenVars vars;
    vars.repeatCount = 0;
    vars.overwrite = platform::tween::Overwrite::None;
    spin_ = tweens_->to(std::static_pointer_cast<DisplayObject>(spinner_), SPIN_SECONDS,
                        {platform::tween::prop<&DisplayObject::rotation>(std::numbers::pi)}, std::move(vars));
}

void RemoteImageContainer::stopSpin() {
    if (tweens_) tweens_->kill(spin_);
    spin_ = {};
    if (spinner_) spinner_->visible = false;
}

void RemoteImageContainer::dropResource() {
    completeListener_.reset();
    errorListener_.reset();
    resource_.reset();
}

void RemoteImageContainer::load(const std::string& url) {
    if (destroyed_) return;
    url_ = url;
    // Letting go of the earlier download first keeps its late answer from replacing the picture of
    // the new URL.
    dropResource();
    if (!isHttps(url)) {
        platform::trace::Trace::write("Remote picture refused: only https addresses: " + url);
        onError();
        return;
    }
    if (textures_ && textures_->isTexture(url)) {
        makePicture();
        return;
    }
    spin();
    if (!textures_) return;
    auto resource = textures_->createTextureFromUrl(url, false);
    if (!resource) {
        onError();
        return;
    }
    // Resource and listeners are in place before load() runs, so an answer given during that call
    // is still heard. The local pointer keeps the resource alive even if that answer resets
    // resource_.
    resource_ = resource;
    completeListener_ = resource->subscribe(IResource::COMPLETE, [this](platform::events::Event&) { onComplete(); });
    errorListener_ = resource->subscribe(IResource::ERROR, [this](platform::events::Event&) { onError(); });
    resource->load();
}

void RemoteImageContainer::onComplete() {
    if (destroyed_) return;
    dropResource();
    makePicture();
}

void RemoteImageContainer::onError() {
    if (destroyed_) return;
    dropResource();
    stopSpin();
    if (picture_) {
        picture_->removeFromParent();
        picture_.reset();
    }
}

void RemoteImageContainer::makePicture() {
    stopSpin();
    auto texture = textures_ ? textures_->getTexture(url_) : nullptr;
    // The old picture goes even when no new texture is found, so the box never shows a picture of
    // another URL after this.
    if (picture_) {
        picture_->removeFromParent();
        picture_.reset();
    }
    if (!texture) return;
    picture_ = std::make_shared<platform::display::Image>(std::move(texture));
    picture_->touchable = false;
    // Beneath the spinner, so a later download's spinner shows over nothing but itself.
    addChildAt(picture_, 0);
    fit();
}

void RemoteImageContainer::fit() {
    if (!picture_) return;
    // The size is measured at scale 1, so an earlier fit does not distort the result. The smaller
    // ratio keeps the proportions: a 100 by 200 picture in a 50 by 50 box gets min(0.5, 0.25) =
    // 0.25 and shows as 25 by 50 at the top left.
    picture_->setScale(1);
    const double w = picture_->width();
    const double h = picture_->height();
    if (w <= 0 || h <= 0) return;
    const double scale = std::min(width_ / w, height_ / h);
    picture_->setScale(scale);
    picture_->x = 0;
    picture_->y = 0;
}

void RemoteImageContainer::stopLoad() {
    dropResource();
    stopSpin();
    if (picture_) {
        picture_->removeFromParent();
        picture_.reset();
    }
}

void RemoteImageContainer::startLoad() {
    if (destroyed_) return;
    spin();
    // With no URL remembered the spinner simply keeps turning until load() is called.
    if (!url_.empty()) load(url_);
}

void RemoteImageContainer::setBoxWidth(double value) {
    width_ = value > 0 ? value : DEFAULT_SIDE;
    fit();
}

void RemoteImageContainer::setBoxHeight(double value) {
    height_ = value > 0 ? value : DEFAULT_SIDE;
    fit();
}

void RemoteImageContainer::destroy() {
    if (destroyed_) return;
    stopLoad();
    destroyed_ = true;
    if (spinner_) {
        spinner_->removeFromParent();
        spinner_.reset();
    }
    removeFromParent();
}

void RemoteImageContainer::dispose() {
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::friends::rows
