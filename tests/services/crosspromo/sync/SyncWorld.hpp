// A device for the synchroniser: a data folder and an asset folder in a temporary tree, scripted HTTP, local
// reads recorded, the file and resource services, and the reports the synchroniser sends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/resourceManager/ResourceManager.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "services/crosspromo/sync/ManifestAccess.hpp"
#include "services/crosspromo/sync/MobileAssetsSynchronizer.hpp"
#include "support/AssetsTestSupport.hpp"

namespace crosspromo_sync_test {

namespace fs = std::filesystem;
using services::crosspromo::sync::MobileAssetsSynchronizer;
using services::crosspromo::sync::ReportEvent;

// Assembles a runtime, the file and resource managers and a synchroniser over two folders, and
// records what the synchroniser reports. A test scripts answers with serve, calls start, then
// moves the manual clock on with settle or frame; work and reports come out of those frames. The
// free functions make the input, such as manifest XML and PNG bytes, and list folders for
// comparison afterwards. The folders are passed in and not owned, so a second run over the same
// ones finds the cache of the first.
inline constexpr std::string_view kHost = "https://cdn.test";
inline const std::string kManifestUrl = std::string(kHost) + "/xpromo/manifest.xml";

/// The reports, by their short names.
inline std::string shortName(const std::string& type) {
    // Cuts at the last dot: "x.y.allSyncFailed" gives "allSyncFailed", and a type without a dot
    // comes back unchanged.
    const std::size_t dot = type.rfind('.');
    return dot == std::string::npos ? type : type.substr(dot + 1);
}

/// One run of the game on a device whose folders outlive the run.
class SyncRun {
public:
    /// `transport` none: scripted HTTP.
    SyncRun(const fs::path& assets, const fs::path& data, std::string manifestUrl = kManifestUrl,
            std::unique_ptr<platform::net::IHttpTransport> transport = nullptr) {
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        // The plain pointer is taken before the move; the runtime owns the clock from then on. The
        // HTTP transport and the recording files are handled the same way.
        clock_ = clock.get();
        services.clock = std::move(clock);
        if (transport) {
            // With a transport handed in, http_ stays null, so serve, requested and http must not
            // be used on such a run.
            services.http = std::move(transport);
        } else {
            auto http = std::make_unique<platform::net::FakeHttpTransport>();
            http_ = http.get();
            services.http = std::move(http);
        }
        // Given both folders, while the private files below get only data. Reads of assets and of
        // cached files thus pass through one recorder.
        auto files = std::make_unique<assets_test::RecordingFiles>(std::vector<fs::path>{assets, data});
        files_ = files.get();
        services.files = std::move(files);
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(data);
        runtime_ = std::make_unique<platform::runtime::Runtime>(std::move(services));
        fileManager_ = std::make_shared<core::assets::fileManager::FileManager>(*runtime_);
        fileManager_->initialize();
        resourceManager_ = std::make_shared<core::assets::resourceManager::ResourceManager>(fileManager_);
        sync_ = std::make_shared<MobileAssetsSynchronizer>(std::move(manifestUrl), fileManager_, resourceManager_,
                                                           *runtime_);
        for (const std::string_view type :
             {ReportEvent::TYPE_INITIALIZATION_FINISHED, ReportEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS,
              ReportEvent::TYPE_ALL_SYNCRONIZATION_FAILED, ReportEvent::TYPE_REMOTE_MANIFEST_LOADING_FAILED,
              ReportEvent::TYPE_REMOTE_MANIFEST_LOADING_SUCCESS, ReportEvent::TYPE_LOCAL_MANIFEST_LOADING_SUCCESS}) {
            // The listeners are added before init is called, so the first report is not missed.
            // They capture this, which is why a run must stay where it was built; the declared
            // destructor and the unique_ptr member rule out moving and copying it.
            sync_->addEventListener(type, [this](platform::events::Event& e) {
                // Recorded before the answer below, so reports sent during synchronizeData are
                // listed after "finished".
                reports.push_back(shortName(e.type()));
                if (answerInit && e.type() == ReportEvent::TYPE_INITIALIZATION_FINISHED) sync_->synchronizeData();
            });
        }
    }
    ~SyncRun() {
        // The synchroniser goes before the managers it was given. Tasks left in the queue then run
        // while the runtime still exists, which relying on member destruction alone would not do.
        sync_.reset();
        resourceManager_.reset();
        fileManager_.reset();
        runtime_->tasks().runPending();
    }

    /// Scripts an answer for an address (and every address it begins).
    void serve(const std::string& url, std::string body, int status = 200) const {
        platform::net::HttpResponse reply;
        // The exchange counts as completed whatever the status, so a status such as 500 is
        // scripted as an answer received and not as a lost connection.
        reply.outcome = platform::net::HttpOutcome::Completed;
        reply.status = status;
        reply.body = std::move(body);
        http_->respond(url, std::move(reply));
    }
    /// Turns of the loop until nothing is in flight for a few turns.
    void settle(int maxTurns = 400) const {
        // Counts quiet turns in a row: any request or task sets it back to 0, so after three quiet
        // turns and a busy one, four more are needed. This lets work that begins a frame late be
        // noticed. At the cap of 400 turns, 6,400 ms of manual time, it returns without a sign
        // that work is left.
        int quiet = 0;
        for (int i = 0; i < maxTurns && quiet < 4; ++i) {
            clock_->advance(16);
            runtime_->pumpFrame();
            quiet = runtime_->http().activeCount() == 0 && runtime_->tasks().empty() ? quiet + 1 : 0;
        }
    }
    /// One frame, the clock 16 ms on.
    void frame() const {
        // A single step for callers that wait in real time and need to look at their own condition
        // between frames.
        clock_->advance(16);
        runtime_->pumpFrame();
    }
    /// The device's start: the manager's index -1, then the flow director's index 1.
    void start(bool answer = true) {
        // Must be set before init, because the listener reads it when initialisation finishes.
        // With false, the test has to call synchronizeData itself.
        answerInit = answer;
        sync_->setTexturesSetIndex(-1);
        sync_->init();
        sync_->setTexturesSetIndex(1);
        sync_->init();
    }
    /// Remote requests without their version query.
    [[nodiscard]] std::vector<std::string> requested() const {
        std::vector<std::string> out;
        // Cuts from the question mark on; without one, find returns npos and substr keeps the
        // whole address.
        for (const auto& r : http_->requests()) out.push_back(r.url.substr(0, r.url.find('?')));
        return out;
    }

    // Not to be called after dropSync, which leaves the pointer empty.
    MobileAssetsSynchronizer& sync() const { return *sync_; }
    /// Lets the synchroniser go, as the manager's end does.
    void dropSync() { sync_.reset(); }
    [[nodiscard]] const std::shared_ptr<core::assets::fileManager::FileManager>& fileManagerRef() const {
        return fileManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::assets::resourceManager::ResourceManager>& resourceManagerRef() const {
        return resourceManager_;
    }
    core::assets::fileManager::FileManager& fileManager() const { return *fileManager_; }
    platform::net::FakeHttpTransport& http() const { return *http_; }
    const std::vector<std::string>& reads() const { return files_->reads; }
    platform::runtime::Runtime& runtime() const { return *runtime_; }

    // Grows in order of arrival over the whole run and is not cleared between synchronisations, so
    // tests can compare the full sequence or count repeats.
    std::vector<std::string> reports;
    bool answerInit = true;

private:
    // These three point into objects that runtime_ owns and are valid only as long as it is.
    platform::time::ManualClock* clock_ = nullptr;
    platform::net::FakeHttpTransport* http_ = nullptr;
    assets_test::RecordingFiles* files_ = nullptr;
    // Declared before the managers and the synchroniser, so it is destroyed after them.
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::shared_ptr<core::assets::fileManager::FileManager> fileManager_;
    std::shared_ptr<core::assets::resourceManager::ResourceManager> resourceManager_;
    std::shared_ptr<MobileAssetsSynchronizer> sync_;
};

/// One widget of a manifest; its pictures are (name, fileName) pairs.
struct WidgetSpec {
    std::string id;
    std::string assetsUrl;
    std::string layout = "layout.xml";
    std::vector<std::pair<std::string, std::string>> pictures;
    // The default equals the last index that start selects; any other value leaves the widget
    // without a set for the current index.
    int texturesSetIndex = 1;
};

struct ConfigurationSpec {
    std::string id;
    std::vector<WidgetSpec> widgets;
};

// Escapes what would break a double-quoted XML attribute, so odd ids reach the parser as data and
// not as markup: a"b is written as a&quot;b. Other characters, slashes, dots and percent signs
// among them, pass through as they are.
inline std::string attribute(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Keeps the order of the configurations and widgets and drops nothing, neither duplicates nor
// entries over a limit, so tests can rely on position. Each widget gets exactly one assets set.
inline std::string manifestXml(int version, const std::vector<ConfigurationSpec>& configurations) {
    std::string xml = "<manifest version=\"" + std::to_string(version) + "\" promoType=\"one_by_one\">";
    for (const auto& c : configurations) {
        xml += "<configuration id=\"" + attribute(c.id) + "\" landingUrl=\"https://landing.test/\">";
        for (const auto& w : c.widgets) {
            xml += "<widget id=\"" + attribute(w.id) + "\" type=\"popupWithMenu\" assetsUrl=\"" +
                   attribute(w.assetsUrl) + "\"><assets texturesSetIndex=\"" + std::to_string(w.texturesSetIndex) +
                   "\" guiConfigFile=\"" + attribute(w.layout) + "\">";
            for (const auto& [name, file] : w.pictures)
                xml += "<image name=\"" + attribute(name) + "\" fileName=\"" + attribute(file) + "\"/>";
            xml += "</assets></widget>";
        }
        xml += "</configuration>";
    }
    return xml + "</manifest>";
}

inline std::string pngBytes(int side = 4) {
    // A really encoded square of one colour, for the cases where the picture must decode.
    return assets_test::text(assets_test::png(assets_test::solid(side, side, 0xFF0000FF), side, side));
}

/// A PNG signature and IHDR chunk claiming a size, with no pixels.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is passed explicitly here and for the bytes after the height. Those contain
    // zeros, at which the constructor without a length would stop.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // PNG stores numbers with the highest byte first: 20000 is 0x4E20 and goes out as 00 00 4E 20.
    const auto put32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    // The length of the IHDR data: 4 bytes of width, 4 of height and the 5 that follow.
    put32(13);
    out += "IHDR";
    put32(width);
    put32(height);
    out += std::string("\x08\x06\x00\x00\x00", 5);
    put32(0);  // CRC: not read
    put32(0);
    out += "IEND";
    put32(0);
    return out;
}

// Names the texture "back", yet the good widget has only a picture called "okPic" and is still
// expected to synchronise, so textures need not match pictures here.
inline const std::string kLayout = "<ui><menu><uiElement name=\"back\" texture=\"back\"/></menu></ui>";

/// The names in a folder, sorted; none when it is missing.
inline std::vector<std::string> listFolder(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overload turns a failed lookup into an empty list in place of an exception.
    // The walk below goes into subfolders and lists folders as well as files, with forward
    // slashes.
    if (!fs::exists(folder, ec)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace crosspromo_sync_test
