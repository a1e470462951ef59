/*
 * Hangs one drifting toxin view on a tile's picture, then passes ticks and teardown on to it.
 */
#include "puzzle/engine/pictures/ToxinPicture.hpp"

#include "puzzle/engine/pictures/TileView.hpp"

namespace puzzle::engine::pictures {

ToxinPicture::ToxinPicture(TileView* tileView, int gridWidth, int gridHeight, double unit,
                           std::shared_ptr<locator::GameServices> services)
    : view_(std::make_shared<ToxinView>(std::move(services))) {
    view_->initialize(gridWidth, gridHeight, unit);
    if (tileView == nullptr || tileView->isDestroyed()) return;
    const auto& border = tileView->calloutBorder();
    // Inserting at the border's own index pushes the border up by one, so it stays in front.
    const int borderIndex = border ? tileView->getChildIndex(border.get()) : -1;
    if (borderIndex >= 0) {
        tileView->addChildAt(view_, static_cast<std::size_t>(borderIndex));
    } else {
        tileView->addChild(view_);
    }
}

ToxinPicture::~ToxinPicture() {
    destroy();
}

void ToxinPicture::update() {
    if (view_) view_->update();
}

void ToxinPicture::destroy() {
    if (!view_) return;
    // The member is emptied first, so the destructor's call after an explicit destroy finds
    // nothing left to free.
    const auto view = std::move(view_);
    view_.reset();
    view->destroy();
}

}  // namespace puzzle::engine::pictures
