// The environment: identities kept in the data folder across runs, session ids, device facts, window state and
// orientation, game-play contexts, counters and flags, and how input states combine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/amf/Amf3.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/runtime/DeviceCapabilities.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"

namespace {

namespace fs = std::filesystem;
using platform::runtime::SequentialIdGenerator;
using platform::runtime::UuidGenerator;
using services::analytics::SessionInfo;
using namespace services::analytics::sdk;

// regex_match must cover the whole string, so an id with extra characters fails. Only A to F pass
// as hex letters, so a lower-case id fails too. Just the 8-4-4-4-12 shape is checked, not any
// version digit inside it.
bool isUpperCaseId(const std::string& id) {
    static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    return std::regex_match(id, form);
}

// The braces fill DeviceFacts by position: os, screen resolution, language, player.
// SessionAndDeviceFacts checks each value separately, so swapping two of them here breaks that
// test.
AirEnvironment::DeviceFacts phone() {
    return {"Android 13", "1080x2400", "de", "AndroidPlayer version=AND 1,0"};
}

// Positional as well: app version, app id, host id, session id. The session id is set here, so an
// environment built from it uses "session-1" and does not make its own.
const SessionInfo kSession("1.0.37", "APP-ID", "HOST-ID", "session-1");

// Each test gets a folder of its own under /tmp, so identities written by one test cannot be found
// by another. A test plays a restart by building new objects over the same root_.
class AirEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/soliva-analytics-env-XXXXXX";
        // mkdtemp overwrites the X characters in place, which is why pattern is a writable array
        // and not a pointer to a literal. root_ takes the name only after the call succeeded.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // A file that cannot be opened gives an empty string, not an error, so callers cannot tell a
    // missing file from an empty one. Binary mode keeps the AMF bytes unchanged.
    [[nodiscard]] std::string fileText(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        // The identity files sit in a subfolder that does not exist in a new root_, and an
        // ofstream does not create folders.
        fs::create_directories((root_ / name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // bytes are on disk before a test builds its environment.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    // The identity a file holds, as the environment would read it.
    [[nodiscard]] std::optional<std::string> storedId(const std::string& name) const {
        // Three outcomes give nullopt: the bytes do not decode, they hold no value, or the first
        // value is not a string. An empty optional never equals an id, so a missing file fails the
        // comparisons in the tests.
        const auto decoded = platform::amf::decodeFirst(fileText(name));
        if (!decoded.ok || decoded.values.empty() || decoded.values.front().string() == nullptr) return std::nullopt;
        return *decoded.values.front().string();
    }

    fs::path root_;
};

TEST_F(AirEnvironmentTest, FirstRunWritesBothIdentitiesAndASecondRunReadsThemBack) {
    std::string userId;
    std::string deviceId;
    std::string firstInstance;
    {
        // The inner block ends the first run: its files, generator and trace are destroyed before
        // the second set is built, and only the folder and the three copied strings remain.
        platform::files::PrivateFiles files(root_);
        UuidGenerator ids;
        platform::trace::TraceCapture trace;
        const AirEnvironment first(kSession, files, ids, phone());
        userId = first.userId();
        deviceId = first.deviceId();
        firstInstance = first.appInstanceId();

        EXPECT_TRUE(isUpperCaseId(userId)) << userId;
        EXPECT_TRUE(isUpperCaseId(deviceId)) << deviceId;
        EXPECT_TRUE(isUpperCaseId(firstInstance)) << firstInstance;
        // The two identities must come from separate draws; one id used for both would pass the
        // shape checks above.
        EXPECT_NE(userId, deviceId);
        EXPECT_EQ(storedId("AnalyticsEvents/UserId.txt"), userId);
        EXPECT_EQ(storedId("AnalyticsEvents/DeviceId.txt"), deviceId);
        // The missing files were reported, the writes were not.
        ASSERT_EQ(trace.lines().size(), 2u);
        // The order of the lines shows that the user id is loaded before the device id. Only the
        // prefix is compared, because the reason that follows it comes from the file layer.
        EXPECT_TRUE(trace.lines()[0].starts_with("AirEnvironment => loadData UserId: ERROR = ")) << trace.lines()[0];
        EXPECT_TRUE(trace.lines()[1].starts_with("AirEnvironment => loadData DeviceId: ERROR = ")) << trace.lines()[1];
    }
    // A restart: a new process with new objects on the same folder.
    platform::files::PrivateFiles files(root_);
    UuidGenerator ids;
    platform::trace::TraceCapture trace;
    const AirEnvironment second(kSession, files, ids, phone());
    // Both identities come back from disk, while the app instance id is expected to differ because
    // it belongs to one run and has no file.
    EXPECT_EQ(second.userId(), userId);
    EXPECT_EQ(second.deviceId(), deviceId);
    EXPECT_NE(second.appInstanceId(), firstInstance);
    // Nothing is logged this time, since a load that finds its file is silent.
    EXPECT_TRUE(trace.lines().empty());
    // Only the two identity files, no temporary left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "AnalyticsEvents"))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order, so the names are sorted before they
    // are compared with a fixed list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DeviceId.txt", "UserId.txt"}));
}

TEST_F(AirEnvironmentTest, AnUnreadableUserIdIsReplacedAndTheDeviceIdKept) {
    // A valid id already in upper case, so it must come back character for character. Any
    // regeneration of the device id would show as a difference.
    const std::string kept = "0A0B0C0D-0000-4000-8000-00000000DEAD";
    struct Row {
        const char* what;
        std::string bytes;
    };
    // The rows fail at different stages: no bytes at all, a text that decodes but is empty, bytes
    // that do not decode, and a number where a text is expected. The explicit length 14 covers 5
    // escaped bytes, the 8 characters of " garbage" and the closing NUL.
    const std::vector<Row> rows = {
        {"empty file", ""},
        {"empty text", platform::amf::encode(platform::amf::Value(std::string()))},
        {"not AMF", std::string("\x06\xff\xff\xff\xff garbage", 14)},
        {"not a text", platform::amf::encode(platform::amf::Value(std::int32_t{42}))},
    };
    for (const auto& row : rows) {
        // Adds the row's label to every failure inside this pass of the loop, which would
        // otherwise not say which bytes were on disk.
        SCOPED_TRACE(row.what);
        // Both files are written again for each row, because the previous pass left a valid
        // replacement in UserId.txt that would hide the next bad input.
        writeFile("AnalyticsEvents/UserId.txt", row.bytes);
        writeFile("AnalyticsEvents/DeviceId.txt", platform::amf::encode(platform::amf::Value(kept)));
        platform::files::PrivateFiles files(root_);
        SequentialIdGenerator ids;
        platform::trace::TraceCapture trace;
        const AirEnvironment env(kSession, files, ids, phone());

        EXPECT_TRUE(isUpperCaseId(env.userId())) << env.userId();
        // The replacement must also reach the disk. If it lived only in memory, the user would get
        // another identity at every start.
        EXPECT_EQ(storedId("AnalyticsEvents/UserId.txt"), env.userId());
        EXPECT_EQ(env.deviceId(), kept);
        // Exactly one line: the bad user id was reported, while saving its replacement and loading
        // the device id logged nothing.
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_TRUE(trace.lines()[0].starts_with("AirEnvironment => loadData UserId: ERROR = ")) << trace.lines()[0];
    }
}

TEST_F(AirEnvironmentTest, AFailedWriteIsLoggedAndTheIdentityServesThisRun) {
    // Files without a data folder refuse every read and write.
    platform::files::PrivateFiles files;
    SequentialIdGenerator ids;
    platform::trace::TraceCapture trace;
    const AirEnvironment env(SessionInfo("1", "A", "H"), files, ids, phone());

    // Ids are still generated when they can be neither read nor stored, so the rest of the run has
    // usable values.
    EXPECT_TRUE(isUpperCaseId(env.userId()));
    EXPECT_TRUE(isUpperCaseId(env.deviceId()));
    EXPECT_NE(env.userId(), env.deviceId());
    // The sequence is load then save for the user id, then the same for the device id, so one
    // identity is finished before the next begins. Failed loads and failed saves carry different
    // prefixes.
    const std::vector<std::string> prefixes = {
        "AirEnvironment => loadData UserId: ERROR = ", "AirFileSystem => saveData UserId: ERROR = ",
        "AirEnvironment => loadData DeviceId: ERROR = ", "AirFileSystem => saveData DeviceId: ERROR = "};
    // An ASSERT and not an EXPECT, because the loop indexes the trace by the length of prefixes.
    // It also catches extra lines.
    ASSERT_EQ(trace.lines().size(), prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        EXPECT_TRUE(trace.lines()[i].starts_with(prefixes[i])) << trace.lines()[i];
        // Strictly longer than the prefix means that some reason text follows "ERROR = ".
        EXPECT_GT(trace.lines()[i].size(), prefixes[i].size()) << "no reason given: " << trace.lines()[i];
    }
}

TEST_F(AirEnvironmentTest, SessionAndDeviceFacts) {
    platform::files::PrivateFiles files(root_);
    SequentialIdGenerator ids;
    AirEnvironment given(kSession, files, ids, phone());
    // A session id that is supplied is kept as it is: "session-1" stays in lower case, unlike the
    // generated ids checked further down.
    EXPECT_EQ(given.sessionId(), "session-1");
    EXPECT_EQ(given.appId(), "APP-ID");
    EXPECT_EQ(given.hostId(), "HOST-ID");
    EXPECT_EQ(given.appVersion(), "1.0.37");
    EXPECT_EQ(given.SDK(), "Air.Analytics.SDK v.1.4.14.0");
    EXPECT_EQ(given.os(), "Android 13");
    EXPECT_EQ(given.screenResolution(), "1080x2400");
    EXPECT_EQ(given.language(), "de");
    EXPECT_EQ(given.player(), "AndroidPlayer version=AND 1,0");
    // No input state was passed to the constructor, so this is its default.
    EXPECT_EQ(given.inputState().toString(), "Undefined");
    given.setSessionId("next");
    EXPECT_EQ(given.sessionId(), "next");
    given.setSDK("other");
    given.setAppVersion("2");
    EXPECT_EQ(given.SDK(), "other");
    EXPECT_EQ(given.appVersion(), "2");

    // Lower-case ids from the generator come out upper case, and a session without an id gets a fresh one.
    const AirEnvironment fresh(SessionInfo("1", "A", "H", std::nullopt), files, ids, phone());
    EXPECT_TRUE(isUpperCaseId(fresh.sessionId())) << fresh.sessionId();
    // Both values are generated here, and they must be two draws rather than one id used twice.
    EXPECT_NE(fresh.sessionId(), fresh.appInstanceId());

    platform::runtime::DeviceCapabilities caps;
    caps.os = "Linux 6.1";
    caps.playerType = "Headless";
    caps.version = "LNX 1,0,0,0";
    caps.language = "fr";
    caps.screenResolutionX = 480;
    caps.screenResolutionY = 762;
    // The resolution is joined as width, "x", height, so 480 and 762 give "480x762". The player
    // text joins playerType and version around " version=".
    const auto facts = AirEnvironment::DeviceFacts::fromCapabilities(caps);
    EXPECT_EQ(facts.os, "Linux 6.1");
    EXPECT_EQ(facts.screenResolution, "480x762");
    EXPECT_EQ(facts.language, "fr");
    EXPECT_EQ(facts.player, "Headless version=LNX 1,0,0,0");
}

TEST_F(AirEnvironmentTest, CountersAndFlagsStartClearAndHoldWhatIsWritten) {
    platform::files::PrivateFiles files(root_);
    SequentialIdGenerator ids;
    AirEnvironment env(kSession, files, ids, phone(), nullptr, InputState::Touch());
    // All calls go through the interface, so the test shows that code holding only an IEnvironment
    // reaches the same state.
    IEnvironment& shared = env;
    EXPECT_FALSE(shared.isOffline());
    EXPECT_FALSE(shared.silentMode());
    EXPECT_EQ(shared.eventNumber(), 0);
    EXPECT_EQ(shared.stepNumber(), 0);
    EXPECT_EQ(shared.inputState().toString(), "Touch");
    shared.setOffline(true);
    shared.setSilentMode(true);
    // 7 and 3 differ, so a setter that wrote to the wrong counter would be noticed.
    shared.setEventNumber(7);
    shared.setStepNumber(3);
    EXPECT_TRUE(shared.isOffline());
    EXPECT_TRUE(shared.silentMode());
    EXPECT_EQ(shared.eventNumber(), 7);
    EXPECT_EQ(shared.stepNumber(), 3);
}

// The environment is given a pointer to this stage, so a test can change the public fields between
// two reads and see the new answer. The stage has to be declared before its environment so that it
// is destroyed after it.
class ScriptedStage final : public AirEnvironment::Stage {
public:
    [[nodiscard]] std::optional<std::string> nativeWindowDisplayState() const override { return displayState; }
    [[nodiscard]] std::string deviceOrientation() const override { return orientation; }

    // Empty stands for a stage without a native window, which is a different case from an unknown
    // state text.
    std::optional<std::string> displayState;
    std::string orientation = "default";
};

TEST_F(AirEnvironmentTest, WindowStateAndOrientationAreReadFromTheStageEachTime) {
    platform::files::PrivateFiles files(root_);
    SequentialIdGenerator ids;
    const AirEnvironment phoneEnv(kSession, files, ids, phone());
    ASSERT_TRUE(phoneEnv.windowState().has_value());
    // Without a stage the answers fall back to "Window" and "Portrait".
    EXPECT_EQ(phoneEnv.windowState()->toString(), "Window");
    EXPECT_EQ(phoneEnv.screenOrientation().toString(), "Portrait");

    ScriptedStage stage;
    const AirEnvironment env(kSession, files, ids, phone(), &stage);
    struct Row {
        std::optional<std::string> displayState;
        const char* window;
    };
    // An unknown state leaves the last answer.
    const std::vector<Row> windows = {{std::nullopt, "Window"},
                                      {"maximized", "Filled"},
                                      {"strange", "Filled"},
                                      {"minimized", "Snapped"},
                                      {"normal", "Window"}};
    // All rows run against one environment, so their order matters: "strange" expects "Filled"
    // only because "maximized" came just before it. Moved to the end, it would have to expect
    // "Window".
    for (const auto& row : windows) {
        stage.displayState = row.displayState;
        ASSERT_TRUE(env.windowState().has_value());
        EXPECT_EQ(env.windowState()->toString(), row.window) << row.displayState.value_or("no window");
    }
    // Orientation has no such memory. "unknown" follows "upsideDown" and yet gives "None", not the
    // earlier "PortraitFlipped".
    const std::vector<std::pair<std::string, std::string>> orientations = {
        {"default", "Portrait"},           {"rotatedRight", "Landscape"}, {"rotatedLeft", "LandscapeFlipped"},
        {"upsideDown", "PortraitFlipped"}, {"unknown", "None"},           {"sideways", "None"}};
    for (const auto& [device, expected] : orientations) {
        stage.orientation = device;
        EXPECT_EQ(env.screenOrientation().toString(), expected) << device;
    }

    // Before any known state there is no answer.
    ScriptedStage odd;
    odd.displayState = "strange";
    // A new environment is needed here, because env already remembers a state from the rows above.
    // The remembered state belongs to one environment and is not shared.
    const AirEnvironment unknown(kSession, files, ids, phone(), &odd);
    EXPECT_FALSE(unknown.windowState().has_value());
}

TEST_F(AirEnvironmentTest, GamePlayContextsAreFiledAndTheCurrentOneCleared) {
    platform::files::PrivateFiles files(root_);
    SequentialIdGenerator ids;
    AirEnvironment env(kSession, files, ids, phone());
    // Before any context is set the id is an empty string, not an absent value. After the current
    // context is cleared it is absent, so callers can meet both forms.
    EXPECT_EQ(env.gamePlayId(), std::string());
    EXPECT_EQ(env.getGamePlayContext(), nullptr);

    auto first = std::make_shared<GamePlayContext>("play-1", "Stage");
    auto second = std::make_shared<GamePlayContext>("play-2", "Daily", "3");
    env.setGamePlayContext(first);
    // Setting a second context makes it current but does not drop the first, which can still be
    // found by its id.
    env.setGamePlayContext(second);
    EXPECT_EQ(env.gamePlayId(), "play-2");
    // Comparing shared pointers checks for the same object, so a copy with equal fields would
    // fail.
    EXPECT_EQ(env.getGamePlayContext(), second);
    EXPECT_EQ(env.getGamePlayContext("play-1"), first);
    EXPECT_EQ(env.getGamePlayContext("play-9"), nullptr);

    // Clearing another id leaves the current one.
    env.clearGamePlayContext("play-1");
    EXPECT_EQ(env.gamePlayId(), "play-2");

    env.clearGamePlayContext("play-2");
    EXPECT_FALSE(env.gamePlayId().has_value());
    EXPECT_EQ(env.getGamePlayContext(), nullptr);
    // Clearing only ends the context's time as the current one; the filed entry stays and can
    // still be looked up by id.
    EXPECT_EQ(env.getGamePlayContext("play-2"), second);

    // The filed context is the caller's own: its counters are shared.
    second->stats["moves"] = 4;
    // The value written through second is read through the lookup. at() throws if the key is
    // absent, so a copied context would fail here.
    EXPECT_EQ(env.getGamePlayContext("play-2")->stats.at("moves"), 4);
}

TEST(InputStates, CombineInPlaceAndEachReadIsFresh) {
    InputState touch = InputState::Touch();
    // Despite its name, and_ joins the two states: bits 2 for touch and 4 for keyboard give 6. It
    // changes the object it is called on and returns that same object.
    InputState& combined = touch.and_(InputState::Keyboard());
    EXPECT_EQ(&combined, &touch);
    EXPECT_EQ(touch.toString(), "Touch|Keyboard");
    EXPECT_EQ(touch.toInt(), 6);

    struct Row {
        InputState other;
        const char* text;
        std::int32_t bits;
    };
    // Bits already there, or none, change nothing.
    const std::vector<Row> rows = {{InputState::Touch(), "Touch|Keyboard", 6},
                                   {InputState::Undefined(), "Touch|Keyboard", 6},
                                   {InputState::Mouse(), "Touch|Keyboard|Mouse", 7},
                                   {InputState::Keyboard(), "Touch|Keyboard|Mouse", 7}};
    // The rows build on one another, since touch keeps its bits from pass to pass: mouse adds 1 to
    // 6 and gives 7. Names are appended in the order they were added, so Mouse comes last although
    // its bit is the lowest.
    for (const auto& row : rows) {
        touch.and_(row.other);
        EXPECT_EQ(touch.toString(), row.text);
        EXPECT_EQ(touch.toInt(), row.bits);
    }

    // The members themselves never change.
    EXPECT_EQ(InputState::Touch().toString(), "Touch");
    // touch has reached 7 by now, while a new read still gives 2. Each call therefore returns a
    // separate object, and changing one cannot leak into other users.
    EXPECT_EQ(InputState::Touch().toInt(), 2);
    EXPECT_EQ(InputState::Undefined().toInt(), 0);
    InputState undefined = InputState::Undefined();
    undefined.and_(InputState::Mouse());
    // The starting name stays in the text although Undefined contributes no bits.
    EXPECT_EQ(undefined.toString(), "Undefined|Mouse");
    EXPECT_EQ(InputState::Undefined().toString(), "Undefined");
}

}  // namespace
