/*
 * Gathers the identities and state attached to analytics events. The constructor settles all ids
 * at once: fresh ones come from newId(), while user and device ids go through storedIdentity(),
 * which prefers the stored text and otherwise makes and saves a new one. Window state and
 * orientation are instead worked out from the stage at each call. Play contexts pile up in a map,
 * with gamePlayId_ marking the current one.
 */
#include "services/analytics/sdk/AirEnvironment.hpp"

#include <algorithm>
#include <cctype>

#include "platform/amf/Amf3.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/runtime/DeviceCapabilities.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/trace/Trace.hpp"

namespace services::analytics::sdk {

namespace {

// An identity file holds one short text; anything bigger is not one.
constexpr std::size_t kMaxIdentityBytes = 64 * 1024;

void log(std::string_view line) {
    platform::trace::Trace::write(line);
}

}  // namespace

AirEnvironment::DeviceFacts AirEnvironment::DeviceFacts::fromCapabilities(
    const platform::runtime::DeviceCapabilities& capabilities) {
    // The four fields are filled by position and are all strings, so a swapped pair would still
    // compile. A screen of 1920 by 1080 gives "1920x1080".
    return {capabilities.os,
            std::to_string(capabilities.screenResolutionX) + "x" + std::to_string(capabilities.screenResolutionY),
            capabilities.language, capabilities.playerType + " version=" + capabilities.version};
}

AirEnvironment::AirEnvironment(const SessionInfo& sessionInfo, platform::files::IPrivateFiles& files,
                               platform::runtime::IUniqueIdGenerator& ids, DeviceFacts device, const Stage* stage,
                               std::optional<InputState> inputState)
    : files_(files),
      ids_(ids),
      device_(std::move(device)),
      stage_(stage),
      inputState_(inputState.value_or(InputState::Undefined())),
      sdk_(std::string(SDK_PREFIX) + std::string(SDK_VERSION)) {
    appInstanceId_ = newId();
    // A session id given by the caller is kept exactly as it is; only generated ids pass through
    // the upper-casing in newId().
    sessionId_ = sessionInfo.sessionId() ? *sessionInfo.sessionId() : newId();
    userId_ = storedIdentity("UserId", USER_ID_FILE);
    deviceId_ = storedIdentity("DeviceId", DEVICE_ID_FILE);
    appId_ = sessionInfo.appId();
    hostId_ = sessionInfo.hostId();
    appVersion_ = sessionInfo.appVersion();
}

std::string AirEnvironment::newId() {
    std::string id = ids_.next();
    // The lambda takes an unsigned char because std::toupper is undefined for the negative values
    // a plain char can hold.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return id;
}

// Never fails towards the caller: each problem is logged, with the label telling the two
// identities apart, and some id is returned in every case.
std::string AirEnvironment::storedIdentity(std::string_view label, std::string_view file) {
    const std::string loadError = "AirEnvironment => loadData " + std::string(label) + ": ERROR = ";
    const auto read = files_.read(file, kMaxIdentityBytes);
    if (read.outcome != platform::files::LocalRead::Outcome::Completed) {
        log(loadError + read.errorText);
    } else {
        const auto decoded = platform::amf::decodeFirst(read.bytes);
        const std::string* text = decoded.values.empty() ? nullptr : decoded.values.front().string();
        if (!decoded.ok)
            log(loadError + decoded.errorText);
        else if (text == nullptr)
            log(loadError + "not a text");
        else if (text->empty())
            log(loadError + "empty value");
        else
            return *text;
    }

    // Reached after any failed load, so the new id also replaces a file that was there but
    // unreadable. If saving fails too, the id serves for this run only and the next run makes
    // another.
    std::string id = newId();
    const std::string saveError = "AirFileSystem => saveData " + std::string(label) + ": ERROR = ";
    if (const auto folder = files_.makeFolder(FOLDER); !folder) {
        log(saveError + folder.errorText);
    } else if (const auto written = files_.writeAtomic(file, platform::amf::encode(platform::amf::Value(id)));
               !written) {
        log(saveError + written.errorText);
    }
    return id;
}

std::optional<WindowState> AirEnvironment::windowState() const {
    std::optional<std::string> displayState = std::string("normal");
    if (stage_ != nullptr) {
        // The text is replaced only by a present value, so the dereferences below always find one.
        if (auto native = stage_->nativeWindowDisplayState()) displayState = std::move(native);
    }
    // A state outside these three leaves the previous answer standing: "maximized" followed by an
    // unlisted state still reports Filled.
    if (*displayState == "maximized")
        windowState_ = WindowState::Filled();
    else if (*displayState == "minimized")
        windowState_ = WindowState::Snapped();
    else if (*displayState == "normal")
        windowState_ = WindowState::Window();
    return windowState_;
}

const ScreenOrientation& AirEnvironment::screenOrientation() const {
    const std::string orientation = stage_ != nullptr ? stage_->deviceOrientation() : std::string("default");
    if (orientation == "default") return ScreenOrientation::Portrait();
    if (orientation == "rotatedRight") return ScreenOrientation::Landscape();
    if (orientation == "rotatedLeft") return ScreenOrientation::LandscapeFlipped();
    if (orientation == "upsideDown") return ScreenOrientation::PortraitFlipped();
    // Unlike the window state, an unlisted orientation is not bridged with the last known one.
    return ScreenOrientation::None();
}

void AirEnvironment::setGamePlayContext(std::shared_ptr<GamePlayContext> context) {
    if (!context) return;
    gamePlayId_ = context->gamePlayId;
    // std::move is only a cast here, so the key can still be read through context; the pointer is
    // emptied by the assignment itself. A context with an id already in the map replaces the older
    // one.
    gamePlayContexts_[context->gamePlayId] = std::move(context);
}

std::shared_ptr<GamePlayContext> AirEnvironment::getGamePlayContext(const std::optional<std::string>& id) const {
    const std::optional<std::string>& key = id ? id : gamePlayId_;
    if (!key) return nullptr;
    const auto found = gamePlayContexts_.find(*key);
    return found == gamePlayContexts_.end() ? nullptr : found->second;
}

void AirEnvironment::clearGamePlayContext(const std::string& id) {
    // Only the current mark is dropped, and only if it is this id. The context stays in the map,
    // so a lookup by its id still finds it.
    if (gamePlayId_ == id) gamePlayId_.reset();
}

}  // namespace services::analytics::sdk
