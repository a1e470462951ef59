/*
 * Builds a tab centred on its own origin, with a tinted highlight, the movie above it and an
 * unseen touch quad on top. The key serves twice: it names the movie to fetch and is what the
 * callback receives. Switching the highlight on hides the movie, starts its animation and waits
 * for one completion event to show it again. That pending wait is the state to watch, since each
 * later switch and destroy() must cancel it first.
 */
#include "puzzle/screens/friends/LeaderboardTypeTab.hpp"

#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::friends {

using MissLine = locator::GameServices::MissLine;

namespace {

constexpr std::string_view kNormal = "normal";
constexpr std::string_view kHighlight = "highlight";

// Indices 1 and 2 share one image and every other index gets the other one. Tabs 0 and 3 therefore
// start from the same picture, which the constructor flips for 3.
std::string_view highlightName(int index) {
    return index == 1 || index == 2 ? "popup_lb_modeButton_highlight2" : "popup_lb_modeButton_highlight1";
}

}  // namespace

LeaderboardTypeTab::LeaderboardTypeTab(const locator::CommonManagers& managers, std::string key, int index,
                                       std::uint32_t color, SelectCallBack selectCallBack)
    : key_(std::move(key)), index_(index), color_(color), selectCallBack_(std::move(selectCallBack)) {
    if (const auto& services = managers.gameServices()) {
        highlight_ = services->image(highlightName(index), MissLine::Scenery);
        movie_ = services->movie(LIBRARY, key_, MissLine::Scenery);
    }
    if (highlight_) {
        // With the pivot in the middle, the flip below turns the image in place and needs no shift
        // of x.
        highlight_->alignPivot();
        // The last tab shows the first one's highlight facing the other way.
        if (index_ == 3) highlight_->scaleX = -1;
        highlight_->setTint(color_);
        highlight_->visible = false;
        highlight_->touchable = false;
        addChild(highlight_);
    }
    if (movie_) {
        movie_->play(kNormal);
        movie_->display()->touchable = false;
        addChild(movie_->display());
    }
    touchArea_ = std::make_shared<platform::display::Quad>(TOUCH_WIDTH, TOUCH_HEIGHT);
    // Centres the quad on the origin: 228 by 150 covers -114 to 114 across and -75 to 75 down.
    touchArea_->x = -TOUCH_WIDTH / 2;
    touchArea_->y = -TOUCH_HEIGHT / 2;
    touchArea_->alpha = 0;
    addChild(touchArea_);
    touchListener_ = touchArea_->subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

// Dropped without destroy(): the listeners go with the members.
LeaderboardTypeTab::~LeaderboardTypeTab() = default;

void LeaderboardTypeTab::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_ || event.getTouch(touchArea_.get(), platform::display::TouchPhase::Ended) == nullptr) return;
    // The callback may destroy the tab: keep it alive until the dispatch returns.
    const auto keep = weak_from_this().lock();
    if (selectCallBack_) selectCallBack_(key_);
}

// Does nothing when the movie is absent or disposed, so callers can ask for an animation without
// checking.
void LeaderboardTypeTab::play(std::string_view animation) {
    if (movie_ && !movie_->isDisposed()) movie_->play(animation);
}

void LeaderboardTypeTab::highlight(bool value) {
    if (destroyed_) return;
    highlighted_ = value;
    if (highlight_) highlight_->visible = value;
    // Drops the wait left by an earlier call, so that an old completion can't act on the new
    // state.
    completeListener_.reset();
    if (!value) {
        // An earlier switch-on may have hidden the movie, and the listener that would have shown
        // it again has just been dropped.
        if (movie_) movie_->display()->visible = true;
        play(kNormal);
        return;
    }
    if (!movie_) return;
    const auto& display = movie_->display();
    display->visible = false;
    // Subscribed before play() so that a completion raised while the animation starts is not
    // missed.
    completeListener_ = display->subscribe(
        platform::skeleton::Armature::COMPLETE,
        [this](platform::display::Event&) {
            if (destroyed_ || !movie_) return;
            movie_->display()->visible = true;
            // Last in the handler, because releasing the subscription may also release this lambda
            // and its captured this.
            completeListener_.reset();
        },
        this);
    play(kHighlight);
}

void LeaderboardTypeTab::appear() {
    if (!destroyed_) play("intro");
}

void LeaderboardTypeTab::disappear() {
    if (!destroyed_) play("close");
}

// Both listeners are released before the movie is disposed, so no event raised on the way down
// reaches a half-dismantled tab. Leaving the parent comes last, as that may free the tab.
void LeaderboardTypeTab::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    touchListener_.reset();
    completeListener_.reset();
    selectCallBack_ = nullptr;
    if (movie_) movie_->dispose();
    movie_.reset();
    removeChildren(true);
    highlight_.reset();
    touchArea_.reset();
    removeFromParent();
}

}  // namespace puzzle::screens::friends
