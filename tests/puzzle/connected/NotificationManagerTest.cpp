// The come-back notifications and the push manager over scripted extensions on the manual clock, with the game's
// own texts in en-US and de-DE.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "platform/ext/ILocalNotificationExtension.hpp"
#include "platform/ext/IPushNotificationExtension.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/connected/NotificationManager.hpp"
#include "puzzle/connected/PushNotificationEvent.hpp"
#include "puzzle/connected/PushNotificationsManager.hpp"
#include "support/DataWorld.hpp"

namespace puzzle::connected {
namespace {

using platform::ext::ILocalNotificationExtension;
using platform::ext::IPushNotificationExtension;
using platform::ext::LocalNotificationEvent;
using platform::ext::PushNotificationExtensionEvent;
using ::testing::HasSubstr;

// The scripted schedule is keyed by these two ids, so they have to differ: with equal ids the
// second scheduling would overwrite the first, and the checks for two entries would fail.
constexpr int k2Day = NotificationManager::NOTIFICATION_PLEASECOMEBACK_2DAY_ID;
constexpr int k7Day = NotificationManager::NOTIFICATION_PLEASECOMEBACK_7DAY_ID;

/// A device's local notifications: what is scheduled, on the wall clock of a manual clock.
class ScriptedLocalNotifications final : public ILocalNotificationExtension {
public:
    struct Scheduled {
        // An absolute wall-clock time fixed at scheduling, so advancing the clock later leaves it
        // alone. That is how the tests tell which arming an entry came from.
        std::int64_t fireAtMs = 0;
        std::string title;
        std::string message;
        std::string fifth;
        nlohmann::ordered_json extra;
    };

    // The clock is held by reference and must outlive the device, so the tests declare it first.
    ScriptedLocalNotifications(const platform::time::IClock& clock, bool supported)
        : clock_(clock), supported_(supported) {}

    [[nodiscard]] bool isSupported() const override { return supported_; }
    void registerForNotifications() override { ++registrations; }
    void setBadgeNumber(int number) override { badges.push_back(number); }
    void scheduleNotification(int id, double secondsFromNow, const std::string& title, const std::string& message,
                              const std::string& fifth, const nlohmann::ordered_json& extra) override {
        // Counts schedule and cancel requests alone. Registrations and badge changes are kept
        // apart, so a test that wants no contact with the device has to check those as well.
        ++calls;
        // Assigning by id replaces an entry already waiting under that id. The delay in seconds
        // becomes milliseconds on top of the current time: 172800 s adds 172,800,000 ms.
        scheduled[id] = {clock_.wallClockMs() + static_cast<std::int64_t>(secondsFromNow * 1000), title, message, fifth,
                         extra};
    }
    void cancelNotification(int id) override {
        ++calls;
        // Recorded even when nothing waits under the id, so the list shows what the manager asked
        // for and not what was really removed.
        cancelled.push_back(id);
        scheduled.erase(id);
    }

    /// The device delivers one (as the loop would, on its own turn): it leaves the schedule.
    void deliver(std::string_view type, int id) {
        const auto it = scheduled.find(id);
        // Copied, because the erase below invalidates the iterator. An id that was never scheduled
        // is still delivered, with filler texts and an extra that carries the id, which lets a
        // test send an id the manager does not know.
        const Scheduled s = it != scheduled.end() ? it->second : Scheduled{0, "t", "m", "", {{"id", id}}};
        // Has to come before the dispatch: a listener may schedule the same id again while it
        // handles the event, and erasing afterwards would throw that new entry away.
        scheduled.erase(id);
        LocalNotificationEvent event{std::string(type), s.title, s.message, s.extra};
        dispatchEvent(event);
    }

    std::map<int, Scheduled> scheduled;
    std::vector<int> cancelled;
    std::vector<int> badges;
    int registrations = 0;
    int calls = 0;

private:
    const platform::time::IClock& clock_;
    bool supported_;
};

/// The game's texts read from its locale files; getString answers in the current language.
class LocaleTexts final : public core::localization::ILocalizationManager {
public:
    LocaleTexts() {
        // A file that fails to load marks the test as failed but leaves its table empty and goes
        // on, since googletest's fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        for (const char* locale : {"en-US", "de-DE"}) {
            pugi::xml_document doc;
            const std::string path =
                std::string(SOLIVA_SOURCE_DIR) + "/assets/data/locale/" + locale + "/localization.xml";
            EXPECT_TRUE(doc.load_file(path.c_str())) << path;
            // Takes text elements at any depth of the document. If a key occurs twice, the later
            // one in document order wins.
            for (const auto& node : doc.select_nodes("//text"))
                texts_[locale][node.node().attribute("key").value()] = node.node().text().get();
        }
    }
    void init() override {}
    void addXMLLanguageData(const pugi::xml_node&, std::string_view) override {}
    [[nodiscard]] std::optional<std::string> getString(std::string_view id, std::string_view, bool) override {
        // Indexing creates an empty table for a language that was not loaded, so such a language
        // gives nullopt for each id instead of falling back to another one.
        const auto& table = texts_[language_];
        const auto it = table.find(std::string(id));
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    void defineSubstitution(std::string_view, std::optional<std::string>) override {}
    [[nodiscard]] const std::string& currentLanguage() const override { return language_; }
    void setCurrentLanguage(std::string_view locale) override { language_ = std::string(locale); }
    [[nodiscard]] const std::string& replacementSeparator() const override { return separator_; }
    void setReplacementSeparator(std::string separator) override { separator_ = std::move(separator); }
    [[nodiscard]] bool initialized() const override { return true; }
    void setInitialized(bool) override {}
    void destroy() override {}

    // Reads a named locale whatever the current language is. A missing key comes back as an empty
    // string, unlike the nullopt of getString, so a test comparing texts should first make sure
    // that they are not empty.
    [[nodiscard]] std::string text(const std::string& locale, const std::string& key) { return texts_[locale][key]; }

private:
    // Locale first, then key, then text.
    std::map<std::string, std::map<std::string, std::string>> texts_;
    std::string language_ = "en-US";
    std::string separator_ = "%";
};

// Members are built in the order they are declared and destroyed in reverse: the device refers to
// the clock, and the manager is given the device and the texts. Moving the manager up would hand
// it members that are not yet built.
class ComeBackNotifications : public ::testing::Test {
protected:
    void SetUp() override { manager.initialize(); }

    // Measured from the clock's position at the time of the call, so a test must have the clock at
    // the moment of arming when it compares fire times.
    std::int64_t wallAfter(double seconds) const {
        return clock.wallClockMs() + static_cast<std::int64_t>(seconds * 1000);
    }

    platform::time::ManualClock clock;
    std::shared_ptr<LocaleTexts> texts = std::make_shared<LocaleTexts>();
    std::shared_ptr<ScriptedLocalNotifications> device = std::make_shared<ScriptedLocalNotifications>(clock, true);
    NotificationManager manager{device, texts};
};

TEST_F(ComeBackNotifications, InitializeRegistersAndClearsTheBadge) {
    EXPECT_EQ(device->registrations, 1);
    EXPECT_THAT(device->badges, ::testing::ElementsAre(0));
    // Initializing alone arms nothing; the two reminders appear once
    // schedulePleaseComeBackNotifications runs.
    EXPECT_TRUE(device->scheduled.empty());
}

TEST_F(ComeBackNotifications, ThreeLevelStartsLeaveOneOfEachTimedFromTheThird) {
    for (int start = 0; start < 3; ++start) {
        manager.schedulePleaseComeBackNotifications();
        // The starts fall at 0, 90 and 180 s after the beginning and the loop leaves the clock at
        // 270 s, so it is set back by 90 s below. Timing kept from the first start would show up
        // as 180,000 ms too early.
        clock.advance(90'000);
    }
    clock.advance(-90'000);  // back to the third start
    ASSERT_EQ(device->scheduled.size(), 2u);
    // Two days are 2 x 86400 = 172800 s and seven days 7 x 86400 = 604800 s.
    EXPECT_EQ(device->scheduled.at(k2Day).fireAtMs, wallAfter(172800));
    EXPECT_EQ(device->scheduled.at(k7Day).fireAtMs, wallAfter(604800));
    // The event built in deliver() has no id field of its own, so the id must travel in the extra
    // object for a listener to learn which notification arrived.
    EXPECT_EQ(device->scheduled.at(k2Day).extra, nlohmann::ordered_json({{"id", k2Day}}));
    EXPECT_EQ(device->scheduled.at(k7Day).extra, nlohmann::ordered_json({{"id", k7Day}}));
    for (const auto& [id, s] : device->scheduled) EXPECT_EQ(s.fifth, "") << id;
    // Every arming cancels both first.
    EXPECT_EQ(std::count(device->cancelled.begin(), device->cancelled.end(), k2Day), 3);
    // Three armings give three cancels for each id, the first arming included, when nothing was
    // waiting yet.
    EXPECT_EQ(std::count(device->cancelled.begin(), device->cancelled.end(), k7Day), 3);
}

TEST_F(ComeBackNotifications, TextsFollowTheLanguageAtArmingAndTheTwoDayMessageIsItsTitle) {
    for (const char* locale : {"en-US", "de-DE"}) {
        SCOPED_TRACE(locale);
        texts->setCurrentLanguage(locale);
        // Opened anew for each locale, so the last line looked at below belongs to this arming and
        // not to the previous language's.
        platform::trace::TraceCapture trace;
        manager.schedulePleaseComeBackNotifications();
        const auto& twoDay = device->scheduled.at(k2Day);
        const auto& sevenDay = device->scheduled.at(k7Day);
        const std::string title1 = texts->text(locale, "localNotification_title1");
        // text() gives an empty string for a missing key, and two empty strings would compare
        // equal, so the checks below mean something only once the title is known to exist.
        ASSERT_FALSE(title1.empty());
        EXPECT_EQ(twoDay.title, title1);
        EXPECT_EQ(twoDay.message, title1);
        EXPECT_EQ(sevenDay.title, texts->text(locale, "localNotification_title2"));
        // Either body is accepted here, since the choice may differ from one arming to the next.
        // The set having two members shows that the bodies are different texts.
        const std::set<std::string> bodies = {texts->text(locale, "localNotification_body1"),
                                              texts->text(locale, "localNotification_body2")};
        EXPECT_EQ(bodies.size(), 2u);
        EXPECT_EQ(bodies.count(sevenDay.message), 1u) << sevenDay.message;
        ASSERT_FALSE(trace.lines().empty());
        // The last traced line has to name the body that was picked, so the trace and the schedule
        // must agree on one choice.
        EXPECT_THAT(trace.lines().back(), HasSubstr(sevenDay.message));
    }
    // Without a difference between the locales, a manager that ignored the current language would
    // pass the loop above.
    EXPECT_NE(texts->text("en-US", "localNotification_title1"), texts->text("de-DE", "localNotification_title1"));
}

TEST_F(ComeBackNotifications, EachArmingMayPickEitherBody) {
    std::set<std::string> picked;
    // Stops as soon as both bodies have been seen. Were each choice an even and independent draw,
    // 64 armings with the same body would have a chance of 2 in 2^64, so the limit does not make
    // the test flaky.
    for (int i = 0; i < 64 && picked.size() < 2; ++i) {
        manager.schedulePleaseComeBackNotifications();
        picked.insert(device->scheduled.at(k7Day).message);
    }
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(ComeBackNotifications, DeliveryOfAComeBackNotificationArmsBothFromThatMoment) {
    for (const int delivered : {k2Day, k7Day}) {
        for (const auto type :
             {ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, ILocalNotificationExtension::RESUMED_FROM}) {
            SCOPED_TRACE(std::to_string(delivered) + " " + std::string(type));
            manager.schedulePleaseComeBackNotifications();
            // An hour passes, so an entry left from the earlier arming would lie 3,600,000 ms
            // before the time expected below. That shows the notification that was not delivered
            // is timed afresh too.
            clock.advance(3'600'000);
            // Emptied so that the first badge value seen afterwards is the one set in answer to
            // this delivery.
            device->badges.clear();
            device->deliver(type, delivered);
            // The delivered id left the schedule in deliver(), so two entries mean that it was
            // armed again.
            ASSERT_EQ(device->scheduled.size(), 2u);
            EXPECT_EQ(device->scheduled.at(k2Day).fireAtMs, wallAfter(172800));
            EXPECT_EQ(device->scheduled.at(k7Day).fireAtMs, wallAfter(604800));
            ASSERT_FALSE(device->badges.empty());
            EXPECT_EQ(device->badges.front(), 0);
        }
    }
}

TEST_F(ComeBackNotifications, AnotherDeliveredIdIsOnlyCancelled) {
    manager.schedulePleaseComeBackNotifications();
    // A copy of the schedule, to compare fire times after the delivery.
    const auto before = device->scheduled;
    device->cancelled.clear();
    device->badges.clear();
    // 77 was never scheduled, so deliver() sends its filler entry with 77 in the extra. The
    // manager cancels that id and leaves its own two reminders as they were.
    device->deliver(ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, 77);
    EXPECT_THAT(device->cancelled, ::testing::ElementsAre(77));
    EXPECT_THAT(device->badges, ::testing::Each(0));
    // Each(0) also holds for an empty list, so this line is what proves that the badge was reset
    // at all.
    EXPECT_FALSE(device->badges.empty());
    ASSERT_EQ(device->scheduled.size(), 2u);
    EXPECT_EQ(device->scheduled.at(k2Day).fireAtMs, before.at(k2Day).fireAtMs);
    EXPECT_EQ(device->scheduled.at(k7Day).fireAtMs, before.at(k7Day).fireAtMs);
}

TEST_F(ComeBackNotifications, CancelByIdClearsTheBadgeFirst) {
    manager.schedulePleaseComeBackNotifications();
    device->badges.clear();
    // Cancelling one reminder leaves the other waiting, and the badge is set to 0 exactly once.
    manager.cancelNotificationById(k2Day);
    EXPECT_THAT(device->badges, ::testing::ElementsAre(0));
    EXPECT_EQ(device->scheduled.count(k2Day), 0u);
    EXPECT_EQ(device->scheduled.count(k7Day), 1u);
}

TEST(ComeBackNotificationsUnsupported, NothingIsAskedOfTheDevice) {
    platform::time::ManualClock clock;
    auto device = std::make_shared<ScriptedLocalNotifications>(clock, false);
    NotificationManager manager(device, std::make_shared<LocaleTexts>());
    manager.initialize();
    manager.schedulePleaseComeBackNotifications();
    manager.cancelNotificationById(k2Day);
    // The event is dispatched even though the device reports no support. An empty schedule
    // afterwards shows that the manager did not arm in answer to it.
    device->deliver(ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, k2Day);
    EXPECT_EQ(device->registrations, 0);
    // Registrations and badges are not part of this count, which is why they have checks of their
    // own.
    EXPECT_EQ(device->calls, 0);
    EXPECT_TRUE(device->badges.empty());
    EXPECT_TRUE(device->scheduled.empty());

    // With neither extension nor texts, the three calls must return without touching either
    // pointer; the test passes by not crashing.
    NotificationManager without(nullptr, nullptr);  // no extension at all
    without.initialize();
    without.schedulePleaseComeBackNotifications();
    without.cancelNotificationById(k7Day);
}

TEST(ComeBackNotificationsTeardown, ADeliveryAfterTheManagerWentTouchesNothing) {
    platform::time::ManualClock clock;
    auto device = std::make_shared<ScriptedLocalNotifications>(clock, true);
    {
        NotificationManager manager(device, std::make_shared<LocaleTexts>());
        manager.initialize();
        manager.schedulePleaseComeBackNotifications();
    }
    // The test still holds the device, so the event goes out after the manager's destruction. The
    // two-day entry leaves by its delivery; a listener still attached would arm it again. The
    // seven-day entry remaining shows that destroying the manager does not cancel what is
    // scheduled.
    device->deliver(ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, k2Day);
    EXPECT_TRUE(device->scheduled.count(k7Day) == 1u && device->scheduled.count(k2Day) == 0u);
}

/// A device's push service: what the manager asked of it, and the events it sends.
class ScriptedPush final : public IPushNotificationExtension {
public:
    ScriptedPush(bool supported, bool available) : supported_(supported), available_(available) {}
    [[nodiscard]] bool isSupported() const override { return supported_; }
    [[nodiscard]] bool areNotificationsAvailable() const override { return available_; }
    void initOneSignal(const std::string& appId, const std::string& projectNumber, bool flag) override {
        // Joined into one string so that a single comparison covers all three arguments, for
        // example "app|123456789012|true".
        inits.push_back(appId + "|" + projectNumber + "|" + (flag ? "true" : "false"));
    }
    // The parameter hides the member of the same name, hence the explicit this.
    void setTags(const nlohmann::ordered_json& tags) override { this->tags.push_back(tags); }
    void send(std::string_view type, PushNotificationExtensionEvent::Data data) {
        PushNotificationExtensionEvent event{std::string(type), std::move(data)};
        dispatchEvent(event);
    }

    std::vector<std::string> inits;
    std::vector<nlohmann::ordered_json> tags;

private:
    bool supported_;
    bool available_;
};

using PushData = PushNotificationExtensionEvent::Data;

/// The fields of a push event that a case sets; the others empty.
PushData pushData(const std::function<void(PushData&)>& fill) {
    PushData data{};
    // Set before fill runs, so a case that gives its own badge, such as 3, overrides it.
    data.badge = 0;
    fill(data);
    return data;
}

/// The game's event bus over a bare context.
std::shared_ptr<core::eventbus::EventBusProxy> makeBus() {
    // Static, so the context given to each proxy by reference stays alive after this function
    // returns. The buses share it, but each call makes a proxy of its own.
    static const auto context = std::make_shared<puzzledata_test::MapContext>();
    return std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
}

std::vector<std::string> pushLines(const platform::trace::TraceCapture& trace) {
    std::vector<std::string> out;
    // Lines without "Push:" are dropped, so exact counts in the tests are not upset by traces from
    // elsewhere.
    for (const auto& line : trace.lines())
        if (line.find("Push:") != std::string::npos) out.push_back(line);
    return out;
}

TEST(PushNotifications, UnsupportedOrUnavailableStaysIdleAfterOneLine) {
    // The middle case is neither supported nor available and expects "not supported", which fixes
    // the order of the two questions: support comes before availability.
    const struct {
        bool supported;
        bool available;
        const char* line;
    } cases[] = {{false, true, "not supported"}, {false, false, "not supported"}, {true, false, "not available"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto bus = makeBus();
        auto push = std::make_shared<ScriptedPush>(c.supported, c.available);
        // Opened before the manager is built, so a line written during construction counts towards
        // the single one expected.
        platform::trace::TraceCapture trace;
        PushNotificationsManager manager(bus, push, {"app", "123456789012"});
        // Both sources are tried, the push service and the bus. An idle manager must answer
        // neither with tags nor with a further line.
        push->send(IPushNotificationExtension::TOKEN_REGISTERED, pushData([&](PushData& d) { d.token = "tok"; }));
        bus->dispatchDisplayEventWith(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL,
                                      nlohmann::ordered_json{{"level", "1"}});
        EXPECT_TRUE(push->inits.empty());
        EXPECT_TRUE(push->tags.empty());
        const auto lines = pushLines(trace);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(c.line));
    }
    PushNotificationsManager none(nullptr, nullptr, {});  // no extension, no bus
}

class PushSetUp : public ::testing::Test {
protected:
    std::shared_ptr<core::eventbus::EventBusProxy> bus = makeBus();
    std::shared_ptr<ScriptedPush> push = std::make_shared<ScriptedPush>(true, true);
    // Declared before the manager so that it also captures what construction traces. The manager
    // is destroyed first, while the bus and the extension still exist.
    platform::trace::TraceCapture trace;
    PushNotificationsManager manager{bus, push, {"guid-of-the-app", "123456789012"}};
};

TEST_F(PushSetUp, RegistersWithTheAccountAndTracesTheTokenAsItsLengthOnly) {
    EXPECT_THAT(push->inits, ::testing::ElementsAre("guid-of-the-app|123456789012|true"));
    // Forty equal letters: the line must show the length, 40, and no traced line, from any source,
    // may contain even four of them in a row.
    const std::string token(40, 'T');
    push->send(IPushNotificationExtension::TOKEN_REGISTERED, pushData([&](PushData& d) { d.token = token; }));
    push->send(IPushNotificationExtension::TOKEN_REGISTRATION_FAILED, pushData([&](PushData& d) {
                   d.errorId = "e7";
                   d.errorMessage = "refused";
               }));
    push->send(IPushNotificationExtension::ALERT_DISMISSED, pushData([&](PushData& d) { d.alert = "gone"; }));
    const auto lines = pushLines(trace);
    // Three events, three lines: building a manager with a working extension adds no push line of
    // its own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr("40"));
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find("TTTT"), std::string::npos) << line;
    EXPECT_THAT(lines[1], HasSubstr("e7"));
    EXPECT_THAT(lines[1], HasSubstr("refused"));
    EXPECT_THAT(lines[2], HasSubstr("gone"));
}

TEST_F(PushSetUp, APushedPayloadIsTracedCutToItsFirst200BytesAndNeverActedOn) {
    // The opening is 9 bytes long and 200 letters follow, so the first 200 bytes are the opening
    // plus 191 letters and the first "TAIL" begins at offset 209. Filling up in steps of four ends
    // at 65,537 bytes.
    std::string payload = "{\"head\":\"";
    payload += std::string(200, 'p');
    while (payload.size() < 64 * 1024) payload += "TAIL";
    for (const auto type :
         {IPushNotificationExtension::NOTIFICATION_RECEIVED, IPushNotificationExtension::RESUMED_FROM}) {
        SCOPED_TRACE(std::string(type));
        // Cleared for each type so that exactly one line can be expected from each event.
        trace.clear();
        push->send(type, pushData([&](PushData& d) {
                       d.notificationType = "note";
                       d.payload = payload;
                       d.badge = 3;
                       d.title = "hello";
                   }));
        const auto lines = pushLines(trace);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(payload.substr(0, 200)));
        // Finding 200 bytes of the payload but not 201 pins the cut to the exact byte.
        EXPECT_EQ(lines[0].find(payload.substr(0, 201)), std::string::npos);
        EXPECT_EQ(lines[0].find("TAIL"), std::string::npos);
        // With 200 bytes of payload in the line, fewer than 200 are left for the title, the type
        // and the rest.
        EXPECT_LT(lines[0].size(), 400u);
        EXPECT_THAT(lines[0], HasSubstr("hello"));
    }
    // The payload sets no tags, and the one init is the one made during construction.
    EXPECT_TRUE(push->tags.empty());
    EXPECT_EQ(push->inits.size(), 1u);
}

TEST_F(PushSetUp, AControlCharacterInAPayloadCannotStartALineOfItsOwn) {
    push->send(IPushNotificationExtension::NOTIFICATION_RECEIVED,
               pushData([&](PushData& d) { d.payload = "x\nError: forged\r\x1b[2J"; }));
    const auto lines = pushLines(trace);
    ASSERT_EQ(lines.size(), 1u);
    // A newline, a carriage return or an escape character kept as it is would break the line or
    // steer a terminal, so none may remain in it.
    EXPECT_EQ(lines[0].find_first_of("\r\n\x1b"), std::string::npos) << lines[0];
    for (const auto& line : trace.lines()) EXPECT_FALSE(line.starts_with("Error: ")) << line;
}

TEST_F(PushSetUp, TheBusNoticeSetsTagsAndDestroyStopsEveryListener) {
    bus->dispatchDisplayEventWith(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL,
                                  nlohmann::ordered_json{{"levelsDone", "3"}});
    ASSERT_EQ(push->tags.size(), 1u);
    EXPECT_EQ(push->tags[0], nlohmann::ordered_json({{"levelsDone", "3"}}));
    // Data that is not a JSON object cannot serve as tags, so the notice is dropped and the count
    // stays at one.
    bus->dispatchDisplayEventWith(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL, std::string("not an object"));
    EXPECT_EQ(push->tags.size(), 1u);

    manager.destroy();
    // Emptied after destroy, so that the final check sees just what the two later events might
    // cause.
    trace.clear();
    bus->dispatchDisplayEventWith(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL,
                                  nlohmann::ordered_json{{"levelsDone", "4"}});
    // The bus and the extension outlive destroy() and still send, so silence here means that the
    // manager took its listeners off both.
    push->send(IPushNotificationExtension::TOKEN_REGISTERED, pushData([&](PushData& d) { d.token = "tok"; }));
    EXPECT_EQ(push->tags.size(), 1u);
    EXPECT_TRUE(pushLines(trace).empty());
}

}  // namespace
}  // namespace puzzle::connected
