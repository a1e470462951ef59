/*
 * Keeps each value as an AMF file and brings queued events back at start. Names pass through
 * fileFor(), which refuses anything that could leave the folder, and both saving and appending end
 * in write(), which replaces the whole file atomically. loadStorage() walks the folder and sorts
 * the files into messages, skipped values and quarantined ones. A folder must be set, by the
 * constructor or initialize(), before anything can be stored. Most failures are logged and
 * returned, but loadStorage() throws when it has no folder or cannot list it.
 */
#include "services/analytics/sdk/AirFileSystem.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/common/Logger.hpp"
#include "services/analytics/sdk/EventMessageAmf.hpp"

namespace services::analytics::sdk {

namespace {

using core::common::Logger;
using platform::files::LocalRead;

// The debug send log may outgrow an event file; it is still read whole to be appended to.
constexpr std::size_t kMaxLogBytes = std::size_t{64} << 20;
// These two texts are compared with the error text of a read, so they must match it letter for
// letter. Otherwise the first append to a new file would fail, and a subfolder would be
// quarantined.
constexpr std::string_view kMissing = "no such file";
constexpr std::string_view kFolder = "a folder, not a file";

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

AirFileSystem::AirFileSystem(platform::files::IPrivateFiles& files, std::optional<std::string> folder)
    : files_(files), folder_(std::move(folder)) {}

void AirFileSystem::initialize(std::string folder) {
    // The first folder wins: one given to the constructor or an earlier call is kept, and the new
    // one is ignored.
    if (!folder_) folder_ = std::move(folder);
}

// With the folder "AnalyticsEvents", the name "42" gives "AnalyticsEvents/42.txt" and "log" gives
// "AnalyticsEvents.log".
std::optional<std::string> AirFileSystem::fileFor(std::string_view name) const {
    if (!folder_ || !isPlainName(name)) return std::nullopt;
    if (name == kLogName) return *folder_ + std::string(kLogSuffix);
    return *folder_ + "/" + std::string(name) + std::string(kFileSuffix);
}

std::vector<EventMessagePtr> AirFileSystem::loadStorage() {
    if (!folder_) throw std::runtime_error("no working folder");
    (void)files_.makeFolder(*folder_);
    // The result of making the folder is not looked at, because a folder that cannot be used shows
    // up here as a failed listing.
    const auto listing = files_.list(*folder_);
    if (!listing.ok) throw std::runtime_error(*folder_ + ": " + listing.errorText);

    std::vector<EventMessagePtr> messages;
    for (const auto& name : listing.names) {
        const std::string path = *folder_ + "/" + name;
        // Tested before reading, so that a half-written file is deleted and not quarantined as
        // damaged.
        if (endsWith(name, platform::files::kTemporarySuffix)) {
            // What an interrupted write left behind; the file it was meant for holds the old content or none.
            const auto removed = files_.remove(path);
            Logger::log("AirFileSystem => loadStorage:: removed the leftover " + name +
                        (removed ? std::string() : ": ERROR = " + removed.errorText));
            continue;
        }
        const LocalRead read = files_.read(path, kMaxFileBytes);
        if (read.outcome != LocalRead::Outcome::Completed) {
            if (read.errorText == kFolder) continue;
            quarantine(name, read.errorText);
            continue;
        }
        const auto decoded = platform::amf::decodeFirst(read.bytes);
        if (!decoded.ok || decoded.values.empty()) {
            quarantine(name, decoded.errorText.empty() ? std::string("no value") : decoded.errorText);
            continue;
        }
        const auto& value = decoded.values.front();
        // Skipped and left in place, not quarantined: with the factory's folder, AirEnvironment's
        // UserId.txt and DeviceId.txt lie here too, and moving them would cost the next run its
        // identities.
        if (!EventMessageAmf::isEventMessage(value)) continue;
        std::string error;
        auto message = EventMessageAmf::fromValue(value, &error);
        if (!message) {
            quarantine(name, error);
            continue;
        }
        // Its file is found again by its id when it leaves the queue.
        if (!message->eventId || fileFor(*message->eventId) != path) {
            quarantine(name, "its eventId does not name the file");
            continue;
        }
        // The senders refuse a message without a name, so it would stay at the head of the queue for good.
        if (!message->eventName || message->eventName->empty()) {
            quarantine(name, "it has no eventName");
            continue;
        }
        // Messages keep the order of the listing; nothing is sorted here.
        messages.push_back(std::make_shared<EventMessage>(std::move(*message)));
    }
    Logger::log("AirFileSystem => loadStorage:: messages.length=" + std::to_string(messages.size()));
    return messages;
}

// Needs folder_ to be set, which loadStorage() has checked. If the folder cannot be made or the
// move fails, the file stays where it is and the next load meets it again.
void AirFileSystem::quarantine(const std::string& name, const std::string& reason) {
    const std::string folder = *folder_ + std::string(kQuarantineSuffix);
    auto moved = files_.makeFolder(folder);
    if (moved) moved = files_.move(*folder_ + "/" + name, folder + "/" + name);
    Logger::log("AirFileSystem => loadStorage:: quarantined " + name + " (" + reason + ")" +
                (moved ? std::string() : ": ERROR = " + moved.errorText));
}

bool AirFileSystem::write(std::string_view operation, std::string_view name, const platform::amf::Value& value,
                          bool append) {
    const auto fail = [&](const std::string& error) {
        Logger::log("AirFileSystem => " + std::string(operation) + ": ERROR = " + error);
        return false;
    };
    const auto file = fileFor(name);
    if (!file) return fail(folder_ ? "not a plain file name: " + std::string(name) : std::string("no working folder"));
    std::string bytes;
    // Appending means reading the old bytes and rewriting them with the new value behind: 120 old
    // bytes and 30 new ones make a file of 150.
    if (append) {
        const LocalRead old = files_.read(*file, kMaxLogBytes);
        if (old.outcome == LocalRead::Outcome::Completed) {
            bytes = old.bytes;
        } else if (old.errorText != kMissing) {
            return fail(*file + ": " + old.errorText);
        }
    }
    // Encoding comes before any change on disk, so a value that cannot be encoded leaves the old
    // file as it was.
    try {
        bytes += platform::amf::encode(value);
    } catch (const std::exception& e) {
        return fail(*file + ": " + e.what());
    }
    // The flag spares a makeFolder call on every write after the first that succeeds.
    if (!folderMade_) {
        const auto made = files_.makeFolder(*folder_);
        if (!made) return fail(*folder_ + ": " + made.errorText);
        folderMade_ = true;
    }
    const auto written = files_.writeAtomic(*file, bytes, platform::files::IPrivateFiles::Durability::Now);
    if (!written) {
        folderMade_ = false;  // the folder may have gone; made again at the next write
        return fail(*file + ": " + written.errorText);
    }
    return true;
}

bool AirFileSystem::saveData(std::string_view name, const platform::amf::Value& value) {
    return write("saveData", name, value, false);
}

bool AirFileSystem::addData(std::string_view name, const platform::amf::Value& value) {
    return write("addData", name, value, true);
}

std::optional<platform::amf::Value> AirFileSystem::loadData(std::string_view name) {
    const auto fail = [](const std::string& error) {
        Logger::log("AirFileSystem => loadData: ERROR = " + error);
        return std::nullopt;
    };
    const auto file = fileFor(name);
    if (!file) return fail(folder_ ? "not a plain file name: " + std::string(name) : std::string("no working folder"));
    const LocalRead read = files_.read(*file, name == kLogName ? kMaxLogBytes : kMaxFileBytes);
    if (read.outcome != LocalRead::Outcome::Completed) return fail(*file + ": " + read.errorText);
    // The decoder's limit follows the file, one byte above its size (5,000,001 for 5,000,000
    // bytes), so the bound that counts is the one given to the read.
    auto decoded = platform::amf::decodeFirst(read.bytes, {.maxBytes = read.bytes.size() + 1});
    if (!decoded.ok || decoded.values.empty()) return fail(*file + ": " + decoded.errorText);
    // Only the first value is returned, even from a file to which addData() has added several.
    return std::move(decoded.values.front());
}

bool AirFileSystem::clearData(std::optional<std::string_view> name) {
    const auto fail = [](const std::string& error) {
        Logger::log("AirFileSystem => clearData: ERROR = " + error);
        return false;
    };
    if (!folder_) return fail("no working folder");
    std::string target;
    if (name) {
        const auto file = fileFor(*name);
        if (!file) return fail("not a plain file name: " + std::string(*name));
        target = *file;
    } else {
        target = *folder_;
        // Cleared before the removal, so the next write makes the folder again; if the removal
        // fails, that costs one spare makeFolder call.
        folderMade_ = false;
    }
    const auto removed = files_.remove(target);
    if (!removed) return fail(target + ": " + removed.errorText);
    return true;
}

platform::amf::Value AirFileSystem::loadOrSetDefaultData(std::string_view name,
                                                         const platform::amf::Value& defaultValue) {
    auto stored = loadData(name);
    // A stored null counts as absent and is overwritten. The default is returned even when saving
    // it fails, and the next call then tries again.
    if (stored && !stored->isNull()) return std::move(*stored);
    (void)saveData(name, defaultValue);
    return defaultValue;
}

}  // namespace services::analytics::sdk
