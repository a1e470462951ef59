/*
 * Shows a banner whose number runs from an old rank to a new one. The tween engine does not touch
 * the label: it drives a fraction in a shared Ticker from 1 down to 0, and each update turns that
 * fraction into a rank and writes it out. initialize() must come before appear(), since it
 * supplies the ranks, the movies and the label that the count writes to.
 */
#include "puzzle/screens/gameover/GameOverLeaderboardRankUp.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/gameover/Labels.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::screens::gameover {

namespace {

constexpr std::uint32_t kColor = 0xFFFB8B;
constexpr double kFontSize = 36;

}  // namespace

GameOverLeaderboardRankUp::GameOverLeaderboardRankUp(const locator::CommonManagers& managers)
    : managers_(managers), tweens_(managers.gameServices() ? managers.gameServices()->tweens() : nullptr) {
    visible = false;
    touchable = false;
}

GameOverLeaderboardRankUp::~GameOverLeaderboardRankUp() = default;

void GameOverLeaderboardRankUp::initialize(std::int32_t oldRank, std::int32_t newRank) {
    oldRank_ = oldRank;
    newRank_ = newRank;
    movies_ = std::make_shared<widgets::MirroredDragonBones>(managers_, "dbPopups", "popup_endgame_rankup");
    addChild(movies_);
    const auto first = movies_->display();
    // Without a display both sizes fall to 0, and the labels get empty boxes instead of a null
    // access.
    const double bw = first ? first->width() : 0;
    const double bh = first ? first->height() : 0;
    const std::string title = localText(managers_, "gameOver_rankUp", false);
    title_ = makeLabel(0.7 * bw, 0.8 * bh, title, constants::FontTypes::BOOK, kFontSize, kColor);
    title_->pivotX = 0;
    title_->x = -0.95 * bw;
    title_->y = 7;
    addChild(title_);
    // The title only serves as initial text here; showRank() replaces it when appear() runs.
    rank_ = makeLabel(1.1 * bw, 0.8 * bh, title, constants::FontTypes::BOOK, kFontSize, kColor);
    rank_->setHAlign("right");
    // Pivoting on the full box width pins the right edge to x. With bw 200 that edge sits at 190,
    // while the title starts at -190.
    rank_->pivotX = rank_->boxWidth();
    rank_->x = 0.95 * bw;
    rank_->y = 7;
    addChild(rank_);
}

void GameOverLeaderboardRankUp::showRank() {
    const double p = ticker_->rankTickerPercentage;
    // The fraction is the share of the old rank still left. From 50 to 10, 0.5 gives 10 + 40 * 0.5
    // = 30 and 0 gives 10; the cast drops decimals. A fraction of 1 or more yields the new rank,
    // so the call made directly by appear() already writes the final value, which stays if there
    // is no tween engine.
    const auto rank = p >= 1 ? newRank_ : static_cast<std::int32_t>(newRank_ + (oldRank_ - newRank_) * p);
    if (rank_)
        rank_->setText(utils::GameUtility::addCommas(rank, localText(managers_, "utility_bigNumber_delimiter", true)));
}

void GameOverLeaderboardRankUp::appear() {
    if (destroyed_) return;
    visible = true;
    if (movies_) movies_->playAnimation("intro");
    ticker_->rankTickerPercentage = 1;
    showRank();
    if (!tweens_) return;
    std::weak_ptr<platform::display::DisplayObject> self = weak_from_this();
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    // The weak pointer is locked before any member is read, so an update arriving after the banner
    // is gone does nothing.
    vars.onUpdate = [this, self] {
        if (const auto alive = self.lock(); alive && !destroyed_) showRank();
    };
    tweens_->to(ticker_, 1, {platform::tween::prop<&Ticker::rankTickerPercentage>(0)}, std::move(vars));
}

void GameOverLeaderboardRankUp::disappear() {
    if (!destroyed_ && movies_) movies_->playAnimation("close");
}

void GameOverLeaderboardRankUp::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The count is registered on the ticker, not on this sprite, so it has to be killed through
    // the ticker.
    if (tweens_) tweens_->killTweensOf(ticker_.get());
    if (movies_) {
        movies_->destroy();
        movies_->removeFromParent(true);
        movies_.reset();
    }
    removeFromParent(false);
}

}  // namespace puzzle::screens::gameover
