/*
 * Slides a banner in from the top, offers packs of extra moves and a way to resign, and turns the
 * answer into bus events. The order is buildElements(), which creates the parts invisible, then
 * appear(), which slides the container and reveals them in turn. A first answer locks out later
 * ones. A chosen pack is announced and granted on the bus, and the banner closes because it hears
 * that grant itself; resigning closes it first and sends the decline after a delay. Delayed steps
 * check that the banner still exists before they touch it.
 */
#include "puzzle/screens/outofmoves/OutOfMovesPopup.hpp"

#include <cmath>
#include <exception>

#include "core/common/Logger.hpp"
#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/GameProperties.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/hud/TargetScoreText.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/outofmoves/ExtraMovesButton.hpp"
#include "puzzle/screens/outofmoves/ResignButton.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::screens::outofmoves {

using core::common::BigInt;
using events::GameEvent;
using platform::display::DisplayObject;
using utils::GameUtility;

namespace {

constexpr double kHeaderLabelHeight = 40;
constexpr double kHeaderFontSize = 32;
constexpr double kLineHeight = 65;
constexpr double kLineFontSize = 18;
constexpr double kRevealSeconds = 0.2;
constexpr double kHideSeconds = 0.1;

}  // namespace

// Keeps a reference to the managers, which must outlive the banner. Missing services are replaced
// by an empty set, so services_ can be used without null checks.
OutOfMovesPopup::OutOfMovesPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()) {}

OutOfMovesPopup::~OutOfMovesPopup() {
    // The callbacks hold a bare this, and the bus can outlive the banner, so the subscriptions
    // must not survive it.
    listeners_.clear();
}

std::string OutOfMovesPopup::text(std::string_view key, bool substitutions) const {
    const auto& texts = managers_.localizationManager();
    return texts ? hud::TargetScoreText::textOf(*texts, key, substitutions) : std::string();
}

// Chooses what the second line says from the kind of level. An empty result leaves the line blank,
// as happens without level data, for a level of neither kind, or when the record has already been
// beaten and nothing is left to aim at.
std::string OutOfMovesPopup::targetText() const {
    const auto& dm = managers_.dataManager();
    const auto& texts = managers_.localizationManager();
    if (!dm) return {};
    const auto level = dm->currentLevelData();
    if (!level) return {};
    const std::string delimiter = texts ? hud::TargetScoreText::delimiterOf(*texts) : std::string(",");
    const std::string word = text(TARGET_KEY);
    if (level->isStage()) {
        // With the best score as the goal, the line shows the score to beat; otherwise it shows
        // what the next stage needs. With a comma as delimiter, 12500 reads "12,500" after the
        // target word.
        if (dm->isPlayerGoalBestScore()) {
            if (dm->isNewHighScore()) return {};
            return word + " " + GameUtility::addBigIntCommas(level->highScore(), delimiter);
        }
        return word + " " + GameUtility::addBigIntCommas(level->targetScoreToUnlockNextStage(), delimiter);
    }
    if (level->isDailyChallenge()) {
        const auto& goals = dm->goalCriteria();
        // No goal criteria counts as a met goal. The line is then dropped only if the score is a
        // new record too; an unmet goal keeps it.
        const bool goalMet = !goals || goals->didMeetCriteria();
        if (goalMet && dm->isNewHighScore()) return {};
        return texts ? hud::TargetScoreText::getText(*dm, *texts) : std::string();
    }
    return {};
}

// Every label starts at alpha 0 and is centred on its own position, so revealParts() can fade it
// in and positionElements() can place it by its middle. Fractions of the box size are cut off.
std::shared_ptr<core::ui::text::VelTextField> OutOfMovesPopup::addLabel(double width, double height, std::string value,
                                                                        const std::string& font, double fontSize,
                                                                        std::uint32_t color) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height),
                                                                std::move(value), font, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = field->boxWidth() / 2;
    field->pivotY = field->boxHeight() / 2;
    field->alpha = 0;
    field->touchable = false;
    popupContainer_->addChild(field);
    return field;
}

int OutOfMovesPopup::addHeader(std::string_view libraryID, std::string_view movieID) {
    header_ = std::make_shared<widgets::MirroredDragonBones>(managers_, libraryID, movieID);
    header_->alpha = 0;
    for (const auto& half : header_->sprites()) half->y = half->height();
    popupContainer_->addChild(header_);
    const auto& halves = header_->sprites();
    // The width of one half, not of the whole header; 0 when there is no second half.
    return halves.size() < 2 ? 0 : static_cast<int>(std::lround(halves[1]->width()));
}

void OutOfMovesPopup::buildElements() {
    GamePopup::buildElements();
    const auto& dm = managers_.dataManager();
    // This flag picks the header movie, the title with its colour, and the wide or narrow pack
    // faces. Without a data manager it is false and the play-on variant is built.
    close_ = dm && dm->isPlayerCloseToBeatingHighScore();
    const double contentWidth = core::panels::PanelGeometry::current().contentDimensions.x;

    background_ = services_->image(BACKGROUND, locator::GameServices::MissLine::Scenery);
    if (background_) {
        // The pivot is at the middle of the top edge, so a new width spreads evenly to both sides
        // while the top stays put.
        background_->pivotX = background_->texture()->width() / 2;
        background_->pivotY = 0;
        background_->setWidth(contentWidth);
        background_->setHeight(BACKING_HEIGHT);
        popupContainer_->addChild(background_);
    }

    headerMovie_ = std::string(close_ ? CLOSE_HEADER : PLAY_ON_HEADER);
    // Comes before the title, whose box is 1.6 times the half width returned here: 200 gives 320.
    const int headerWidth = addHeader(LIBRARY, headerMovie_);

    headerLabel_ =
        addLabel(1.6 * headerWidth, kHeaderLabelHeight,
                 core::common::util::StringUtility::upperCase(text(close_ ? CLOSE_TITLE_KEY : PLAY_ON_TITLE_KEY)),
                 constants::FontTypes::BOOK, kHeaderFontSize, close_ ? CLOSE_TITLE_COLOR : PLAY_ON_TITLE_COLOR);
    headerLabel_->setAutoScale(true);

    const auto& texts = managers_.localizationManager();
    const std::string delimiter = texts ? hud::TargetScoreText::delimiterOf(*texts) : std::string(",");
    const double lineWidth = background_ ? background_->width() : contentWidth;
    // Without a data manager the score is shown as zero.
    scoreLabel_ = addLabel(lineWidth, kLineHeight,
                           text(SCORE_KEY) + " " + GameUtility::addBigIntCommas(dm ? dm->score() : BigInt(), delimiter),
                           constants::FontTypes::BOOK_SMALL, kLineFontSize, 0xFFFFFF);
    targetLabel_ =
        addLabel(lineWidth, kLineHeight, targetText(), constants::FontTypes::BOOK_SMALL, kLineFontSize, TARGET_COLOR);

    for (std::size_t i = 0; i < packs_.size(); ++i) {
        auto pack = std::make_shared<ExtraMovesButton>(managers_, close_, static_cast<std::int32_t>(i));
        pack->alpha = 0;
        popupContainer_->addChild(pack);
        // Listens on the pack, not on the bus. onPackChosen() sends an event of the same name on
        // the bus, which therefore does not come back here.
        listeners_.add(pack->subscribe(
            GameEvent::EXTRA_MOVES_PACK_CHOSEN,
            [this](platform::display::Event& event) {
                if (const auto* chosen = event.dataAs<PackChosenData>()) onPackChosen(chosen->packIndex);
            },
            this));
        packs_[i] = std::move(pack);
    }
    resign_ = std::make_shared<ResignButton>(managers_, !close_);
    resign_->alpha = 0;
    popupContainer_->addChild(resign_);
    listeners_.add(resign_->subscribe(
        events::GameFlowEvent::CLOSE_OUT_OF_MOVES_POPUP, [this](platform::display::Event&) { onResign(); }, this));

    // A grant closes the banner whoever sent it, which is why onPackChosen() does not close it
    // after a successful dispatch.
    if (const auto& bus = managers_.eventBus())
        listeners_.add(bus->subscribeDisplay(
            GameEvent::EXTRA_MOVES_GRANTED,
            core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event&) { disappear(); })));
    resizeStageHandler();
}

void OutOfMovesPopup::positionElements() {
    if (!popupContainer_) return;
    const core::panels::PanelGeometry& g = core::panels::PanelGeometry::current();
    popupContainer_->x = g.contentDimensions.x * 0.5;
    double offsetY = 0;
    // The offset is in screen units and is divided by the scale to match the content: 30 at scale
    // 2 moves the container up by 15. A scale that is zero, negative or not finite leaves the
    // offset at 0.
    if (const auto& screen = managers_.screenGeometry();
        screen && std::isfinite(screen->ContentScaleFactor) && screen->ContentScaleFactor > 0)
        offsetY = screen->ContentPositionOffset.y / screen->ContentScaleFactor;
    popupContainer_->y = -offsetY;
    if (background_) background_->setWidth(g.contentDimensions.x);

    // Without a displayed header its position and size count as 0, and the rest is laid out from
    // there.
    const auto h = header_ ? header_->display() : nullptr;
    const double headerY = h ? h->y : 0;
    const double headerHeight = h ? h->height() : 0;
    const double headerWidth = h ? h->width() : 0;
    if (headerLabel_) headerLabel_->y = headerY;
    // Stacked downwards from the header: at y 40 and height 60 the score lands at 88. With a score
    // text 20 high the target follows at 118, measured by the text itself and not by its taller
    // box.
    if (scoreLabel_) scoreLabel_->y = headerY + headerHeight * 0.5 + 18;
    if (targetLabel_ && scoreLabel_) targetLabel_->y = scoreLabel_->y + scoreLabel_->textBounds().height + 10;

    for (std::size_t i = 0; i < packs_.size(); ++i) {
        const auto& pack = packs_[i];
        if (!pack) continue;
        const double w = pack->width();
        const double b = pack->height();
        // Packs stand 3 apart, starting near the header's left end. For a header width of 200 and
        // packs 80 wide, the centres are -144, -61 and 22.
        pack->x = -0.98 * headerWidth + 0.65 * w + (w + 3) * static_cast<double>(i);
        // Leaves 10 between the pack's lower edge and the bottom of the backing.
        pack->y = BACKING_HEIGHT - b * 0.5 - 10;
    }
    if (resign_ && packs_.back()) {
        const auto& last = packs_.back();
        // Half of each width plus a gap of 5: after a pack centred at 22 and 80 wide, a button 60
        // wide is centred at 97.
        resign_->x = last->x + last->width() * 0.5 + resign_->width() * 0.5 + 5;
        resign_->y = last->y;
    }
}

void OutOfMovesPopup::resizeStageHandler() {
    GamePopup::resizeStageHandler();
    if (background_) background_->setWidth(core::panels::PanelGeometry::current().contentDimensions.x);
}

// Fades one part and then runs `done`, provided the banner is still alive and not released. The
// weak pointer is checked before any member is read, because the engine may call back after the
// banner has gone.
void OutOfMovesPopup::fade(const std::shared_ptr<DisplayObject>& part, double to, double duration, double delay,
                           std::function<void()> done) {
    // A missing part also skips `done`, so a caller whose next step depends on it must check the
    // part first, as disappear() does for the background.
    if (!part) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto guarded = [this, self, done = std::move(done)] {
        const auto alive = self.lock();
        if (alive && !isDisposed() && !gone_ && done) done();
    };
    auto engine = tweens();
    if (!engine) {  // no engine: the fade ends at once
        part->alpha = to;
        guarded();
        return;
    }
    // A part has one fade at a time: hiding during the reveal removes the reveal's waiting fade,
    // which would otherwise bring the part back.
    engine->killTweensOf(part.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    vars.onComplete = std::move(guarded);
    engine->to(part, duration, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

void OutOfMovesPopup::appear() {
    if (isDisposed() || gone_ || !popupContainer_) return;
    if (soundManager_) soundManager_->playSound(APPEAR_SOUND);
    if (scrim_) {
        scrim_->visible = true;
        scrim_->alpha = SCRIM_ALPHA;
        scrim_->touchable = false;
    }
    // Starts wholly above the top edge: a container 200 high begins at -210.
    popupContainer_->y = -popupContainer_->height() - 10;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto revealed = [this, self] {
        const auto alive = self.lock();
        if (alive && !isDisposed() && !gone_) revealParts();
    };
    auto engine = tweens();
    if (!engine) {
        // Without an engine the banner takes its final place and reveals its parts in this same
        // call.
        popupContainer_->y = -1;
        revealed();
        return;
    }
    platform::tween::TweenVars vars;
    vars.ease = platform::tween::Ease::QuartOut;
    // The parts stay invisible during the slide and are revealed when it ends.
    vars.onComplete = std::move(revealed);
    std::shared_ptr<DisplayObject> container = popupContainer_;
    engine->to(container, SLIDE_SECONDS, {platform::tween::prop<&DisplayObject::y>(-1)}, std::move(vars));
}

void OutOfMovesPopup::revealParts() {
    // disappear() does not stop the slide, so its end can arrive while the banner is closing;
    // revealing then would undo the hiding fades.
    if (closing_) return;
    if (header_) {
        header_->playAnimation("intro");
        fade(header_, 1, kRevealSeconds, 0);
    }
    fade(headerLabel_, 1, kRevealSeconds, 0.2);
    fade(scoreLabel_, 1, kRevealSeconds, 0.3);
    fade(targetLabel_, 1, kRevealSeconds, 0.4);
    // The reveal runs from top to bottom: the first three packs start at 0.5, 0.6 and 0.7 s, then
    // the resign button at 0.9 s.
    for (std::size_t i = 0; i < packs_.size(); ++i)
        fade(packs_[i], 1, kRevealSeconds, 0.5 + 0.1 * static_cast<double>(i));
    fade(resign_, 1, kRevealSeconds, 0.9);
}

// Admits one answer for the banner's lifetime and returns false for later ones. The flag is the
// real guard, as the back key arrives without a touch; switching touches off stops further presses
// at the buttons.
bool OutOfMovesPopup::takeAnswer() {
    if (answered_ || isDisposed() || gone_) return false;
    answered_ = true;
    for (const auto& pack : packs_)
        if (pack) pack->touchable = false;
    if (resign_) resign_->touchable = false;
    return true;
}

void OutOfMovesPopup::onPackChosen(std::int32_t packIndex) {
    if (!takeAnswer()) return;
    for (const auto& pack : packs_)
        if (pack) pack->setColor(ANSWERED_TINT);
    if (resign_) resign_->setColor(ANSWERED_TINT);
    const auto& sizes = engine::board::GameProperties::EXTRA_MOVES_PACK_SIZES;
    // The cast turns a negative index into a huge one, so both -1 and an index past the end fall
    // back to pack 0.
    const auto index = static_cast<std::size_t>(packIndex) < sizes.size() ? static_cast<std::size_t>(packIndex) : 0;
    // The bus may outlive this call's listeners: hold it here while both events go out.
    const std::shared_ptr<core::eventbus::IVelEventBus> bus = managers_.eventBus();
    // With no bus there is no grant event to close the banner, so it closes directly.
    if (!bus) {
        core::common::Logger::log("OutOfMovesPopup: no event bus; the pack is not granted");
        disappear();
        return;
    }
    // The choice goes out before the grant, because the grant makes this banner start closing
    // during its dispatch.
    bus->dispatchDisplayEventWith(GameEvent::EXTRA_MOVES_PACK_CHOSEN, PackChosenData{static_cast<std::int32_t>(index)});
    bus->dispatchDisplayEventWith(GameEvent::EXTRA_MOVES_GRANTED, events::ExtraMovesGrantedData{sizes[index]});
}

// Closes first and sends the decline after DECLINE_DELAY, or at once when there is no engine. The
// callback holds the bus weakly and nothing of the banner, so it can run after the banner is
// destroyed and does nothing if the bus is gone.
void OutOfMovesPopup::onResign() {
    if (!takeAnswer()) return;
    disappear();
    std::weak_ptr<core::eventbus::IVelEventBus> bus = managers_.eventBus();
    auto decline = [bus] {
        if (auto events = bus.lock()) events->dispatchDisplayEventWith(GameEvent::EXTRA_MOVES_DECLINED);
    };
    auto engine = tweens();
    if (!engine) {
        decline();
        return;
    }
    // Keyed to the bus, not to the banner: the banner is gone before the decline goes out.
    engine->delayedCall(DECLINE_DELAY, std::move(decline), managers_.eventBus().get());
}

void OutOfMovesPopup::declineOfferAndClosePopup() {
    onResign();
}

bool OutOfMovesPopup::onBackKey() {
    declineOfferAndClosePopup();
    // The key counts as used even when an answer was already given and nothing happens.
    return true;
}

void OutOfMovesPopup::disappear() {
    // Tests closing_ and not answered_, since an answer is normally given before the closing
    // begins.
    if (isDisposed() || gone_ || closing_) return;
    closing_ = true;
    // A grant from elsewhere can close the banner unanswered; this keeps the back key from
    // declining afterwards.
    answered_ = true;
    if (popupContainer_) popupContainer_->touchable = false;
    for (const auto& pack : packs_)
        if (pack) pack->touchable = false;
    if (resign_) resign_->touchable = false;
    fade(resign_, 0, kHideSeconds, 0);
    // Packs leave from last to first: with three of them the delays are 0.28, 0.21 and 0.14 s.
    for (std::size_t i = 0; i < packs_.size(); ++i)
        fade(packs_[i], 0, kHideSeconds, 0.07 + 0.07 * static_cast<double>(packs_.size() - i));
    // The header's closing animation starts when this line has faded, 0.24 s after the closing
    // began.
    fade(targetLabel_, 0, kHideSeconds, 0.14, [this] {
        if (header_) header_->playAnimation("close");
    });
    fade(scoreLabel_, 0, kHideSeconds, 0.21);
    fade(headerLabel_, 0, kHideSeconds, 0.28);
    auto thenTheScrim = [this] { GamePopup::disappear(); };
    if (background_) {
        // The background is the last to finish, at 0.21 + 0.3 = 0.51 s, so the base's closing is
        // chained to it.
        fade(background_, 0, 0.3, 0.21, std::move(thenTheScrim));
    } else if (auto engine = tweens()) {
        std::weak_ptr<DisplayObject> self = weak_from_this();
        // With no background to carry the callback, a plain timer waits the same 0.51 s. It is
        // keyed to this banner so that releaseParts() can cancel it.
        engine->delayedCall(
            0.51,
            [this, self] {
                const auto alive = self.lock();
                if (alive && !isDisposed() && !gone_) GamePopup::disappear();
            },
            this);
    } else {
        thenTheScrim();
    }
}

void OutOfMovesPopup::releaseParts() {
    // Set before the teardown, so callbacks still on their way see it and do nothing. A second run
    // is harmless: the pointers reset below are skipped when null.
    gone_ = true;
    answered_ = true;
    listeners_.clear();
    if (auto engine = tweens()) {
        // Cancels the timers keyed to the banner; a pending decline is keyed to the bus and still
        // goes out.
        engine->killDelayedCallsTo(this);
        const std::array<std::shared_ptr<DisplayObject>, 5> parts{popupContainer_, background_, headerLabel_,
                                                                  scoreLabel_, targetLabel_};
        // Fades are found by the part's address, so they are stopped while the parts still exist.
        for (const auto& part : parts)
            if (part) engine->killTweensOf(part.get());
        if (header_) engine->killTweensOf(header_.get());
        for (const auto& pack : packs_)
            if (pack) engine->killTweensOf(pack.get());
        if (resign_) engine->killTweensOf(resign_.get());
    }
    for (auto& pack : packs_) {
        if (!pack) continue;
        pack->removeFromParent();
        pack->dispose();
        pack.reset();
    }
    if (resign_) {
        resign_->removeFromParent();
        resign_->dispose();
        resign_.reset();
    }
    if (header_) {
        header_->removeFromParent();
        header_->dispose();
        header_.reset();
    }
}

void OutOfMovesPopup::destroy() {
    // Runs before the base's teardown, while the container and the parts in it are still there to
    // be detached.
    releaseParts();
    GamePopup::destroy();
}

void OutOfMovesPopup::dispose() {
    releaseParts();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::outofmoves
