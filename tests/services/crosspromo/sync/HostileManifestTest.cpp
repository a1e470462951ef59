// Manifests that try to reach outside the cache folder, read local files or flood the device: every row ends in
// its reports, and nothing is written or read outside the cache folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "SyncWorld.hpp"

namespace crosspromo_sync_test {
namespace {

using services::crosspromo::sync::BaseAssetsSynchronizer;

// Runs a table of odd manifests through a full synchronisation, each row in a temporary tree of
// its own. rows() pairs a step that scripts the HTTP answers with the widget to look up and the
// status it must end in. The test applies that step, starts a SyncRun and lets it settle, then
// looks at the reports, two widget statuses, the recorded local reads and the requested addresses.
// The files on disk are checked once the run is destroyed. Rows built through serveManifest also
// carry a well-behaved configuration, which shows that one bad entry does not stop the others.
constexpr std::int32_t kDone = BaseAssetsSynchronizer::STATUS_SYNCHRONIZED;
constexpr std::int32_t kFailed = BaseAssetsSynchronizer::STATUS_SYNCHRONIZATION_FAILED;

// The two folders end in different segments because an answer also covers the addresses it begins;
// a row can spoil kBad without touching what kGood answers.
const std::string kGood = std::string(kHost) + "/ok/";
const std::string kBad = std::string(kHost) + "/bad/";

/// The well-behaved configuration every row carries beside its hostile one.
ConfigurationSpec goodConfiguration() {
    // The ids "ok" and "w" must match the default of Row::good, since the test looks this widget
    // up by them.
    return {"ok", {{"w", kGood, "layout.xml", {{"okPic", "pic.png"}}}}};
}

void serveGood(SyncRun& r) {
    r.serve(kGood + "layout.xml", kLayout);
    r.serve(kGood + "pic.png", pngBytes());
}

/// A hostile widget "h" of configuration "c" unless the row names others.
WidgetSpec hostile(std::string id = "h", std::string assetsUrl = kBad,
                   std::vector<std::pair<std::string, std::string>> pictures = {{"pic", "pic.png"}}) {
    // The textures set index is left at its default of 1, the index SyncRun::start selects last,
    // so a row fails for its own oddity and not for a missing assets set.
    return {std::move(id), std::move(assetsUrl), "layout.xml", std::move(pictures)};
}

// Filled by position in rows(), so the order of the fields matters; trailing fields that a row
// leaves out keep their defaults.
struct Row {
    const char* name;
    // Called after the run is built and before it starts. Large bodies are therefore made only
    // when their row runs, not while the table is built.
    std::function<void(SyncRun&)> setUp;
    std::string configurationId = "c";
    std::string widgetId = "h";
    /// None: the row asks only that nothing leaves the cache folder.
    std::optional<std::int32_t> expected;
    /// A widget of the same manifest that synchronises.
    std::pair<std::string, std::string> good = {"ok", "w"};
};

// The good configuration goes in last, so a row with many configurations can push it past a limit.
// The kBad answers are scripted here first; a row that wants a different picture or layout scripts
// the same address again after this call and counts on the later answer being used.
void serveManifest(SyncRun& r, std::vector<ConfigurationSpec> configurations) {
    configurations.push_back(goodConfiguration());
    r.serve(kManifestUrl, manifestXml(1, configurations));
    serveGood(r);
    r.serve(kBad + "layout.xml", kLayout);
    r.serve(kBad + "pic.png", pngBytes());
}

std::vector<Row> rows() {
    std::vector<Row> out;
    // An id with a path in it is not refused: the widget must synchronise and be found under the
    // raw id, while the folder checks at the end of the test require its files to stay directly
    // inside the cache folder.
    out.push_back({"configuration id ../up",
                   [](SyncRun& r) {
                       serveManifest(r, {{"../up", {hostile()}}});
                   },
                   "../up", "h", kDone});
    // Unlike "../up", an id that is nothing but dots must fail its widget. The same split shows in
    // the widget id "." and the image name ".." below.
    out.push_back({"configuration id ..",
                   [](SyncRun& r) {
                       serveManifest(r, {{"..", {hostile()}}});
                   },
                   "..", "h", kFailed});
    out.push_back({"widget id with /",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("a/../../b")}}});
                   },
                   "c", "a/../../b", kDone});
    out.push_back({"widget id .", [](SyncRun& r) { serveManifest(r, {{"c", {hostile(".")}}}); }, "c", ".", kFailed});
    // The escapes must stay literal text. If they were decoded, the id would become ".." and would
    // be expected to fail like the other rows made of dots only.
    out.push_back({"widget id %2e%2e",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("%2e%2e")}}});
                   },
                   "c", "%2e%2e", kDone});
    // The literal stands for ..\..\x. Backslashes are ordinary characters of a name here, so the
    // widget synchronises.
    out.push_back({"image name with \\ and ..",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("h", kBad, {{"..\\..\\x", "pic.png"}})}}});
                   },
                   "c", "h", kDone});
    out.push_back({"image name /etc/passwd",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("h", kBad, {{"/etc/passwd", "pic.png"}})}}});
                   },
                   "c", "h", kDone});
    out.push_back({"image name ..",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("h", kBad, {{"..", "pic.png"}})}}});
                   },
                   "c", "h", kFailed});
    out.push_back({"NUL in a widget id",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("a&#0;b")}}});
                   },
                   "c", "h", std::nullopt});
    out.push_back({"image name of 300 bytes",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile("h", kBad, {{std::string(300, 'n'), "pic.png"}})}}});
                   },
                   "c", "h", kFailed});
    // The address doubles as the row name. Capturing the pointer by value is enough, because it
    // points at a string literal that outlives the loop and the table.
    for (const char* url : {"file:///etc/", "/etc/", "ftp://cdn.test/bad/", "http://example.com/bad/", ""}) {
        out.push_back({url, [url](SyncRun& r) { serveManifest(r, {{"c", {hostile("h", url)}}}); }, "c", "h", kFailed});
    }
    out.push_back({"file name forming a local path",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {{"h", "", "layout.xml", {{"pic", "/etc/passwd"}}}}}});
                       // Gives a bare layout.xml an answer, so the expected failure cannot be put
                       // down to a layout request that nobody scripted.
                       r.serve("layout.xml", kLayout);
                   },
                   "c", "h", kFailed});
    out.push_back({"a 50 MB picture",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile()}}});
                       r.serve(kBad + "pic.png", std::string(50U * 1024 * 1024, 'p'));
                   },
                   "c", "h", kFailed});
    out.push_back({"a PNG header claiming 20000 x 20000",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile()}}});
                       // The body is only 45 bytes long but claims 400,000,000 pixels, about 1.6
                       // GB at four bytes each. The widget has to fail on a picture whose download
                       // itself is small.
                       r.serve(kBad + "pic.png", pngHeader(20000, 20000));
                   },
                   "c", "h", kFailed});
    out.push_back({"a picture that is no picture",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile()}}});
                       r.serve(kBad + "pic.png", "<html>nope</html>");
                   },
                   "c", "h", kFailed});
    out.push_back({"a layout that is not well-formed",
                   [](SyncRun& r) {
                       serveManifest(r, {{"c", {hostile()}}});
                       r.serve(kBad + "layout.xml", "<ui><menu>");
                   },
                   "c", "h", kFailed});
    // Rows that answer the manifest address themselves have no good configuration beside them, so
    // they expect no status. The word "manifest" in their names is what makes the test demand
    // allSyncFailed as the last report.
    out.push_back({"a manifest that is not well-formed",
                   [](SyncRun& r) { r.serve(kManifestUrl, "<manifest version=\"1\"><configuration id="); }, "c", "h",
                   std::nullopt});
    // This page is well-formed XML and arrives with status 200, so neither the parser nor the HTTP
    // status gives it away; it has to be turned down for not being a manifest.
    out.push_back({"an HTML error page as the manifest",
                   [](SyncRun& r) { r.serve(kManifestUrl, "<html><body><p>502 Bad Gateway</p></body></html>"); }, "c",
                   "h", std::nullopt});
    out.push_back({"a manifest over 256 KiB",
                   [](SyncRun& r) {
                       // 300 * 1024 is 307,200 spaces, above the 262,144 bytes of 256 KiB. The XML
                       // is well-formed, so a syntax error is not what ends this row.
                       r.serve(kManifestUrl, "<manifest version=\"1\">" + std::string(300 * 1024, ' ') + "</manifest>");
                   },
                   "c", "h", std::nullopt});
    // Pins the limit at 32 configurations: n31, the 32nd, synchronises and n32, the 33rd, fails.
    // The usual good widget would come 41st, beyond the limit, so n31 takes its place.
    out.push_back({"40 configurations",
                   [](SyncRun& r) {
                       std::vector<ConfigurationSpec> many;
                       for (int i = 0; i < 40; ++i) {
                           // The closing slash keeps the answers for /n3/ from also covering
                           // /n31/.
                           const std::string url = std::string(kHost) + "/n" + std::to_string(i) + "/";
                           many.push_back({"n" + std::to_string(i), {{"h", url, "layout.xml", {{"p", "pic.png"}}}}});
                           r.serve(url + "layout.xml", kLayout);
                           r.serve(url + "pic.png", pngBytes());
                       }
                       serveManifest(r, many);
                   },
                   "n32",
                   "h",
                   kFailed,
                   {"n31", "h"}});
    // Widgets w0 to w8 make nine, and the last must fail. The limit applies within one
    // configuration, so "ok" after it still synchronises.
    out.push_back({"9 widgets in one configuration",
                   [](SyncRun& r) {
                       ConfigurationSpec c{"c", {}};
                       for (int i = 0; i < 9; ++i) {
                           const std::string url = std::string(kHost) + "/w" + std::to_string(i) + "/";
                           c.widgets.push_back({"w" + std::to_string(i), url, "layout.xml", {{"p", "pic.png"}}});
                           r.serve(url + "layout.xml", kLayout);
                           r.serve(url + "pic.png", pngBytes());
                       }
                       serveManifest(r, {c});
                   },
                   "c", "w8", kFailed});
    // One image too many fails the widget as a whole; it is not cut down to the images that fit.
    // The images share one file, so only their number is unusual.
    out.push_back({"17 images in one assets set",
                   [](SyncRun& r) {
                       std::vector<std::pair<std::string, std::string>> pictures;
                       for (int i = 0; i < 17; ++i) pictures.emplace_back("p" + std::to_string(i), "pic.png");
                       serveManifest(r, {{"c", {hostile("h", kBad, pictures)}}});
                   },
                   "c", "h", kFailed});
    out.push_back({"no assets set for the current index",
                   [](SyncRun& r) {
                       WidgetSpec w = hostile();
                       // The run ends its start on index 1, so a widget whose only assets set has
                       // index 2 has nothing to load.
                       w.texturesSetIndex = 2;
                       serveManifest(r, {{"c", {w}}});
                   },
                   "c", "h", kFailed});
    return out;
}

TEST(HostileManifest, NothingLeavesTheCacheFolderAndEverySynchronisationReports) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        assets_test::TempTree tree;
        const fs::path assets = tree.root() / "assets";
        const fs::path data = tree.root() / "data";
        fs::create_directories(assets);
        fs::create_directories(data);
        // Two marker files, one in the readable asset folder and one beside both folders. They
        // make stray writes show up in the listings below.
        tree.write("assets/secret.txt", "secret");
        tree.write("outside.txt", "outside");
        {
            // The inner scope ends the run before the folders are listed. Its destructor still
            // runs pending tasks, and a file written by one of them must be seen by the checks.
            SyncRun r(assets, data);
            row.setUp(r);
            r.start();
            r.settle();
            const bool ended = std::any_of(r.reports.begin(), r.reports.end(), [](const std::string& report) {
                return report == "allSyncSuccess" || report == "allSyncFailed";
            });
            EXPECT_TRUE(ended);
            // The row name decides this check, so renaming a row can switch it on or off. The
            // back() call needs at least one report.
            if (std::string_view(row.name).find("manifest") != std::string_view::npos) {
                EXPECT_EQ(r.reports.back(), "allSyncFailed");
            }
            if (row.expected) {
                // Looked up by the ids as the manifest wrote them, "../up" included, not by any
                // form used for file names.
                EXPECT_EQ(r.sync().getConfigurationStatus(row.configurationId, row.widgetId).statusId(), *row.expected);
                EXPECT_EQ(r.sync().getConfigurationStatus(row.good.first, row.good.second).statusId(), kDone)
                    << "the rest goes on";
            }
            // Asking for the key "x" and dropping that last character leaves the common prefix of
            // the cache addresses.
            std::string cacheAddress = r.sync().cacheAddress("x");
            cacheAddress.pop_back();
            for (const std::string& read : r.reads()) {
                EXPECT_TRUE(read.starts_with(cacheAddress)) << read;
                // A failed EXPECT does not stop the loop, so a read shorter than the prefix can
                // get here; without std::min, substr would throw. What remains must be a plain
                // file name with no further folder.
                const std::string rest = read.substr(std::min(read.size(), cacheAddress.size()));
                EXPECT_EQ(rest.find('/'), std::string::npos) << read;
                EXPECT_TRUE(rest != ".." && rest != "." && !rest.empty()) << read;
            }
            for (const auto& request : r.http().requests())
                EXPECT_TRUE(BaseAssetsSynchronizer::isRemoteAddress(request.url)) << request.url;
        }
        for (const std::string& name : listFolder(data)) {
            EXPECT_TRUE(name == "CachedXPromoFiles" || name.starts_with("CachedXPromoFiles/")) << name;
            // The cache folder itself has no slash and a file directly in it has one. A name such
            // as CachedXPromoFiles/a/b would have two and fail, so the cache must stay flat.
            EXPECT_EQ(std::count(name.begin(), name.end(), '/'), name == "CachedXPromoFiles" ? 0 : 1) << name;
        }
        EXPECT_EQ(listFolder(assets), (std::vector<std::string>{"secret.txt"}));
        // The listing of the root is recursive: the content of data plus assets, data,
        // assets/secret.txt and outside.txt. With a cache folder of four files, data lists 5 names
        // and the root must list 9.
        EXPECT_EQ(listFolder(tree.root()).size(), listFolder(data).size() + 4U) << "assets, data and two files";
    }
}

}  // namespace
}  // namespace crosspromo_sync_test
