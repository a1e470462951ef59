/*
 * Builds one selectable tab from layers, back to front: an optional highlight, an unseen quad that
 * takes the touches, the movie and an upper-cased label. The constructor settles one width and
 * height, and the quad, the movie's centre and the label all follow from them. A touch that ends
 * on the quad hands the key to the callback and changes nothing on the tab itself, so the owner
 * has to call highlight() to show the choice. After destroy() the remaining calls find the flag
 * set or the parts null and leave the display alone.
 */
#include "puzzle/screens/friends/LeaderboardTimeFrameTab.hpp"

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::friends {

using MissLine = locator::GameServices::MissLine;

namespace {

// Used when the atlas lacks the highlight, so the tab still has a size to touch and to label.
constexpr double kFallbackWidth = 470;
constexpr double kFallbackHeight = 96;

}  // namespace

LeaderboardTimeFrameTab::LeaderboardTimeFrameTab(const locator::CommonManagers& managers, std::string key, int index,
                                                 SelectCallBack selectCallBack)
    : key_(std::move(key)), index_(index), selectCallBack_(std::move(selectCallBack)) {
    const auto& services = managers.gameServices();
    if (services) {
        highlight_ = services->image(HIGHLIGHT, MissLine::Scenery);
        movie_ = services->movie(LIBRARY, MOVIE, MissLine::Scenery);
    }
    const double width = highlight_ ? highlight_->width() : kFallbackWidth;
    const double height = highlight_ ? highlight_->height() : kFallbackHeight;
    if (highlight_) {
        // The week tab's highlight faces the all-time tab.
        if (index_ == 1) {
            // Mirroring about the left edge makes the image cover -width to 0, so x = width brings
            // it back to 0 to width. A 470-wide image would go from -470..0 to 0..470.
            highlight_->scaleX = -1;
            highlight_->x = width;
        }
        highlight_->visible = false;
        highlight_->touchable = false;
        addChild(highlight_);
    }
    touchArea_ = std::make_shared<platform::display::Quad>(width, height);
    // Hidden by alpha and not by the visible flag, because the quad has to stay the target that
    // onTouch() asks about. The movie and label added above it are made untouchable so that they
    // don't take its touches.
    touchArea_->alpha = 0;
    addChild(touchArea_);
    if (movie_) {
        movie_->play("normal");
        const auto& display = movie_->display();
        display->touchable = false;
        // The movie is drawn from the tab's centre; the all-time tab shows it mirrored.
        display->x = width / 2;
        display->y = height / 2;
        if (index_ == 0) display->scaleX = -1;
        addChild(display);
    }
    const std::string text = services ? services->text(index_ == 0 ? "facebook_all_time" : "facebook_weekly") : "";
    // The field takes whole pixels, so a fractional image width is cut, for example 470.5 to 470.
    label_ = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height),
                                                            core::common::util::StringUtility::upperCase(text),
                                                            constants::FontTypes::MEDIUM, LABEL_FONT_SIZE, textColor_);
    label_->setHAlign("center");
    label_->setVAlign("center");
    label_->touchable = false;
    addChild(label_);
    // The lambda holds a bare this, so the subscription must not outlive the tab. touchListener_
    // is declared last and is therefore the first member destroyed, ahead of the quad and the
    // callback.
    touchListener_ = touchArea_->subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

// Dropped without destroy(): the listener goes with the members.
LeaderboardTimeFrameTab::~LeaderboardTimeFrameTab() = default;

void LeaderboardTimeFrameTab::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_ || event.getTouch(touchArea_.get(), platform::display::TouchPhase::Ended) == nullptr) return;
    // The callback may drop the last outside reference to this tab. Holding one here keeps key_,
    // which is passed by reference, valid until the call returns.
    const auto keep = weak_from_this().lock();
    if (selectCallBack_) selectCallBack_(key_);
}

void LeaderboardTimeFrameTab::highlight(bool value) {
    if (destroyed_) return;
    highlighted_ = value;
    if (highlight_) highlight_->visible = value;
    // Where the tabs overlap, the one not chosen is drawn over the chosen one.
    if (!value) {
        // The highest index is drawn last: among three children this tab moves to index 2. If
        // several tabs are switched off in turn, the last one ends on top.
        if (auto* parentTree = parent()) parentTree->setChildIndex(this, parentTree->numChildren() - 1);
    }
}

// The value is kept even when there is no highlight image, so color() still reports it.
void LeaderboardTimeFrameTab::setColor(std::uint32_t value) {
    color_ = value;
    if (highlight_) highlight_->setTint(value);
}

void LeaderboardTimeFrameTab::setTextColor(std::uint32_t value) {
    textColor_ = value;
    if (label_) label_->setColor(value);
}

void LeaderboardTimeFrameTab::appear() {
    if (!destroyed_ && movie_) movie_->play("intro");
}

void LeaderboardTimeFrameTab::disappear() {
    if (!destroyed_ && movie_) movie_->play("close");
}

// The flag is set first so that a repeated or nested call returns at once. The listener goes
// before the quad it is attached to, and the movie is disposed before its display is removed with
// the other children.
void LeaderboardTimeFrameTab::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    touchListener_.reset();
    selectCallBack_ = nullptr;
    if (movie_) movie_->dispose();
    movie_.reset();
    removeChildren(true);
    highlight_.reset();
    touchArea_.reset();
    label_.reset();
    // Comes last because the parent may hold the final reference to the tab; no member is touched
    // after it.
    removeFromParent();
}

}  // namespace puzzle::screens::friends
