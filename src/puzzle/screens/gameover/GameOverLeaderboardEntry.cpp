/*
 * Lays out a name, a rank and a score label as one row and moves the whole row by tweening its own
 * y and alpha. initialize() has to run first, because setPlayerData() does nothing until the
 * labels exist. The slides work from whatever y the row has at the time, so its owner must place
 * it before calling appear(). Without a tween engine the row goes straight to its end state.
 */
#include "puzzle/screens/gameover/GameOverLeaderboardEntry.hpp"

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/gameover/Labels.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::screens::gameover {

using core::ui::text::VelTextField;
using platform::display::DisplayObject;

GameOverLeaderboardEntry::GameOverLeaderboardEntry(const locator::CommonManagers& managers)
    : managers_(managers), tweens_(managers.gameServices() ? managers.gameServices()->tweens() : nullptr) {
    touchable = false;
}

GameOverLeaderboardEntry::~GameOverLeaderboardEntry() = default;

void GameOverLeaderboardEntry::initialize(double textWidth, std::uint32_t textColor) {
    const auto label = [&](std::string_view align, double pivotX, double y) {
        auto field = std::make_shared<VelTextField>(static_cast<int>(textWidth), static_cast<int>(LABEL_HEIGHT), "",
                                                    constants::FontTypes::BOOK_SMALL, 16, textColor);
        field->setHAlign(align);
        field->setAutoScale(true);
        field->touchable = false;
        field->pivotX = pivotX;
        field->pivotY = 0;
        field->y = y;
        addChild(field);
        return field;
    };
    // A pivot of textWidth puts the box left of x 0, and a pivot of 0 puts it to the right. With a
    // textWidth of 100, name and rank span -100 to 0 at y 0 and 18, while the score spans 0 to 100
    // at y 9.
    name_ = label("left", textWidth, 0);
    rank_ = label("left", textWidth, LABEL_HEIGHT);
    scoreText_ = label("right", 0, LABEL_HEIGHT / 2);
}

void GameOverLeaderboardEntry::setPlayerData(const std::string& name, std::int32_t rank, double score) {
    // The three labels are created together, so this one check covers them all.
    if (!name_) return;
    const std::string delimiter = localText(managers_, "utility_bigNumber_delimiter", true);
    name_->setText(core::common::util::StringUtility::upperCase(name));
    if (rank > 0) {
        rank_->setText("#" + utils::GameUtility::addCommas(rank, delimiter));
        // Needed when the entry is reused: an earlier call without a rank may have left the name
        // on the score's line.
        name_->y = 0;
    } else {
        rank_->setText("");
        name_->y = scoreText_->y;
    }
    scoreText_->setText(utils::GameUtility::addCommas(score, delimiter));
    score_ = score;
}

void GameOverLeaderboardEntry::appear() {
    if (destroyed_) return;
    const double home = y;
    // Only y is preset here. The fade is visible only if alpha was lowered beforehand, as
    // disappear() does.
    y = home - SLIDE;
    if (!tweens_) {
        y = home;
        alpha = 1;
        return;
    }
    platform::tween::TweenVars vars;
    vars.delay = 0.1;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(std::static_pointer_cast<DisplayObject>(shared_from_this()), 0.3,
                {platform::tween::prop<&DisplayObject::y>(home), platform::tween::prop<&DisplayObject::alpha>(1)},
                std::move(vars));
}

void GameOverLeaderboardEntry::disappear() {
    if (destroyed_) return;
    if (!tweens_) {
        y += SLIDE;
        alpha = 0;
        return;
    }
    platform::tween::TweenVars vars;
    vars.delay = 0.1;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(std::static_pointer_cast<DisplayObject>(shared_from_this()), 0.3,
                {platform::tween::prop<&DisplayObject::y>(y + SLIDE), platform::tween::prop<&DisplayObject::alpha>(0)},
                std::move(vars));
}

void GameOverLeaderboardEntry::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Ends running slides before the labels go; the row itself is the tween target.
    if (tweens_) tweens_->killTweensOf(static_cast<const DisplayObject*>(this));
    for (auto* label : {&name_, &rank_, &scoreText_}) {
        if (*label) (*label)->removeFromParent(true);
        label->reset();
    }
    removeFromParent(false);
}

}  // namespace puzzle::screens::gameover
