// The daily-flight entry of the level-select list: the stage entry's frame with the seven calendar pips (today
// right-most) and the "new" label while today's flight is not flown; its click asks for the daily page.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"

namespace puzzle::screens::levelselect {

/// Owns its pips and label as its children, as StageButton owns the rest. Its click sends the GameFlowEvent
/// "levelSelectDailyChallengeClicked" (no data, not bubbling) on the entry itself.
class DailyChallengeButton : public StageButton {
public:
    static constexpr std::string_view PIP_FILLED = "icon_flightCount_filled";
    static constexpr std::string_view PIP_EMPTY = "icon_flightCount_empty";
    static constexpr std::string_view NEW_KEY = "dailyChallenge_new";
    static constexpr double PIP_SCALE = 0.35;
    static constexpr double PIP_SECONDS = 0.05;

    explicit DailyChallengeButton(const locator::CommonManagers& managers);
    ~DailyChallengeButton() override;

    /// `levelData`: the stage list's "flight" entry (index 4).
    void initialize(std::shared_ptr<data::LevelData> levelData) override;
    double playIntroAnimation(double delay) override;
    /// Also fades the "new" label out (0.2 s after 0.3 s) and the pips from today's to the left-most.
    double playCloseAnimation(double delay) override;
    [[nodiscard]] double introDuration() const override;

    /// Pip d is day d (0 = today): null where the art is missing or the entry is locked.
    [[nodiscard]] const std::array<std::shared_ptr<platform::display::Image>, data::DailyChallengeData::kDays>&
    dailyChallengePips() const {
        return dailyChallengePips_;
    }
    /// Whether pip d shows the filled picture (day d completed).
    [[nodiscard]] bool isPipFilled(std::size_t day) const { return day < pipFilled_.size() && pipFilled_[day]; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& newTextField() const { return newTextField_; }

protected:
    /// "new" in NEWLY_UNLOCKED, else "unlock".
    void playBackingUnlockAnimation() override;
    /// Plays "ButtonClick", then sends "levelSelectDailyChallengeClicked" on itself.
    void onButtonClicked() override;
    [[nodiscard]] std::int32_t decideState() const override;

private:
    void buildPlayed();
    void buildNewLabel();

    std::array<std::shared_ptr<platform::display::Image>, data::DailyChallengeData::kDays> dailyChallengePips_{};
    std::array<bool, data::DailyChallengeData::kDays> pipFilled_{};
    std::shared_ptr<core::ui::text::VelTextField> newTextField_;
};

}  // namespace puzzle::screens::levelselect
