// Every text the screens show, in every locale, laid out in its own field (box, font, size) with the build's fonts:
// each character has a glyph, and the text fits at its size, or at no less than 60 % of it where the field
// scales its text down.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/text/VelBitmapFont.hpp"
#include "platform/runtime/Utf8.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "support/AssetRoot.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using assets_test::AssetRoot;
using core::ui::text::VelBitmapFont;
using puzzle::constants::FontTypes;

const std::vector<std::string> kLocales = {"de-DE", "en-UK", "en-US", "es-ES", "fr-FR", "it-IT", "ru-RU"};

/// The narrowest content area the screens lay out in is the design width.
constexpr double kContentWidth = 480;
/// The least share of its size a text may be scaled to where its field scales it down.
constexpr double kLeastAutoScale = 0.6;

enum class Face { Book, BookSmall, Medium, MediumSmall };

/// A text field of a screen as the screen builds it.
struct Field {
    std::string_view key;
    std::string_view where;
    double width;
    double height;
    Face face;
    double fontSize;
    /// Whether the field scales its text down to fit (else the text must fit at its size).
    bool autoScale;
    /// A text the game shows as it stands in every locale (not a key); `key` then only names it.
    std::string_view fixedText = {};
};

const std::vector<Field> kFields = {
    {"intro_touchScreenToStart", "intro prompt", 0.8 * kContentWidth, 100, Face::Medium, 24, false},
    // The in-game HUD: the score and moves labels, the target line (also the daily notes with an amount), the
    // objective button, the stage names on their plate and the two hint bubbles.
    {"game_ui_score", "score label", 220, 24, Face::MediumSmall, 18, true},
    {"game_ui_highScore", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"game_ui_forNextStage", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"game_ui_moves", "moves label", 104, 20, Face::MediumSmall, 15, true},
    {"dailyChallenge_objectiveButton", "objective button", 175, 44, Face::Medium, 26, true},
    {"game_levelName_egg", "stage-name plate", 220, 30, Face::Medium, 24, true},
    {"game_levelName_caterpillar", "stage-name plate", 220, 30, Face::Medium, 24, true},
    {"game_levelName_chrysalis", "stage-name plate", 220, 30, Face::Medium, 24, true},
    {"game_levelName_soliva", "stage-name plate", 220, 30, Face::Medium, 24, true},
    {"game_levelName_flight", "stage-name plate", 220, 30, Face::Medium, 24, true},
    {"dailyChallenge_note_clearLow_complete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_clearLow_incomplete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_clearHigh_complete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_clearHigh_incomplete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_lowScore_complete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_lowScore_incomplete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_highScore_complete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_highScore_incomplete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_treasureBonus_complete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"dailyChallenge_note_treasureBonus_incomplete", "target line", 340, 22, Face::MediumSmall, 16, true},
    {"contextfue_blockedSwap_tooSmall", "blocked-move bubble", 225, 76, Face::Book, 22, true},
    {"contextfue_blockedSwap_tooMany", "blocked-move bubble", 225, 76, Face::Book, 24, true},
    {"contextfue_blockedSwap_tooManyMovesWithoutMatching", "blocked-move bubble", 225, 76, Face::Book, 24, true},
    {"contextfue_releaseToUndo", "release-to-undo bubble", 265, 90, Face::Medium, 26, true},
    // Pause, options and credits: the pause frame is 392 x 450, the options frame 392 x 470; a text button's label
    // is 0.9 of its backing wide (118 units) and 25 high at size 18, or beside its icon 0.75 of the backing wide
    // and 0.9 of a thin backing high (58 units) at size 12.
    {"pause_title", "pause title", 392, 100, Face::BookSmall, 20, false},
    {"pause_button_resume", "pause RESUME label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"pause_button_reset", "pause RESET label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12, true},
    {"button_sound", "SOUND label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12, true},
    {"pause_button_menu", "pause EXIT label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12, true},
    {"options_button_credits", "CREDITS label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12, true},
    {"pause_quit_title", "exit confirmation title", 392, 100, Face::BookSmall, 20, false},
    {"pause_quit_text", "exit confirmation message", 0.85 * 392, 200, Face::BookSmall, 20, false},
    {"pause_reset_title", "reset confirmation title", 392, 100, Face::BookSmall, 20, false},
    {"pause_reset_text", "reset confirmation message", 0.85 * 392, 200, Face::BookSmall, 20, false},
    {"button_yes", "YES label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"button_no", "NO label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"options_title", "options title", 392, 100, Face::Book, 30, false},
    {"options_button_resume", "options RESUME label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"options_button_moreGames", "MORE GAMES label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12, true},
    {"options_button_back", "credits BACK label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"options_credits_title", "credits title, pause", 392, 100, Face::BookSmall, 20, false},
    {"options_credits_title", "credits title, options", 392, 100, Face::BookSmall, 30, false},
    {"options_credits1_text", "credits left column", 0.47 * 392, 450, Face::BookSmall, 16, false},
    {"options_credits2_text", "credits right column", 0.47 * 392, 450, Face::BookSmall, 16, false},
    // The out-of-moves banner: the title 1.6 of a 215-unit ribbon half wide, the score and target lines across the
    // screen, a pack's word in 0.8 x 0.55 of the narrow face (83 x 59).
    {"outOfMoves_title_close", "out-of-moves title", 1.6 * 215, 40, Face::Book, 32, true},
    {"outOfMoves_title_playOn", "out-of-moves title", 1.6 * 215, 40, Face::Book, 32, true},
    {"outOfMoves_score", "out-of-moves score line", kContentWidth, 65, Face::BookSmall, 18, false},
    {"outOfMoves_target", "out-of-moves target line", kContentWidth, 65, Face::BookSmall, 18, false},
    {"utility_bigNumber_delimiter", "out-of-moves score line", kContentWidth, 65, Face::BookSmall, 18, false},
    {"outOfMoves_button_moveSingular", "pack label", 0.8 * 83.16, 0.55 * 59.4, Face::BookSmall, 19, true},
    {"outOfMoves_button_movePlural", "pack label", 0.8 * 83.16, 0.55 * 59.4, Face::BookSmall, 19, true},
    // The rate popup (its frame 372 x 270; the question's line break is a tag, so it is measured on the device
    // only): the confirm questions, NO and RATE on the blue face (340 x 162, the label at 0.4 of its height), NO
    // and YES of the confirm view.
    {"rateGame_submitStoreRating", "rate store question", 0.8 * 372, 100, Face::Book, 22, true},
    {"rateGame_shareFeedback", "rate feedback question", 0.8 * 372, 100, Face::Book, 22, true},
    {"rateGame_button_no", "rate NO label", 340, 162, Face::MediumSmall, 0.4 * 162, true},
    {"rateGame_button_rate", "rate RATE label", 340, 162, Face::MediumSmall, 0.4 * 162, true},
    {"rateGame_button_no", "rate confirm NO label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"rateGame_button_yes", "rate confirm YES label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    // The game-over popup: the sign-in invitation of its leaderboard block and the missed daily goal's message.
    {"facebook_connect_expanded", "game-over sign-in invitation", 300, 80, Face::Book, 25, true},
    {"dailyChallenge_fail_clearHigh", "missed daily goal", 300, 100, Face::Book, 25, true},
    {"dailyChallenge_fail_clearLow", "missed daily goal", 300, 100, Face::Book, 25, true},
    {"dailyChallenge_fail_treasureBonus", "missed daily goal", 300, 100, Face::Book, 25, true},
    {"dailyChallenge_fail_highScore", "missed daily goal", 300, 100, Face::Book, 25, true},
    {"dailyChallenge_fail_lowScore", "missed daily goal", 300, 100, Face::Book, 25, true},
    // The first tutorial level's widgets: the tiles-moved counter's label and release line at their sizes, the
    // mini-mama goal's name and remaining line (its fields scale their texts down).
    {"level0fue_tilesMovedUI_remaining", "tiles-moved label", 200, 36, Face::Medium, 26, false},
    {"level0fue_tilesMovedUI_release", "tiles-moved release line", 300, 40, Face::Medium, 30, false},
    {"level0fue_miniMamaUI_giant", "mini-mama name", 190, 34, Face::Medium, 24, true},
    {"level0fue_miniMamaUI_remaining", "mini-mama remaining line", 120, 22, Face::MediumSmall, 18, true},
    // The narrator: its click-to-continue hint below the bubble (0.8 of the 360-unit text box, 25 high).
    {"contextfue_clickToContinue", "narrator's click hint", 0.8 * 360, 25, Face::Book, 22, true},
    // The tutorial overlay: the mini-mama hint of tutorial id 6, a fixed English line in the narrator's text box
    // (360 x 600, book face, 28, not scaled), in the Latin faces and in the Cyrillic ones under ru-RU.
    {"fixed:miniMamaAdvice", "overlay's mini-mama hint", 360, 600, Face::Book, 28, false,
     "Stumped? You can always make a Mini Mama to open up options. :)"},
    // Level select entries (the backing 276 x 64 at 0.46, 300 x 70 for a new stage at 0.5; boxes are shares of
    // it, each text at its box's height): the next-to-unlock column, NEW MODE, the names under the best or the
    // day pips, the daily entry's new label.
    {"game_ui_score", "entry SCORE line", 166, 16, Face::Medium, 16, true},
    {"game_ui_in", "entry in-stage line", 166, 16, Face::Medium, 16, true},
    {"utility_bigNumber_delimiter", "entry target line", 138, 23, Face::Medium, 23, true},
    {"game_ui_newStage", "entry NEW MODE", 180, 28, Face::Medium, 28, true},
    {"game_levelName_egg", "entry name", 138, 16, Face::Medium, 16, true},
    {"game_levelName_caterpillar", "entry name", 138, 16, Face::Medium, 16, true},
    {"game_levelName_chrysalis", "entry name", 138, 16, Face::Medium, 16, true},
    {"game_levelName_soliva", "entry name", 138, 16, Face::Medium, 16, true},
    {"game_levelName_flight", "entry name", 138, 16, Face::Medium, 16, true},
    {"dailyChallenge_new", "daily entry new label", 91, 16, Face::Medium, 16, true},
    // The daily flight page and the objective popup: the page's title on its header band, the calendar's header,
    // date line and day letters (a 44 x 58 cell, the letter in 0.4 of its height), the goal line on the info panel
    // (with the delimiter in its amount), LEADERBOARD beside its icon on the 178-unit wide face, BACK and PLAY; the
    // popup's date and goal lines (0.78 of its 352-unit frame) and CONTINUE.
    {"game_levelName_flight", "daily page title", 250, 40, Face::Medium, 24, true},
    {"dailyChallenge_pickADate", "calendar header", 320, 30, Face::Book, 20, true},
    {"date_month_0", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_0", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_1", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_1", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_2", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_2", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_3", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_3", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_4", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_4", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_5", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_5", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_6", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_6", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_7", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_7", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_8", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_8", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_9", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_9", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_10", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_10", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_month_11", "calendar date line", 320, 30, Face::Medium, 22, true},
    {"date_month_11", "objective popup date", 0.78 * 352, 40, Face::Book, 22, true},
    {"date_abbr_day_0", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"date_abbr_day_1", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"date_abbr_day_2", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"date_abbr_day_3", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"date_abbr_day_4", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"date_abbr_day_5", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"date_abbr_day_6", "calendar day letter", 44, 0.4 * 58, Face::Book, 15, true},
    {"dailyChallenge_goal_clearLow", "daily page goal", 270, 76, Face::Book, 18, true},
    {"dailyChallenge_goal_clearLow", "objective popup goal", 0.78 * 352, 110, Face::Book, 20, true},
    {"dailyChallenge_goal_clearHigh", "daily page goal", 270, 76, Face::Book, 18, true},
    {"dailyChallenge_goal_clearHigh", "objective popup goal", 0.78 * 352, 110, Face::Book, 20, true},
    {"dailyChallenge_goal_lowScore", "daily page goal", 270, 76, Face::Book, 18, true},
    {"dailyChallenge_goal_lowScore", "objective popup goal", 0.78 * 352, 110, Face::Book, 20, true},
    {"dailyChallenge_goal_highScore", "daily page goal", 270, 76, Face::Book, 18, true},
    {"dailyChallenge_goal_highScore", "objective popup goal", 0.78 * 352, 110, Face::Book, 20, true},
    {"dailyChallenge_goal_treasureBonus", "daily page goal", 270, 76, Face::Book, 18, true},
    {"dailyChallenge_goal_treasureBonus", "objective popup goal", 0.78 * 352, 110, Face::Book, 20, true},
    {"utility_bigNumber_delimiter", "daily page goal", 270, 76, Face::Book, 18, true},
    {"dailyChallenge_leaderboard", "LEADERBOARD label", 0.8 * 178.2, 0.9 * 59.4, Face::MediumSmall, 14, true},
    {"options_button_back", "daily page BACK label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"button_play", "daily page PLAY label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"button_continue", "objective popup CONTINUE label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    // Level select: the total's label and its grouped number on the 232 x 48 plate under the list.
    {"game_ui_totalScore", "level select total label", 0.6 * 232, 0.34 * 48, Face::Medium, 16, true},
    {"utility_bigNumber_delimiter", "level select total", 0.8 * 232, 0.62 * 48, Face::Medium, 34, true},
    // The sync popup (on the 360 x 260 frame), the simple message (on the 380 x 440 frame), the game-services
    // popup's title, labels (thin faces shown 117.48 x 58.08; side by side at size 12) and the hint popup.
    {"facebook_title", "sync popup header", 0.8 * 360, 100, Face::Book, 30, true},
    {"facebook_syncing", "sync popup message", 0.8 * 360, 100, Face::Book, 30, true},
    {"facebook_auth_failed", "sync popup message", 0.8 * 360, 100, Face::Book, 30, true},
    {"options_button_back", "sync popup BACK label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"game_services_auth_attempt_title", "simple message title", 0.8 * 380, 100, Face::Book, 20, false},
    {"game_services_auth_attempt_body", "simple message", 0.85 * 380, 200, Face::Book, 20, false},
    {"game_services_auth_failed_title", "simple message title", 0.8 * 380, 100, Face::Book, 20, false},
    {"game_services_auth_failed_body", "simple message", 0.85 * 380, 200, Face::Book, 20, false},
    {"button_continue", "simple message CONTINUE label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"game_services_googleGames", "game services title", 0.8 * 360, 100, Face::Book, 30, true},
    {"game_services_signOut", "game services button label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12, true},
    {"game_services_achievements", "game services button label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12,
     true},
    {"game_services_leaderboard", "game services button label", 0.75 * 117.48, 0.9 * 58.08, Face::MediumSmall, 12,
     true},
    {"pause_button_resume", "game services RESUME label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    {"sample move title", "hint popup title", 470, 200, Face::Medium, 28, false, "Feeling stuck?"},
    {"sample move text", "hint popup text", 0.96 * 470, 200, Face::Medium, 32, false,
     "When in doubt, make Mini Mamas to open up options!"},
    // The daily leaderboard: its title on the header (408 x 98 at 85 % of the content width, the band its lower two
    // thirds, the title 0.8 of the width at half the height), the short board's message (280 x 66, its two texts
    // a line apart, a third of the box each), RECOMMEND beside its icon on the wide face and BACK.
    {"dailyChallenge_leaderboard", "daily leaderboard title", 0.8 * 408, 2.0 / 3 * 98, Face::MediumSmall, 49, true},
    {"facebook_invite_comment", "daily leaderboard message", 280, 66.0 / 3, Face::Medium, 20, true},
    {"facebook_invite_suggestion", "daily leaderboard message", 280, 66.0 / 3, Face::Medium, 20, true},
    {"facebook_recommend", "daily leaderboard RECOMMEND label", 0.8 * 178.2, 0.9 * 59.4, Face::MediumSmall, 14, true},
    {"options_button_back", "daily leaderboard BACK label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
    // The stage leaderboard: the title on the 362 x 92 header, and in the view's own units (the popup scales it
    // down to the header's width) the two lines of the 867 x 503 invite message, the time-frame tabs' labels on
    // their 470 x 90 face, RECOMMEND (its 540 x 180 face shown at 0.33) and BACK.
    {"facebook_leaderboards", "stage leaderboard title", 362, 92, Face::MediumSmall, 46, true},
    {"facebook_invite_comment", "stage leaderboard message", 867, 0.3 * 503, Face::Medium, 40, false},
    {"facebook_invite_suggestion", "stage leaderboard message", 867, 0.3 * 503, Face::Medium, 40, false},
    {"facebook_all_time", "stage leaderboard time-frame tab", 470, 90, Face::Medium, 40, false},
    {"facebook_weekly", "stage leaderboard time-frame tab", 470, 90, Face::Medium, 40, false},
    {"facebook_recommend", "stage leaderboard RECOMMEND label", 0.8 * 178.2, 0.9 * 59.4, Face::MediumSmall, 14, true},
    {"options_button_back", "stage leaderboard BACK label", 0.9 * 117.48, 25, Face::MediumSmall, 18, true},
};

/// The face a role names in a locale, as the game object picks the fonts.
std::string faceName(Face face, const std::string& locale) {
    const std::string kept[] = {FontTypes::BOOK, FontTypes::BOOK_SMALL, FontTypes::MEDIUM, FontTypes::MEDIUM_SMALL};
    if (FontTypes::isCyrillicLanguage(locale)) FontTypes::useCyrillicFaces();
    const std::string name = face == Face::Book        ? FontTypes::BOOK
                             : face == Face::BookSmall ? FontTypes::BOOK_SMALL
                             : face == Face::Medium    ? FontTypes::MEDIUM
                                                       : FontTypes::MEDIUM_SMALL;
    FontTypes::BOOK = kept[0];
    FontTypes::BOOK_SMALL = kept[1];
    FontTypes::MEDIUM = kept[2];
    FontTypes::MEDIUM_SMALL = kept[3];
    return name;
}

/// The texts of a locale by key, with the tags every reader fills ("NEWLINE", "SPACE") filled, and the amount tag of
/// the daily notes ("AMT") filled with the widest amount they show.
std::map<std::string, std::string, std::less<>> textsOf(const std::string& locale) {
    pugi::xml_document document;
    const std::string file = AssetRoot::sourcePath("assets/data/locale/" + locale + "/localization.xml");
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& found : document.select_nodes("/*/Texts/*[@key]")) {
        std::string text = found.node().child_value();
        for (const auto& [tag, value] : {std::pair<std::string_view, std::string_view>{"%NEWLINE%", "\n"},
                                         std::pair<std::string_view, std::string_view>{"%SPACE%", " "},
                                         std::pair<std::string_view, std::string_view>{"%AMT%", "999,999,999"}})
            for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
                text.replace(at, tag.size(), value);
        texts[found.node().attribute("key").value()] = std::move(text);
    }
    // The sign-in messages name the game service with the locale's own text for it.
    const std::string_view serviceTag = "%GAME_SERVICE%";
    const std::string service = texts["game_services_googleGames"];
    for (auto& [key, text] : texts)
        for (auto at = text.find(serviceTag); at != std::string::npos; at = text.find(serviceTag, at + service.size()))
            text.replace(at, serviceTag.size(), service);
    return texts;
}

std::string codeName(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

/// How a text fits its field: the characters without a glyph, the glyphs drawn against those it has, and the
/// share of the field's size it is drawn at.
struct Fit {
    std::vector<char32_t> missing;
    std::size_t drawn = 0;
    std::size_t expected = 0;
    double scale = 1;
};

Fit fitOf(VelBitmapFont& font, const Field& field, const std::string& text) {
    Fit fit;
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = platform::runtime::Utf8::decodeAt(text, i);
        i += decoded.length;
        if (decoded.value == U'\n') continue;
        const auto glyph = font.getChar(static_cast<int>(decoded.value));
        if (!glyph) {
            fit.missing.push_back(decoded.value);
        } else if (glyph->width() > 0 && glyph->height() > 0) {
            ++fit.expected;
        }
    }
    // The layout drops what does not fit; at the smallest size it would try, the text may still be cut.
    const auto& layout = font.arrangeChars(field.width, field.height, text, field.fontSize, "center", "top", true);
    fit.drawn = layout.size();
    if (!layout.empty()) fit.scale = layout.front().scale * font.size() / field.fontSize;
    return fit;
}

/// Empty when the text fits the field, else why not.
std::string problemsOf(const Fit& fit, const Field& field) {
    std::string problems;
    for (const char32_t code : fit.missing) problems += "no glyph for " + codeName(code) + "; ";
    if (fit.drawn < fit.expected) {
        problems += "cut: " + std::to_string(fit.drawn) + " of " + std::to_string(fit.expected) + " glyphs fit; ";
    } else if (!field.autoScale && fit.scale < 1) {
        problems += "needs " + std::to_string(fit.scale) + " of its size, and the field does not scale; ";
    } else if (fit.scale < kLeastAutoScale) {
        problems += "scaled to " + std::to_string(fit.scale) + " of its size; ";
    }
    return problems;
}

class Fonts {
public:
    Fonts() : atlas_(AssetRoot::gameAtlas(canvas_.context())) {}
    VelBitmapFont& font(const std::string& face) {
        auto& font = fonts_[face];
        if (!font)
            font = std::make_shared<VelBitmapFont>(
                atlas_, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + face + ".xml")));
        return *font;
    }

private:
    render_test::SoftwareCanvas canvas_{8, 8};
    std::shared_ptr<platform::display::TextureAtlas> atlas_;
    std::map<std::string, std::shared_ptr<VelBitmapFont>> fonts_;
};

TEST(TextFit, FindsAMissingGlyphACutTextAndAnOverScaledOne) {
    Fonts fonts;
    auto& medium = fonts.font("Gotham-Medium-50");
    const Field scaling{"sample", "sample", 200, 40, Face::Medium, 24, true};
    const Field fixed{"sample", "sample", 200, 40, Face::Medium, 24, false};
    struct Case {
        const char* what;
        const Field& field;
        std::string text;
        std::string_view problem;  // empty: fits
    };
    const std::string longText = "A text far too long for a small box of two hundred by forty units, even scaled";
    for (const Case& c : {
             Case{"fits", fixed, "Touch Screen", ""},
             Case{"a Greek letter", scaling, "\xCE\xA9mega", "no glyph for U+03A9"},
             Case{"too long to scale to 60 %", scaling, longText, "scaled to"},
             Case{"too long for a field that does not scale", fixed, "Touch Screen to Start Now", "does not scale"},
             Case{"too much for the box at every size", scaling, std::string(2000, 'W'), "cut"},
         }) {
        const std::string problems = problemsOf(fitOf(medium, c.field, c.text), c.field);
        if (c.problem.empty()) {
            EXPECT_EQ(problems, "") << c.what;
        } else {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ": " << problems;
        }
    }
}

class LocaleTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(LocaleTexts, EveryFieldShowsItsTextWithGlyphsAndFits) {
    const std::string& locale = GetParam();
    Fonts fonts;
    const auto texts = textsOf(locale);
    for (const Field& field : kFields) {
        std::string shown(field.fixedText);
        if (shown.empty()) {
            const auto text = texts.find(field.key);
            ASSERT_NE(text, texts.end()) << locale << " has no text " << field.key;
            shown = text->second;
        }
        EXPECT_EQ(shown.find('%'), std::string::npos)
            << field.key << ": a value tag needs a sample value here before it can be measured";
        const std::string face = faceName(field.face, locale);
        const std::string problems = problemsOf(fitOf(fonts.font(face), field, shown), field);
        EXPECT_EQ(problems, "") << locale << " " << field.key << " (" << field.where << ", " << face << " "
                                << field.fontSize << " in " << field.width << " x " << field.height << "): '" << shown
                                << "'";
    }
}

std::string localeName(const ::testing::TestParamInfo<std::string>& locale) {
    std::string name = locale.param;
    for (auto& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedLocales, LocaleTexts, ::testing::ValuesIn(kLocales), localeName);

}  // namespace
