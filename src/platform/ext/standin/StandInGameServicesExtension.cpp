#include "platform/ext/standin/StandInGameServicesExtension.hpp"

#include <algorithm>

#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kNotSignedIn = "not signed in";
constexpr std::string_view kCancelled = "the player cancelled the sign-in";

std::unique_ptr<StandInClient> clientFor(runtime::Runtime& runtime, std::string standIn,
                                         const StandInGameServicesExtension::Options& options) {
    if (standIn == "local")
        return std::make_unique<StandInClient>(
            runtime,
            std::make_shared<GameServicesStandInService>(runtime.clock(),
                                                         GameServicesStandInService::Config{.boards = options.boards}),
            true);
    return std::make_unique<StandInClient>(runtime, std::string(GameServicesStandInService::NAME), std::move(standIn));
}

// Entries that read turns down are dropped and the rest keep their order, so one bad entry does
// not lose the list. A missing or non-array field gives an empty list, which callers cannot tell
// from a truly empty one.
template <class T, class Read>
std::vector<T> listOf(const Json& body, const char* name, Read read) {
    std::vector<T> out;
    const auto list = body.find(name);
    if (list == body.end() || !list->is_array()) return out;
    for (const auto& value : *list)
        if (auto item = read(value)) out.push_back(std::move(*item));
    return out;
}

// The order of the tests matters: a hidden achievement must not show its name, and an unlocked one
// in steps reads as unlocked, not as a count. With type 1, currentSteps 3 and totalSteps 10, a
// locked one ends in "3 of 10".
std::string achievementRow(const GameServicesAchievement& a) {
    if (a.state == 2) return "Hidden achievement";
    if (a.state == 0) return a.name + ": unlocked";
    if (a.type == 1) return a.name + ": " + std::to_string(a.currentSteps) + " of " + std::to_string(a.totalSteps);
    return a.name + ": locked";
}

}  // namespace

// clientFor reads options_, not the moved-from parameter, so options_ has to be declared before
// client_.
StandInGameServicesExtension::StandInGameServicesExtension(runtime::Runtime& runtime, std::string standIn,
                                                           Options options)
    : runtime_(runtime), options_(std::move(options)), client_(clientFor(runtime, std::move(standIn), options_)) {}

// The given service is neither restored from the store nor saved there, since persist is false.
StandInGameServicesExtension::StandInGameServicesExtension(runtime::Runtime& runtime,
                                                           std::shared_ptr<GameServicesStandInService> service,
                                                           Options options)
    : runtime_(runtime),
      options_(std::move(options)),
      client_(std::make_unique<StandInClient>(runtime, std::move(service), false)) {}

StandInGameServicesExtension::~StandInGameServicesExtension() {
    alive_.reset();
    overlays_.clear();  // off the stage without answering
}

std::vector<StandInOverlay*> StandInGameServicesExtension::overlays() const {
    std::vector<StandInOverlay*> out;
    for (const auto& overlay : overlays_) out.push_back(overlay.get());
    return out;
}

void StandInGameServicesExtension::send(std::string_view type, Data data) {
    GameServicesExtensionEvent event(std::string(type), std::move(data));
    dispatchEvent(event);
}

// For answers known at once: the event waits for a later loop turn, so the calling method has
// returned before a listener hears of it. The type is copied because the view may not outlast the
// call.
void StandInGameServicesExtension::later(std::string_view type, Data data) {
    const std::weak_ptr<bool> alive = alive_;
    runtime_.tasks().post([this, alive, type = std::string(type), data = std::move(data)]() mutable {
        if (!alive.expired()) send(type, std::move(data));
    });
}

// Forgets the player on this side alone. The client keeps its token, yet request turns operations
// away because it looks at signedIn_.
void StandInGameServicesExtension::signOut() {
    signedIn_ = false;
    playerId_.clear();
    playerName_.clear();
}

void StandInGameServicesExtension::signIn() {
    if (signedIn_) {
        later(SIGN_IN_SUCCEEDED, {});
        return;
    }
    // A sign-in under way answers this call too.
    if (++signInsWaiting_ > 1) return;
    asking_ = true;
    StandInOverlay::Content content;
    content.title = "Game Services";
    content.rows = {"Sign in to Game Services?", "Your scores and achievements are kept by the",
                    "desktop stand-in; no real account is reached."};
    content.buttons = {{"Cancel", std::string(StandInOverlay::CANCEL)},
                       {"Accept", std::string(StandInOverlay::ACCEPT)}};
    content.backAnswer = std::string(StandInOverlay::CANCEL);
    // Just the exact CANCEL option declines; other option text, empty included, accepts.
    content.headlessAnswer = options_.standInAnswer == StandInOverlay::CANCEL ? std::string(StandInOverlay::CANCEL)
                                                                              : std::string(StandInOverlay::ACCEPT);
    auto overlay = std::make_unique<StandInOverlay>(runtime_, std::move(content),
                                                    [this](const std::string& answer) { answerSignIn(answer); });
    overlays_.push_back(std::move(overlay));
}

void StandInGameServicesExtension::answerSignIn(const std::string& answer) {
    asking_ = false;
    std::erase_if(overlays_, [](const auto& overlay) { return !overlay->isOpen(); });
    // The back answer is CANCEL too, and an answer other than ACCEPT ends here without a request
    // to the service.
    if (answer != StandInOverlay::ACCEPT) {
        StandInResult cancelled;
        cancelled.error = std::string(kCancelled);
        finishSignIn(cancelled);
        return;
    }
    // The second body lets the client renew a refused token by itself, so the player is not asked
    // again.
    client_->signIn(Json::object(), Json::object(), [this](const StandInResult& result) { finishSignIn(result); });
}

void StandInGameServicesExtension::finishSignIn(const StandInResult& result) {
    // Takes the count and clears it before events go out, so a listener that calls signIn is not
    // counted into this round. Three signIn calls during one dialog give three events here; max
    // keeps it to at least one.
    const int waiting = std::max(1, signInsWaiting_);
    signInsWaiting_ = 0;
    if (result.ok) {
        signedIn_ = true;
        playerId_ = result.body["playerId"].get<std::string>();
        playerName_ = result.body["playerName"].get<std::string>();
    } else {
        trace::Trace::write("GameServices: the sign-in failed: " + result.error);
    }
    // A listener may destroy the extension, so the loop checks alive before it sends again.
    const std::weak_ptr<bool> alive = alive_;
    for (int i = 0; i < waiting && !alive.expired(); ++i) {
        Data data;
        if (!result.ok) data.reason = result.error;
        send(result.ok ? SIGN_IN_SUCCEEDED : SIGN_IN_FAILED, std::move(data));
    }
}

// Common path of the data operations. Without a sign-in the failure goes out through later, as no
// request is made; otherwise the reply decides, and the failure event keeps what failedData held
// with the reason added. The callback may capture this unguarded, because client_ is owned here
// and answers nothing once destroyed.
void StandInGameServicesExtension::request(std::string op, Json body, std::string_view failedType, Data failedData,
                                           std::function<void(const StandInResult&)> succeeded) {
    if (!signedIn_) {
        failedData.reason = std::string(kNotSignedIn);
        later(failedType, std::move(failedData));
        return;
    }
    client_->call(std::move(op), std::move(body),
                  [this, failedType = std::string(failedType), failedData = std::move(failedData),
                   succeeded = std::move(succeeded)](const StandInResult& result) mutable {
                      if (result.ok) {
                          succeeded(result);
                          return;
                      }
                      failedData.reason = result.error;
                      send(failedType, std::move(failedData));
                  });
}

// The same data serves both events, so a listener can match a failure to its board and score.
void StandInGameServicesExtension::submitScore(const std::string& leaderboardId, int score) {
    Data data;
    data.leaderboardId = leaderboardId;
    data.score = score;
    request("submitScore", Json{{"leaderboardId", leaderboardId}, {"score", score}}, SCORE_SUBMISSION_FAILED, data,
            [this, data](const StandInResult&) { send(SCORE_SUBMITTED, data); });
}

// timeSpan goes to the service as given. SCORES_LOADED still comes when entries were unreadable or
// the list was missing; its scores are then fewer or none.
void StandInGameServicesExtension::loadScores(const std::string& leaderboardId, int timeSpan) {
    request("loadScores", Json{{"leaderboardId", leaderboardId}, {"timeSpan", timeSpan}}, SCORES_LOAD_FAILED, {},
            [this](const StandInResult& result) {
                Data data;
                data.scores =
                    listOf<GameServicesScore>(result.body, "scores", GameServicesStandInService::scoreFromJson);
                send(SCORES_LOADED, std::move(data));
            });
}

void StandInGameServicesExtension::loadLeaderboardMetadata() {
    request("loadLeaderboards", Json::object(), LEADERBOARD_METADATA_LOAD_FAILED, {},
            [this](const StandInResult& result) {
                Data data;
                data.leaderboards = listOf<GameServicesLeaderboard>(result.body, "leaderboards",
                                                                    GameServicesStandInService::leaderboardFromJson);
                send(LEADERBOARD_METADATA_LOADED, std::move(data));
            });
}

void StandInGameServicesExtension::loadAchievements() {
    request("loadAchievements", Json::object(), ACHIEVEMENTS_LOAD_FAILED, {}, [this](const StandInResult& result) {
        Data data;
        data.achievements = listOf<GameServicesAchievement>(result.body, "achievements",
                                                            GameServicesStandInService::achievementFromJson);
        send(ACHIEVEMENTS_LOADED, std::move(data));
    });
}

// The id travels with the success event alone; UNLOCK_FAILED carries just the reason.
// revealAchievement works the same way, while incrementAchievement sends the id in both cases.
void StandInGameServicesExtension::unlockAchievement(const std::string& achievementId) {
    Data done;
    done.achievementId = achievementId;
    request("unlockAchievement", Json{{"achievementId", achievementId}}, UNLOCK_FAILED, {},
            [this, done](const StandInResult&) { send(ACHIEVEMENT_UNLOCKED, done); });
}

void StandInGameServicesExtension::incrementAchievement(const std::string& achievementId, int steps) {
    Data data;
    data.achievementId = achievementId;
    request("incrementAchievement", Json{{"achievementId", achievementId}, {"steps", steps}}, INCREMENT_FAILED, data,
            [this, data](const StandInResult&) { send(INCREMENT_SUCCEEDED, data); });
}

void StandInGameServicesExtension::revealAchievement(const std::string& achievementId) {
    Data done;
    done.achievementId = achievementId;
    request("revealAchievement", Json{{"achievementId", achievementId}}, REVEAL_FAILED, {},
            [this, done](const StandInResult&) { send(ACHIEVEMENT_REVEALED, done); });
}

// dismissedType is copied into the callback, which may run long after the caller's view is gone.
// The answer itself is ignored, so whichever button closes the overlay, the same event follows.
void StandInGameServicesExtension::openView(std::string_view dismissedType, StandInOverlay::Content content) {
    auto overlay = std::make_unique<StandInOverlay>(
        runtime_, std::move(content), [this, type = std::string(dismissedType)](const std::string&) {
            std::erase_if(overlays_, [](const auto& o) { return !o->isOpen(); });
            send(type, {});
        });
    overlays_.push_back(std::move(overlay));
}

// Works in up to two requests, boards first and then scores, and opens the overlay once the rows
// are known, so nothing shows meanwhile. Failures become a row of text and not an event, and the
// branches all end in openView, so the dismissed event can follow in each case.
void StandInGameServicesExtension::showLeaderboard(const std::optional<std::string>& leaderboardId) {
    StandInOverlay::Content content;
    content.title = "Leaderboards";
    if (!signedIn_) {
        content.rows = {"You are not signed in to Game Services."};
        openView(LEADERBOARD_VIEW_DISMISSED, std::move(content));
        return;
    }
    client_->call(
        "loadLeaderboards", Json::object(), [this, leaderboardId, content](const StandInResult& boards) mutable {
            if (!boards.ok) {
                trace::Trace::write("GameServices: the leaderboards could not be loaded: " + boards.error);
                content.rows = {"The leaderboards could not be loaded."};
                openView(LEADERBOARD_VIEW_DISMISSED, std::move(content));
                return;
            }
            const auto list = listOf<GameServicesLeaderboard>(boards.body, "leaderboards",
                                                              GameServicesStandInService::leaderboardFromJson);
            if (!leaderboardId) {
                for (const auto& b : list) content.rows.push_back(b.name);
                if (content.rows.empty()) content.rows = {"No leaderboards."};
                openView(LEADERBOARD_VIEW_DISMISSED, std::move(content));
                return;
            }
            // An id that is not in the list gets a general title and its scores are still asked
            // for, leaving the service to judge it.
            const auto board =
                std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.id == *leaderboardId; });
            content.title = board != list.end() ? board->name : std::string("Leaderboard");
            client_->call(
                "loadScores", Json{{"leaderboardId", *leaderboardId}, {"timeSpan", kSpanAllTime}},
                [this, content](const StandInResult& scores) mutable {
                    if (!scores.ok) {
                        trace::Trace::write("GameServices: the leaderboard could not be loaded: " + scores.error);
                        content.rows = {"The leaderboard could not be loaded."};
                    }
                    // After a failure content already has its message row, so the empty-list text
                    // below does not replace it. Rank "1", player "Guest" and score "120" give the
                    // row "1.  Guest  120".
                    for (const auto& s :
                         listOf<GameServicesScore>(scores.body, "scores", GameServicesStandInService::scoreFromJson))
                        content.rows.push_back(s.displayRank + ".  " + s.playerName + "  " + s.displayScore);
                    if (content.rows.empty()) content.rows = {"No scores yet."};
                    openView(LEADERBOARD_VIEW_DISMISSED, std::move(content));
                });
        });
}

void StandInGameServicesExtension::showAchievements() {
    StandInOverlay::Content content;
    content.title = "Achievements";
    if (!signedIn_) {
        content.rows = {"You are not signed in to Game Services."};
        openView(ACHIEVEMENTS_VIEW_DISMISSED, std::move(content));
        return;
    }
    client_->call("loadAchievements", Json::object(), [this, content](const StandInResult& result) mutable {
        if (!result.ok) {
            trace::Trace::write("GameServices: the achievements could not be loaded: " + result.error);
            content.rows = {"The achievements could not be loaded."};
        }
        for (const auto& a : listOf<GameServicesAchievement>(result.body, "achievements",
                                                             GameServicesStandInService::achievementFromJson))
            content.rows.push_back(achievementRow(a));
        // True just when the load succeeded without a readable achievement, as a failure has put
        // in its own message.
        if (content.rows.empty()) content.rows = {"No achievements yet."};
        openView(ACHIEVEMENTS_VIEW_DISMISSED, std::move(content));
    });
}

}  // namespace platform::ext::standin
