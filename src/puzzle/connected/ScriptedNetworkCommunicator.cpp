/*
 * Plays a social network from a fixture, for logins, boards and invites alike. A load joins
 * waiting_; when its delay ends, answer() builds the board's page, keeps it in answered_ and has
 * deliver() hand it to the handlers by id. Work meant for a later turn goes through later(), which
 * picks the task queue, a timer or, without a runtime, deferred_. destroy() sets destroyed_ and
 * resets alive_, so tasks already posted find nothing to do.
 */
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"

#include <algorithm>
#include <set>

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"

namespace puzzle::connected {

namespace {

using services::social::ILeaderboardItemData;
using services::social::LeaderboardData;

// Holds its own copy of the fixture row, so a page already handed out keeps its content after
// setPages() replaces the fixture's pages.
class ScriptedRow final : public ILeaderboardItemData {
public:
    ScriptedRow(const SocialFixture::Row& row, std::int32_t index) : row_(row), index_(index) {}

    [[nodiscard]] std::string uid() const override { return row_.uid; }
    [[nodiscard]] std::int32_t index() const override { return index_; }
    [[nodiscard]] bool isMine() const override { return row_.mine; }
    [[nodiscard]] bool isPlayApp() const override { return row_.playing; }
    [[nodiscard]] std::string fullName() const override { return row_.name; }
    [[nodiscard]] std::string picture() const override { return row_.picture; }
    // One-based for players: index 0 gives rank 1. A friend who does not play has index -1 and
    // rank 0.
    [[nodiscard]] std::int32_t rank() const override { return row_.playing ? index_ + 1 : 0; }
    [[nodiscard]] double score() const override { return row_.score; }

private:
    SocialFixture::Row row_;
    std::int32_t index_;
};

// Gives null when there is no context, no stage parameter or a null stage; the communicator then
// works without timers, through deferred_.
platform::runtime::Runtime* runtimeOf(const std::shared_ptr<core::IApplicationContext>& context) {
    if (!context) return nullptr;
    const auto params = context->getInitParameters();
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    return stage != nullptr && *stage != nullptr ? &(*stage)->runtime() : nullptr;
}

}  // namespace

ScriptedNetworkCommunicator::ScriptedNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context,
                                                         SocialFixture fixture)
    : context_(std::move(context)), fixture_(std::move(fixture)) {
    if (context_) eventBus_ = context_->getRealization<core::eventbus::IVelEventBus>();
    runtime_ = runtimeOf(context_);
    if (runtime_ != nullptr) runtimeAlive_ = runtime_->framesRef();
    // Logged in does not yet mean ready: ready_ stays false until the task from initialize() has
    // run, and loads made before that are answered with null.
    logged_ = fixture_.login == SocialFixture::Login::LoggedIn;
}

ScriptedNetworkCommunicator::~ScriptedNetworkCommunicator() {
    destroy();
}

void ScriptedNetworkCommunicator::initialize() {
    if (fixture_.login == SocialFixture::Login::LoggedIn && !ready_) later(0, [this] { becomeReady(); });
}

bool ScriptedNetworkCommunicator::isFBPossibleToUse() const {
    return fixture_.login != SocialFixture::Login::Unavailable;
}

void ScriptedNetworkCommunicator::loginToFB() {
    if (destroyed_) return;
    switch (fixture_.login) {
        case SocialFixture::Login::Unavailable:
            // Even this certain failure is put off, so the caller has returned from loginToFB()
            // before a listener hears the notice.
            later(0, [this] { fail(); });
            return;
        case SocialFixture::Login::LoggedIn:
            return;
        case SocialFixture::Login::Succeeds:
        case SocialFixture::Login::Fails:
            if (logged_ || loginInProgress_) return;
            loginInProgress_ = true;
            // Without a runtime the login just stays in progress: answerPending() does not end it,
            // only finishLogin() does.
            if (runtime_ != nullptr) {
                const bool ok = fixture_.login == SocialFixture::Login::Succeeds;
                // Guards against a stale timer. A first login captures 0; finishLogin(false) by
                // hand raises the count to 1, and a second login captures 1. When the first timer
                // fires, 0 no longer matches and the second login is left alone.
                const auto generation = loginGeneration_;
                later(fixture_.loginAfterMs, [this, ok, generation] {
                    if (generation == loginGeneration_ && loginInProgress_) finishLogin(ok);
                });
            }
            return;
    }
}

void ScriptedNetworkCommunicator::finishLogin(bool ok) {
    if (destroyed_) return;
    // The count and the flag change before any notice goes out, so a listener that calls
    // loginToFB() from the failure notice starts a fresh login.
    ++loginGeneration_;
    loginInProgress_ = false;
    if (ok) {
        logged_ = true;
        becomeReady();
    } else {
        fail();
    }
}

// Every load is recorded before anything else is decided, even one without a handler. pageSize and
// offset are only recorded; they do not shape the page that is answered.
void ScriptedNetworkCommunicator::loadLeaderboardDataById(std::string_view key, BoardHandler handler, bool usecached,
                                                          std::string_view timeFrame, int pageSize, int offset,
                                                          bool useFriends) {
    if (destroyed_) return;
    requests_.push_back(Request{std::string(key), std::string(timeFrame), usecached, useFriends, pageSize, offset});
    core::common::Logger::log("Social: load " + std::string(key) + " " + std::string(timeFrame) +
                              (useFriends ? " friends" : " own"));
    if (!handler || !*handler) return;
    // A load before the ready notice fails at once: its handler gets null inside this call and is
    // not kept.
    if (!ready_) {
        (*handler)(nullptr);
        return;
    }
    // A board not answered since the last setPages() falls through and waits like an uncached
    // load.
    if (usecached) {
        const auto it = answered_.find({std::string(key), std::string(timeFrame), useFriends});
        if (it != answered_.end()) {
            (*handler)(it->second);
            return;
        }
    }
    // The id lets deliver() find this entry again after the vector has changed. The timer below
    // carries the board and not the id, so it answers whoever waits for that board by then.
    waiting_.push_back(Waiting{nextId_++, std::string(key), std::string(timeFrame), useFriends, std::move(handler)});
    if (runtime_ != nullptr)
        later(fixture_.answerAfterMs,
              [this, k = std::string(key), f = std::string(timeFrame), useFriends] { answer(k, f, useFriends); });
}

// Drops each waiting entry that holds this handler, whatever its board. Their timers still fire,
// but answer() then finds no one to serve.
void ScriptedNetworkCommunicator::removeLoadingLeaderboardCallback(const BoardHandler& handler) {
    if (!handler) return;
    std::erase_if(waiting_, [&](const Waiting& w) { return w.handler == handler; });
}

// Only records the score; the fixture's boards stay as they are.
void ScriptedNetworkCommunicator::saveLeaderboard(std::string_view key, double score) {
    if (destroyed_) return;
    saves_.emplace_back(std::string(key), score);
}

void ScriptedNetworkCommunicator::sendFBInvite(const std::vector<std::string>& to,
                                               const std::optional<std::string>& title,
                                               const std::optional<std::string>& message, InviteCallback callback) {
    if (destroyed_) return;
    invites_.push_back(Invite{to, title, message});
    if (!callback) return;
    // Stays empty when not logged in, which the callback can tell from an empty list of ids.
    std::optional<std::vector<std::string>> invited;
    if (logged_) {
        invited = to;
        // With no ids given, the list is built from rows that neither play nor are the player's
        // own, in page order. A friend found on two boards is listed once, through `seen`.
        if (to.empty()) {
            std::set<std::string> seen;
            invited->clear();
            for (const auto& page : fixture_.pages)
                for (const auto& row : page.rows)
                    if (!row.playing && !row.mine && seen.insert(row.uid).second) invited->push_back(row.uid);
        }
    }
    later(0, [callback = std::move(callback), invited = std::move(invited)] { callback(invited); });
}

// Setting the flag first makes later() and the handlers' calls refuse new work. May run twice, as
// the destructor calls it again.
void ScriptedNetworkCommunicator::destroy() {
    destroyed_ = true;
    waiting_.clear();
    deferred_.clear();
    // With the runtime gone, the timers' destructors must not run, since they would reach for its
    // scheduler; release() gives the timers up instead.
    if (runtime_ != nullptr && runtimeAlive_.expired())
        for (auto& timer : timers_) (void)timer.release();
    timers_.clear();
    alive_.reset();
}

std::size_t ScriptedNetworkCommunicator::pending() const {
    return waiting_.size();
}

void ScriptedNetworkCommunicator::answerPending() {
    if (destroyed_) return;
    // Moved out first: an action may call later() and add to deferred_, and such additions wait
    // for the next call.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& action : deferred) {
        if (destroyed_) return;
        action();
    }
    // Collected after the deferred actions, so loads made by a listener of the ready notice are
    // answered in this same call. The list is a copy because answer() changes waiting_; a board
    // appears once, where it was first asked.
    std::vector<std::tuple<std::string, std::string, bool>> boards;
    for (const auto& w : waiting_) {
        const std::tuple board{w.key, w.timeFrame, w.useFriends};
        if (std::find(boards.begin(), boards.end(), board) == boards.end()) boards.push_back(board);
    }
    for (const auto& [key, timeFrame, useFriends] : boards) {
        if (destroyed_) return;
        answer(key, timeFrame, useFriends);
    }
}

// Takes the ids up front, so a load made by a handler during this call stays waiting. answered_ is
// untouched: a failure is not kept for usecached loads.
void ScriptedNetworkCommunicator::failPending() {
    std::vector<std::uint64_t> ids;
    for (const auto& w : waiting_) ids.push_back(w.id);
    deliver(ids, nullptr);
}

// Loads still waiting are answered from the new pages, since pageFor() reads the fixture only when
// the answer is due.
void ScriptedNetworkCommunicator::setPages(std::vector<SocialFixture::Page> pages) {
    fixture_.pages = std::move(pages);
    answered_.clear();
}

std::shared_ptr<LeaderboardData> ScriptedNetworkCommunicator::pageFor(std::string_view key, std::string_view timeFrame,
                                                                      bool useFriends) const {
    auto data = std::make_shared<LeaderboardData>();
    data->gameDivision = std::string(key);
    const SocialFixture::Page* page = fixture_.find(key, timeFrame, useFriends);
    // A board the fixture lacks gives an empty page, not null; null is kept for failed loads.
    if (page == nullptr) return data;
    // Counts players only: rows playing, not playing, playing get indexes 0, -1, 1 and so ranks 1,
    // 0, 2.
    std::int32_t playing = 0;
    for (const auto& row : page->rows)
        data->items.push_back(std::make_shared<ScriptedRow>(row, row.playing ? playing++ : -1));
    return data;
}

// Serves all loads waiting for the board at once. With a 100 ms delay and loads at 0 and 50 ms,
// the timer at 100 ms answers both and the one at 150 ms finds none.
void ScriptedNetworkCommunicator::answer(const std::string& key, const std::string& timeFrame, bool useFriends) {
    if (destroyed_) return;
    std::vector<std::uint64_t> ids;
    for (const auto& w : waiting_)
        if (w.key == key && w.timeFrame == timeFrame && w.useFriends == useFriends) ids.push_back(w.id);
    if (ids.empty()) return;
    auto page = pageFor(key, timeFrame, useFriends);
    // Stored before delivery, so a handler that loads the same board with usecached gets this page
    // inside its call.
    answered_[{key, timeFrame, useFriends}] = page;
    deliver(ids, page);
}

void ScriptedNetworkCommunicator::deliver(const std::vector<std::uint64_t>& ids,
                                          const std::shared_ptr<LeaderboardData>& page) {
    // A handler may load, drop other handlers or destroy this: each one is looked up again before its call.
    for (const auto id : ids) {
        if (destroyed_) return;
        const auto it = std::find_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; });
        if (it == waiting_.end()) continue;
        // Taken out and erased before the call: the handler may add to waiting_, which would
        // invalidate the iterator, and pending() must no longer count it.
        const BoardHandler handler = std::move(it->handler);
        waiting_.erase(it);
        (*handler)(page);
    }
}

// Runs an action on a later turn, or drops it once this object is destroyed or the runtime has
// gone. Without a runtime the delay is ignored and the action waits for answerPending().
void ScriptedNetworkCommunicator::later(int delayMs, std::function<void()> action) {
    if (destroyed_) return;
    // Must come before any use of runtime_, a plain pointer that does not show that the runtime
    // has ended.
    if (runtime_ != nullptr && runtimeAlive_.expired()) return;
    if (runtime_ == nullptr) {
        deferred_.push_back(std::move(action));
        return;
    }
    std::weak_ptr<int> alive = alive_;
    if (delayMs <= 0) {
        runtime_->tasks().post([alive, action = std::move(action)] {
            if (alive.lock()) action();
        });
        return;
    }
    // The timer's end is heard on the task queue, where finished timers can be let go safely.
    auto timer = std::make_unique<platform::runtime::Timer>(runtime_->timers(), delayMs, 1);
    timer->addEventListener(platform::runtime::TimerEvent::TIMER_COMPLETE,
                            [this, alive, action = std::move(action)](platform::events::Event&) {
                                // The task holds its own copy of the action, because erasing the
                                // finished timer also destroys the listener that held the first
                                // one.
                                runtime_->tasks().post([this, alive, action] {
                                    if (!alive.lock()) return;
                                    std::erase_if(timers_, [](const auto& t) { return !t->running(); });
                                    action();
                                });
                            });
    timer->start();
    timers_.push_back(std::move(timer));
}

void ScriptedNetworkCommunicator::becomeReady() {
    if (destroyed_) return;
    // Set before the notice, so a listener can load boards straight from it.
    ready_ = true;
    notify(LEADERBOARD_COMMUNICATOR_IS_READY);
}

void ScriptedNetworkCommunicator::fail() {
    if (destroyed_) return;
    loginInProgress_ = false;
    notify(LEADERBOARD_COMMUNICATOR_FAILED);
}

void ScriptedNetworkCommunicator::notify(std::string_view type) {
    if (eventBus_) eventBus_->dispatchDisplayEventWith(type);
}

}  // namespace puzzle::connected
