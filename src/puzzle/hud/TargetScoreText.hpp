// The target line under the score: what the player aims for on the level in play (the unlock target, the stage's
// best, or the daily objective with its amount). Stateless; the score display and the out-of-moves banner use it.
#pragma once

#include <string>
#include <string_view>

namespace core::localization {
class ILocalizationManager;
}
namespace puzzle::data {
class DataManager;
}

namespace puzzle::hud {

class TargetScoreText {
public:
    static constexpr std::string_view HIGH_SCORE_KEY = "game_ui_highScore";
    static constexpr std::string_view FOR_NEXT_STAGE_KEY = "game_ui_forNextStage";
    static constexpr std::string_view DAILY_NOTE_PREFIX = "dailyChallenge_note_";
    static constexpr std::string_view DELIMITER_KEY = "utility_bigNumber_delimiter";
    static constexpr std::string_view AMOUNT_TAG = "AMT";

    /// The line of the current level: on a daily level it first defines the substitution "AMT" in `localization`,
    /// which stays defined until the next definition. Empty on a tutorial level and for a key without a text.
    [[nodiscard]] static std::string getText(data::DataManager& dataManager,
                                             core::localization::ILocalizationManager& localization);

    /// The localized text of `key` (with substitutions when asked); empty when there is none or the texts are
    /// not in yet.
    [[nodiscard]] static std::string textOf(core::localization::ILocalizationManager& localization,
                                            std::string_view key, bool doSubstitutions = false);
    /// The digit-group separator of the locale, "," without one.
    [[nodiscard]] static std::string delimiterOf(core::localization::ILocalizationManager& localization);
};

}  // namespace puzzle::hud
