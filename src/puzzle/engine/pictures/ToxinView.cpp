/*
 * Moves a small two-image creature round a slanted oval inside a tile. Set-up fixes the centre,
 * the reach and a random pace and phase; each update then advances one counter, from which the
 * position is computed afresh. The group must exist before a position is taken, and once it is
 * released updates do nothing.
 */
#include "puzzle/engine/pictures/ToxinView.hpp"

#include <cmath>
#include <numbers>

#include "core/common/util/SharedRandomSource.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

namespace {

using platform::display::Image;

std::shared_ptr<Image> toxinImage(locator::GameServices& services, std::string_view name, double diameter) {
    auto texture = services.texture(name, locator::GameServices::MissLine::Pictures);
    if (!texture) return nullptr;
    auto image = std::make_shared<Image>(std::move(texture));
    // The pivot is read before the image is resized; the half-diameter offset then puts it on the
    // group's pivot, so both turn about one point.
    image->pivotX = image->width() / 2;
    image->pivotY = image->height() / 2;
    image->setWidth(diameter);
    image->setHeight(diameter);
    image->x = diameter / 2;
    image->y = diameter / 2;
    return image;
}

}  // namespace

ToxinView::ToxinView(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

void ToxinView::initialize(int gridWidth, int gridHeight, double unit) {
    using core::common::util::SharedRandomSource;
    diameter_ = (unit - 1) * 0.28;
    centreX_ = gridWidth * unit / 2;
    centreY_ = gridHeight * unit / 2;
    // With unit 66 the diameter is 18.2 and the reach about 13.5, so on a 1 by 1 tile x swings
    // between about 19.5 and 46.5.
    const double reach = (unit - 16 - diameter_ / 2) * 0.33;
    rangeWidth_ = gridWidth * reach;
    rangeHeight_ = gridHeight * reach;
    speed_ = (0.8 + SharedRandomSource::next() * 0.4) * 0.007;
    counter_ = SharedRandomSource::next() * 10;

    touchable = false;
    group_ = std::make_shared<platform::display::Sprite>();
    // The group turns about the creature's middle.
    group_->pivotX = diameter_ / 2;
    group_->pivotY = diameter_ / 2;
    body_ = toxinImage(*services_, "toxinBody", diameter_);
    face_ = toxinImage(*services_, "toxinFace", diameter_);
    if (body_) {
        body_->rotation = SharedRandomSource::next() * 2 * std::numbers::pi;
        group_->addChild(body_);
    }
    if (face_) group_->addChild(face_);
    addChild(group_);
    place();
}

void ToxinView::update() {
    if (!group_) return;
    counter_ += speed_;
    group_->rotation += 2 * speed_;
    place();
}

void ToxinView::place() {
    group_->x = centreX_ + std::sin(counter_) * rangeWidth_;
    group_->y = centreY_ + std::cos(counter_ + 1) * rangeHeight_;
    // Cancels the group's turn, so the face stays upright while the body spins.
    if (face_) face_->rotation = -group_->rotation;
}

void ToxinView::destroy() {
    body_.reset();
    face_.reset();
    group_.reset();
    // The parent may hold the last other reference, so this one keeps the object alive until
    // removal has finished.
    const auto keep = shared_from_this();
    removeChildren(true);
    removeFromParent();
}

}  // namespace puzzle::engine::pictures
