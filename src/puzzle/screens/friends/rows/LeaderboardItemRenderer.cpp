/*
 * Shows one list entry as a row and is refilled when the list gives it another. The first valid
 * setData() builds the lasting children through makeParts(), and each valid one runs fill(), which
 * updates texts, colours and highlight at once but delays the picture when there is a tween
 * engine. At most one picture load is pending, tracked by scheduled_, and a new fill cancels it
 * before planning its own. reset() empties the row and keeps its parts for reuse, while destroy()
 * releases them for good.
 */
#include "puzzle/screens/friends/rows/LeaderboardItemRenderer.hpp"

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"
#include "puzzle/screens/friends/rows/RemoteImageContainer.hpp"

namespace puzzle::screens::friends::rows {

using core::common::util::StringUtility;
using core::ui::text::VelTextField;
using platform::display::DisplayObject;
using MissLine = locator::GameServices::MissLine;

namespace {

constexpr int kRankWidth = 170;
constexpr double kRankSize = 72;
constexpr double kPictureX = 175;
// A picture side of 130 leaves 10 above and 10 below in the row's height of 150.
constexpr double kPictureY = 10;
constexpr double kPictureSide = 130;
constexpr int kTextWidth = 600;
constexpr int kNameHeight = 75;
constexpr double kNameSize = 44;
constexpr int kScoreHeight = 90;
constexpr double kScoreSize = 50;
// The fields are 600 wide with their pivot in the middle, so a centre of 550 makes them run from
// 250 to 850, inside the row's 860.
constexpr double kTextCentreX = 550;
// The score field covers 50 to 140 and overlaps the name field's 0 to 75. Both align their text to
// the bottom, which keeps the two lines apart.
constexpr double kScoreY = 50;
constexpr double kDividerWidth = 870;

}  // namespace

// An empty GameServices stands in when the locator has none, so services_ is never null, though
// tweens_ may be. tweens_ is read from services_, so services_ must stay declared before it.
LeaderboardItemRenderer::LeaderboardItemRenderer(core::IApplicationContext* context,
                                                 const locator::CommonManagers& managers)
    : VelBaseRenderer(context),
      managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {}

// A pending load writes to scheduled_ before it tests its weak pointer, so it has to be killed
// before the row's memory goes.
LeaderboardItemRenderer::~LeaderboardItemRenderer() {
    cancelSchedule();
}

core::ui::tileList::VelTileList::RendererFactory LeaderboardItemRenderer::factory(
    const locator::CommonManagers& managers) {
    return
        [&managers](core::IApplicationContext* context) -> std::shared_ptr<core::ui::tileList::IVelTileListRenderer> {
            return std::make_shared<LeaderboardItemRenderer>(context, managers);
        };
}

// Runs once per row, and the order of the calls is the drawing order. The highlight is left to
// fill(), which needs it just for the player's own row and slips it in beneath these children.
void LeaderboardItemRenderer::makeParts() {
    made_ = true;
    const auto text = [this](int width, int height, const std::string& font, double size, std::string_view vAlign) {
        auto field = std::make_shared<VelTextField>(width, height, std::string(), font, size, OTHER_COLOR);
        field->setHAlign("center");
        field->setVAlign(vAlign);
        field->touchable = false;
        addChild(field);
        return field;
    };
    rank_ = text(kRankWidth, HEIGHT, constants::FontTypes::BOOK, kRankSize, "center");

    picture_ = std::make_shared<RemoteImageContainer>(managers_, kPictureSide, kPictureSide);
    picture_->x = kPictureX;
    picture_->y = kPictureY;
    picture_->touchable = false;
    addChild(picture_);

    name_ = text(kTextWidth, kNameHeight, constants::FontTypes::MEDIUM, kNameSize, "bottom");
    name_->pivotX = kTextWidth / 2.0;
    name_->x = kTextCentreX;
    score_ = text(kTextWidth, kScoreHeight, constants::FontTypes::MEDIUM, kScoreSize, "bottom");
    score_->pivotX = kTextWidth / 2.0;
    score_->x = kTextCentreX;
    score_->y = kScoreY;

    divider_ = services_->movie(LIBRARY, DIVIDER, MissLine::Scenery);
    if (divider_) {
        divider_->play("normal");
        const auto& display = divider_->display();
        display->touchable = false;
        // A display without width is left as it is, since no scale can stretch zero to 870.
        if (display->width() > 0) display->setWidth(kDividerWidth);
        display->y = HEIGHT;
        addChild(display);
    }
}

void LeaderboardItemRenderer::setData(std::any item) {
    if (destroyed_) return;
    VelBaseRenderer::setData(std::move(item));
    // The base class has stored the item in data_ by now. The pointer form of any_cast gives null
    // for another type instead of throwing, so such an item builds no parts.
    const auto* row = std::any_cast<std::shared_ptr<LeaderboardItemRendererData>>(&data_);
    if (row == nullptr || !*row) return;
    if (!made_) makeParts();
    fill(**row);
}

void LeaderboardItemRenderer::fill(const LeaderboardItemRendererData& row) {
    cancelSchedule();
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The url is copied because the call may run long after this row data has been replaced.
    // Clearing scheduled_ first marks the call as spent, so a later cancel won't try to kill it.
    // The weak pointer also means that a row not owned by a shared_ptr loads no picture.
    const auto load = [this, self, url = row.picture()] {
        scheduled_ = {};
        if (!self.lock() || destroyed_ || !picture_) return;
        picture_->load(url);
    };
    if (tweens_) {
        scheduled_ = tweens_->delayedCall(PICTURE_DELAY, load, this);
    } else {
        load();
    }

    // index_ counts from zero, so the first row shows 1.
    rank_->setText(std::to_string(index_ + 1));
    name_->setText(StringUtility::upperCase(StringUtility::shrinkString(row.fullName(), NAME_LENGTH)));
    score_->setText(StringUtility::formatScore(row.score()));

    const std::uint32_t color = row.isMine() ? MINE_COLOR : OTHER_COLOR;
    for (const auto& field : {rank_, name_, score_}) field->setColor(color);
    if (row.isMine()) {
        if (!highlight_) {
            highlight_ = services_->image(HIGHLIGHT, MissLine::Scenery);
            if (highlight_) {
                highlight_->setWidth(WIDTH);
                highlight_->setHeight(HEIGHT);
                highlight_->touchable = false;
            }
        }
        // Index 0 puts the image behind the texts and picture, which were added earlier.
        if (highlight_) addChildAt(highlight_, 0);
    } else if (highlight_) {
        highlight_->removeFromParent();
        highlight_.reset();
    }
}

void LeaderboardItemRenderer::cancelSchedule() {
    if (scheduled_ && tweens_) tweens_->kill(scheduled_);
    scheduled_ = {};
}

void LeaderboardItemRenderer::reset() {
    cancelSchedule();
    // Cancelling the schedule stops a load that has not begun; this one stops a load already under
    // way.
    if (picture_) picture_->stopLoad();
    for (const auto& field : {rank_, name_, score_})
        if (field) field->setText({});
    if (highlight_) {
        highlight_->removeFromParent();
        highlight_.reset();
    }
    VelBaseRenderer::reset();
}

void LeaderboardItemRenderer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    cancelSchedule();
    if (picture_) {
        picture_->destroy();
        picture_.reset();
    }
    // Iterates over addresses so that the members themselves are cleared. Copies of the pointers,
    // as used in reset(), would leave the fields held.
    for (auto* field : {&rank_, &name_, &score_}) {
        if (*field) (*field)->removeFromParent(true);
        field->reset();
    }
    if (divider_) {
        // The display is detached while the movie can still hand it out, before dispose().
        divider_->display()->removeFromParent();
        divider_->dispose();
        divider_.reset();
    }
    if (highlight_) {
        highlight_->removeFromParent();
        highlight_.reset();
    }
    VelBaseRenderer::destroy();
}

void LeaderboardItemRenderer::dispose() {
    // Returns at once if destroy() has already run, so dispose() can follow it or be called alone.
    destroy();
    VelBaseRenderer::dispose();
}

}  // namespace puzzle::screens::friends::rows
