/*
 * Drives the cross-promotion manager through its cycle: a manifest arrives, a ready widget is
 * chosen, its textures and panel are put up, and a press in the panel takes them down. Most tests
 * use fakes that write to one shared journal, so the order of steps across synchroniser, textures,
 * panels and listeners can be compared. The fake synchroniser must be filled before init, because
 * it reports within that call. The closing test uses the real synchroniser and file service over a
 * temporary folder and plays three runs of the game, to show what the cache carries over.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/resourceManager/ResourceManager.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/panels/panelManager/Panel.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "product/LocalFileRoots.hpp"
#include "services/crosspromo/BaseCrossPromotionManager.hpp"
#include "services/crosspromo/MobileCrossPromotionManager.hpp"
#include "services/crosspromo/manifest/CrossPromoConfiguration.hpp"
#include "services/crosspromo/manifest/CrossPromoImage.hpp"
#include "services/crosspromo/manifest/CrossPromoManifest.hpp"
#include "services/crosspromo/manifest/CrossPromoWidget.hpp"
#include "services/crosspromo/manifest/CrossPromoWidgetAssets.hpp"
#include "services/crosspromo/manifest/SyncStatus.hpp"
#include "services/crosspromo/panel/CrossPromoWidgetEvent.hpp"
#include "services/crosspromo/panel/FullScreenWidgetPanelParams.hpp"
#include "services/crosspromo/panel/FullScreenWithMenuWidgetParams.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetParams.hpp"
#include "services/crosspromo/sync/IAssetsSynchronizer.hpp"
#include "support/AssetsTestSupport.hpp"
#include "support/FakeTexture.hpp"
#include "support/FakeTextureManager.hpp"

namespace {

using services::crosspromo::BaseCrossPromotionManager;
using services::crosspromo::CrossPromoEvent;
using services::crosspromo::ReadyToRunConfiguration;
using services::crosspromo::WidgetConfiguration;
using services::crosspromo::manifest::CrossPromoConfiguration;
using services::crosspromo::manifest::CrossPromoManifest;
using services::crosspromo::manifest::CrossPromoWidget;
using services::crosspromo::panel::CrossPromoWidgetEvent;
using Log = std::vector<std::string>;

/// One line per thing done, shared by the fakes and the manager's listener.
struct Journal {
    // Lines stay in the order they happened, whichever object wrote them. A separate list per fake
    // would lose the order between, say, closing a panel and disposing its textures.
    Log lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

/// A file the file service holds with a picture or a text.
class HeldFile final : public core::assets::fileManager::IFile {
public:
    // The content is fixed at construction and isLoaded() is true from the start, so load() and
    // unload() have nothing to do.
    explicit HeldFile(core::assets::fileManager::FileContent content) : content_(std::move(content)) {}
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::FileInfo> file() const override { return nullptr; }
    [[nodiscard]] double bytesLoaded() const override { return 1; }
    [[nodiscard]] double bytesTotal() const override { return 1; }
    [[nodiscard]] core::assets::fileManager::FileContent content() const override { return content_; }
    [[nodiscard]] std::string path() const override { return {}; }
    [[nodiscard]] std::string resourceId() const override { return {}; }
    [[nodiscard]] bool isLoaded() const override { return true; }
    [[nodiscard]] double progress() const override { return 1; }
    void load() override {}
    void unload() override {}

private:
    core::assets::fileManager::FileContent content_;
};

// Makes a new 4 by 4 picture on each call. The buffer needs four bytes per pixel, 4 * 4 * 4 = 64,
// to agree with width and height.
std::shared_ptr<HeldFile> picture() {
    auto decoded = std::make_shared<core::assets::fileManager::Picture>();
    decoded->width = 4;
    decoded->height = 4;
    decoded->rgba.assign(64, 255);
    return std::make_shared<HeldFile>(core::assets::fileManager::FileContent(std::move(decoded)));
}

/// A synchroniser whose manifest and held files the test sets; the cache step reports at once.
class FakeSynchronizer final : public services::crosspromo::sync::IAssetsSynchronizer {
public:
    explicit FakeSynchronizer(Journal& journal) : journal_(journal) {}

    // Null until a test sets it, and null again after clearCache().
    std::shared_ptr<const CrossPromoManifest> manifest;
    /// "widget id" for layouts, "widget id/image name" for pictures.
    std::set<std::string> held;
    /// Whether init reports "init.finished" within the call (an empty cache).
    bool reportsInit = true;

    void setManifest(const std::string& xml) {
        manifest = CrossPromoManifest::fromText(xml);
        ASSERT_NE(manifest, nullptr);
    }
    /// Holds the layout and every picture of every widget for that index.
    void holdAll(int index) {
        // Needs setManifest() first. The layout is held even for a widget without a set for the
        // index, because layouts are keyed by widget id alone; pictures are added just for the set
        // that is found.
        for (const auto& configuration : manifest->configurations()) {
            for (const auto& widget : configuration->widgets()) {
                held.insert(widget->id());
                if (const auto assets = widget->getAssets(index))
                    for (const auto& image : assets->images()) held.insert(widget->id() + "/" + image->name());
            }
        }
    }
    // Listeners run inside this call, so a test can check the manager's state on the next line.
    void report(std::string_view type) {
        CrossPromoEvent event(type);
        dispatchEvent(event);
    }

    // With the starting index of -1 the call is only logged, which is the state after
    // construction. From index 0 up the report goes out before init() returns, unless reportsInit
    // is off, so manifest and held must be filled beforehand.
    void init() override {
        journal_.add("sync init " + std::to_string(index_));
        if (index_ >= 0 && reportsInit) report(CrossPromoEvent::TYPE_INITIALIZATION_FINISHED);
    }
    void setTexturesSetIndex(std::int32_t index) override { index_ = index; }
    // A constant 0, so the statuses 1 to 4 that the fixture's tests see come from reports and
    // calls the manager handled itself.
    [[nodiscard]] services::crosspromo::manifest::SyncStatus getStatus() const override {
        return services::crosspromo::manifest::SyncStatus(0);
    }
    void synchronizeData() override { journal_.add("sync synchronizeData"); }
    // Drops the manifest but leaves held as it is, so files held before still count if a test sets
    // a manifest with the same widget ids again.
    void clearCache() override {
        journal_.add("sync clearCache");
        manifest.reset();
    }
    [[nodiscard]] services::crosspromo::manifest::SyncStatus getConfigurationStatus(
        const std::string&, const std::optional<std::string>&) const override {
        return services::crosspromo::manifest::SyncStatus(0);
    }
    // The key joins widget id and image name, as in "w0/w0_back", so two widgets may use the same
    // image name and still differ in what is held. Null stands for a file that is not there.
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getFileForWidgetAsset(
        const CrossPromoConfiguration&, const CrossPromoWidget& widget, std::string_view imageName) const override {
        if (!held.contains(widget.id() + "/" + std::string(imageName))) return nullptr;
        return picture();
    }
    // The bare widget id is the layout's key, so erasing "w1" from held takes away the layout and
    // leaves the pictures.
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getGUIConfigFileForWidget(
        const CrossPromoConfiguration&, const CrossPromoWidget& widget) const override {
        if (!held.contains(widget.id())) return nullptr;
        return std::make_shared<HeldFile>(core::assets::fileManager::FileContent(std::string("<ui/>")));
    }
    [[nodiscard]] std::shared_ptr<const CrossPromoManifest> getManifest() const override { return manifest; }

    [[nodiscard]] int index() const { return index_; }

private:
    Journal& journal_;
    int index_ = -1;
};

/// A panel that only carries its key and data; the test sends its widget events.
class FakeWidgetPanel final : public core::panels::panelManager::Panel {
public:
    // The data is kept as the manager handed it over, so a test can unpack the panel's parameters
    // later through data().
    FakeWidgetPanel(std::string key, std::any data) : Panel(nullptr), key_(std::move(key)) { setData(std::move(data)); }
    [[nodiscard]] const std::string& name() const override { return key_; }
    // Plays the part of a user's press. The event goes to whoever listens to this panel, and the
    // manager has reacted by the time send() returns.
    void send(std::string_view type, std::any data = {}) {
        CrossPromoWidgetEvent event(type, false, std::move(data));
        dispatchEvent(event);
    }

private:
    std::string key_;
};

/// Opens fake panels under the keys registered with it and writes opens and closes to the journal.
class FakePanelManager final : public core::panels::panelManager::IPanelManager {
public:
    explicit FakePanelManager(Journal& journal) : journal_(journal) {}

    std::vector<std::string> registered;
    // The panels now on show, newest last. Ownership is shared, so a panel that a test holds stays
    // usable after closeByName() drops it from here.
    std::vector<std::shared_ptr<FakeWidgetPanel>> open_;

    std::shared_ptr<core::panels::panelManager::IPanel> open(const std::string& name, std::any data, bool, int, bool,
                                                             int) override {
        // Opening depends on registration: a key that was not registered gives null and no journal
        // line.
        if (std::find(registered.begin(), registered.end(), name) == registered.end()) return nullptr;
        journal_.add("open " + name);
        auto panel = std::make_shared<FakeWidgetPanel>(name, std::move(data));
        open_.push_back(panel);
        return panel;
    }
    void closeByName(const std::string& name, bool) override {
        // Removes one panel at most. Returning straight after erase matters, as the iterator is
        // invalid from then on. A name that is not open leaves no journal line.
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if ((*it)->name() != name) continue;
            journal_.add("close " + name);
            open_.erase(it);
            return;
        }
    }
    void close(const std::shared_ptr<core::panels::panelManager::IPanel>&) override {}
    void bringPanelToFront(const std::string&) override {}
    void bringPanelToBack(const std::string&) override {}
    void updateSize(int, int) override {}
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<core::panels::panelManager::IPanel>>> getPanel(
        const std::string&) const override {
        return std::nullopt;
    }
    void findPanels(std::string_view,
                    std::vector<std::shared_ptr<core::panels::panelManager::IPanel>>&) const override {}
    void closeAllDialog() override {}
    // Only the name is kept; the factory is dropped because open() builds a FakeWidgetPanel for
    // every key.
    void registerPanel(const std::string& name, PanelFactory, bool) override { registered.push_back(name); }
    void setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>&, int, int) override {}

private:
    Journal& journal_;
};

/// Records additions and removals; a forced removal disposes whatever is held.
class RecordingTextureManager final : public ui_test::FakeTextureManager {
public:
    explicit RecordingTextureManager(Journal& journal) : journal_(journal) {}
    // The priority last given for each name. Entries stay after the texture is removed.
    std::map<std::string, int> priorities;
    [[nodiscard]] bool isTexture(std::string_view name, bool) const override { return singles.contains(name); }
    void addTexture(const std::string& name, std::shared_ptr<platform::display::Texture> texture, int priority,
                    bool atf) override {
        journal_.add("add texture " + name);
        priorities[name] = priority;
        FakeTextureManager::addTexture(name, std::move(texture), priority, atf);
    }
    // A forced removal erases the entry and logs "dispose"; an unforced one logs "release" and
    // leaves the texture in place. Tests can tell the two apart by the journal and by singles.
    void removeTexture(std::string_view name, bool force) override {
        journal_.add(std::string(force ? "dispose texture " : "release texture ") + std::string(name));
        if (force) singles.erase(std::string(name));
    }

private:
    Journal& journal_;
};

/// Hands out the draws it is given, in order.
class ScriptedRandom final : public platform::runtime::IRandomSource {
public:
    std::vector<double> draws;
    std::size_t next_ = 0;
    // at() throws once the script runs out, so one draw more than the test planned makes it fail
    // instead of reusing an old number.
    double next() override { return draws.at(next_++); }
};

/// A manifest of `count` widgets of one type, each with a layout and two pictures for index 1.
std::string manifestOf(int count, const std::string& promoType = "one_by_one",
                       const std::string& type = "PopupWithMenu") {
    // Image names carry the widget id, for example w0_back and w0_icon, so the widgets do not
    // clash with each other over texture names. The type is spelled with capitals by default,
    // while tests ask for "popupwithmenu".
    std::string xml =
        "<promo version=\"3\" promoType=\"" + promoType + "\"><configuration id=\"c\" landingUrl=\"https://land/\">";
    for (int i = 0; i < count; ++i) {
        const std::string id = "w" + std::to_string(i);
        xml += "<widget id=\"" + id + "\" type=\"" + type + "\" closeButtonName=\"close\" hitAreaButtonName=\"hit\">";
        xml += "<assets texturesSetIndex=\"1\" guiConfigFile=\"gui.xml\"><image name=\"" + id +
               "_back\" fileName=\"b.png\"/>";
        xml += "<image name=\"" + id + "_icon\" fileName=\"i.png\"/></assets>";
        xml += "<buttons><button name=\"play\" landingUrl=\"https://play/" + id + "\"/></buttons></widget>";
    }
    return xml + "</configuration></promo>";
}

// Holds the manager under test, its fakes and a listener that logs what the manager sends.
// Declaration order counts: journal and random come before the objects that keep a reference or
// pointer to them, so they are destroyed later.
class CrossPromotionManager : public ::testing::Test {
protected:
    void SetUp() override {
        synchronizer = std::make_shared<FakeSynchronizer>(journal);
        panels = std::make_shared<FakePanelManager>(journal);
        textures = std::make_shared<RecordingTextureManager>(journal);
        // The file manager, resource manager and runtime are left unset, since the fake
        // synchroniser supplies the files.
        BaseCrossPromotionManager::Services services;
        services.panelManager = panels;
        services.textureManager = textures;
        services.random = &random;
        services.makeTexture = [](const core::assets::fileManager::Picture& p) {
            return display_test::FakeTexture::make(p.width, p.height);
        };
        // The constructor already calls the synchroniser's init, so "sync init -1" is in the
        // journal before a test begins.
        manager = std::make_shared<BaseCrossPromotionManager>(synchronizer, services);
        for (const std::string_view type :
             {CrossPromoEvent::TYPE_INITIALIZATION_FINISHED, CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS,
              CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_FAILED, CrossPromoEvent::TYPE_WIDGET_OPEN,
              CrossPromoEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED, CrossPromoEvent::TYPE_WIDGET_HIT_AREA_PRESSED,
              CrossPromoEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED, CrossPromoEvent::TYPE_WIDGET_CLOSED}) {
            listeners.push_back(manager->subscribe(type, [this](platform::events::Event& event) {
                const auto& promo = dynamic_cast<CrossPromoEvent&>(event);
                std::string line = "event " + promo.type();
                // The pointer form of any_cast gives null for another type, so the line shows what
                // the event carries: a panel key, a button's address, or neither.
                if (const auto* key = std::any_cast<std::string>(&promo.data())) line += " " + *key;
                if (const auto* button = std::any_cast<services::crosspromo::WidgetButtonInfo>(&promo.data()))
                    line += " " + button->landingUrl();
                // events keeps the bare types for tests that ask just which reports came, while
                // journal places the full line among the fakes' steps.
                events.push_back(promo.type());
                journal.add(line);
            }));
        }
    }
    // Runs by hand between the rows of one test, and also after a test that has already called
    // destroy(), so the manager has to bear a second destroy().
    void TearDown() override {
        listeners.clear();
        manager->destroy();
    }

    /// A synchronised manifest of that text, every file held for index 1, the manager at init(1).
    void ready(const std::string& xml) {
        // Manifest and files go in before init(1), which reports at once; the manager takes up the
        // promo type with that report and starts its rotation again.
        synchronizer->setManifest(xml);
        synchronizer->holdAll(1);
        manager->init(1);
    }
    std::shared_ptr<ReadyToRunConfiguration> find(std::string_view type = "popupwithmenu") {
        // In one_by_one mode each successful call moves the manager's rotation on, so an extra
        // call in a test changes which widget comes next.
        return std::dynamic_pointer_cast<ReadyToRunConfiguration>(manager->findReadyToRunWidget(type));
    }
    std::string findId(std::string_view type = "popupwithmenu") {
        const auto found = find(type);
        return found ? found->widget()->id() : "none";
    }
    // The newest open panel, or null when none is open. Once the widget has closed it is no longer
    // found here, so a test that needs it afterwards keeps the pointer.
    std::shared_ptr<FakeWidgetPanel> openPanel() { return panels->open_.empty() ? nullptr : panels->open_.back(); }
    /// Journal lines from `from` on.
    Log since(std::size_t from) const {
        // A test notes the size of the journal before an action and passes it here, which cuts off
        // the lines from set-up. The value must not exceed the current size.
        return Log(journal.lines.begin() + static_cast<long>(from), journal.lines.end());
    }

    Journal journal;
    ScriptedRandom random;
    std::shared_ptr<FakeSynchronizer> synchronizer;
    std::shared_ptr<FakePanelManager> panels;
    std::shared_ptr<RecordingTextureManager> textures;
    std::shared_ptr<BaseCrossPromotionManager> manager;
    std::vector<platform::events::Subscription> listeners;
    std::vector<std::string> events;
};

TEST_F(CrossPromotionManager, ConstructionRegistersThePanelsAndLeavesTheSynchroniserAtIndexMinusOne) {
    EXPECT_EQ(panels->registered, (Log{"widget.fullscreen", "widget.fullscreenWithMenu", "widget.popupWithMenu"}));
    EXPECT_EQ(journal.lines, Log{"sync init -1"});
    EXPECT_EQ(manager->getStatus(), 0);
    EXPECT_EQ(manager->getContentVersion(), 0);
    // The fake still answers a null manifest here, so the search has to accept that and find
    // nothing.
    EXPECT_EQ(manager->findReadyToRunWidget("popupwithmenu"), nullptr) << "no manifest yet";
}

TEST_F(CrossPromotionManager, StatusFollowsTheRelayedReports) {
    // The flow director answers every "init.finished" with synchronize().
    listeners.push_back(manager->subscribe(CrossPromoEvent::TYPE_INITIALIZATION_FINISHED,
                                           [this](platform::events::Event&) { manager->synchronize(); }));
    // A chain inside one call: the fake reports, the manager relays the report, the listener calls
    // synchronize(), and that sets the status to 2. Without such a listener the status is 1.
    manager->init(1);
    EXPECT_EQ(manager->getStatus(), 2) << "with an empty cache the status is 2 when init(1) returns";
    EXPECT_EQ(synchronizer->index(), 1);
    EXPECT_EQ(events, Log{"crosspromo.event.init.finished"});

    const struct {
        std::string_view report;
        int status;
    } rows[] = {
        {CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_FAILED, 3},
        {CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS, 4},
        {CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS, 4},
    };
    for (const auto& row : rows) {
        // Cleared per row so that the comparison below sees one relayed event. The repeated
        // success row shows that a report is passed on even when the status does not change.
        events.clear();
        synchronizer->report(row.report);
        EXPECT_EQ(manager->getStatus(), row.status) << row.report;
        EXPECT_EQ(events, Log{std::string(row.report)}) << "relayed as a new event on the manager";
    }
}

TEST_F(CrossPromotionManager, RoundRobinIsOneRotationForEveryCallerAndInitRestartsIt) {
    ready(manifestOf(3));
    Log chosen;
    // Three candidates and five calls give the indexes 0, 1, 2, then 0 and 1 again.
    for (int i = 0; i < 5; ++i) chosen.push_back(findId());
    EXPECT_EQ(chosen, (Log{"w0", "w1", "w2", "w0", "w1"}));
    // The manifest spells the type exactly like this, yet nothing is found: the widget's type is
    // lowered for the comparison and the argument is not, so callers must ask in lower case.
    EXPECT_EQ(findId("PopupWithMenu"), "none") << "the argument is compared as given";
    EXPECT_EQ(findId("fullscreen"), "none");
    EXPECT_EQ(findId(), "w2") << "calls that find nothing leave the rotation";
    manager->init(1);
    EXPECT_EQ(findId(), "w0");
}

TEST_F(CrossPromotionManager, AShrunkenCandidateListWrapsToTheFirst) {
    ready(manifestOf(4));
    for (int i = 0; i < 4; ++i) (void)find();  // the last chosen is candidate 3
    // Losing its layout rules out w1 and losing one picture rules out w3, which leaves w0 and w2.
    // The next index would be 4 in a list of two, so the rotation starts over at w0, and w2
    // follows.
    synchronizer->held.erase("w1");
    synchronizer->held.erase("w3/w3_icon");
    EXPECT_EQ(findId(), "w0");
    EXPECT_EQ(findId(), "w2");
}

TEST_F(CrossPromotionManager, RandomModeDrawsTheSkewedIndexFromTheRuntimeSource) {
    for (const std::string promoType : {"random", "RANDOM", "Random"}) {
        SCOPED_TRACE(promoType);
        // With three candidates the draws times 3 are 0.3, 0.6, 1.5, 2.97 and 0. The expected
        // indexes 0, 1, 2, 2, 0 fit rounding to the nearest whole number with 2 as the limit;
        // plain cutting would give 0, 0, 1, 2, 0. Under that rounding the first candidate gets a
        // smaller share than the others.
        random.draws = {0.1, 0.2, 0.5, 0.99, 0.0};
        random.next_ = 0;
        ready(manifestOf(3, promoType));  // the mode comes with the relayed "init.finished"
        Log chosen;
        for (int i = 0; i < 5; ++i) chosen.push_back(findId());
        EXPECT_EQ(chosen, (Log{"w0", "w1", "w2", "w2", "w0"}));
    }
    // A high draw is the edge case for a list of one: 0.99 rounds to 1, which is past the last
    // index 0.
    random.draws = {0.99};
    random.next_ = 0;
    ready(manifestOf(1, "random"));
    EXPECT_EQ(findId(), "w0") << "a single candidate is always chosen";
}

TEST_F(CrossPromotionManager, ReadinessNeedsTheAssetSetTheLayoutAndEveryPictureAndNoClashWithAGameTexture) {
    // Of the six widgets only the last is ready. Candidates keep document order, so a widget
    // accepted too early would show up in place of ok. emptySet lacks nothing but pictures, so a
    // set without pictures counts as not ready.
    const std::string widgets =
        "<promo><c id=\"c\">"
        "<w id=\"noSet\" type=\"popupwithmenu\"><assets texturesSetIndex=\"2\" guiConfigFile=\"g\"><i "
        "name=\"a\"/></assets></w>"
        "<w id=\"emptySet\" type=\"popupwithmenu\"><assets texturesSetIndex=\"1\" guiConfigFile=\"g\"/></w>"
        "<w id=\"noLayout\" type=\"popupwithmenu\"><assets texturesSetIndex=\"1\"><i name=\"b\"/></assets></w>"
        "<w id=\"missingPicture\" type=\"popupwithmenu\"><assets texturesSetIndex=\"1\"><i name=\"c1\"/><i "
        "name=\"c2\"/><i name=\"c3\"/></assets></w>"
        "<w id=\"clash\" type=\"popupwithmenu\"><assets texturesSetIndex=\"1\"><i name=\"d\"/><i "
        "name=\"logo\"/></assets></w>"
        "<w id=\"ok\" type=\"PopupWithMenu\"><assets texturesSetIndex=\"1\"><i name=\"e\"/></assets></w>"
        "</c></promo>";
    synchronizer->setManifest(widgets);
    synchronizer->holdAll(1);
    // holdAll(1) skipped this picture because the widget's set is for index 2. Holding it by hand
    // leaves the missing set as the reason for refusal.
    synchronizer->held.insert("noSet/a");
    synchronizer->held.erase("noLayout");
    // The middle one of three pictures is missing, so a check of just the first or the last would
    // not notice.
    synchronizer->held.erase("missingPicture/c2");
    textures->singles["logo"] = display_test::FakeTexture::make(8, 8);
    manager->init(1);
    EXPECT_EQ(findId(), "ok");
    EXPECT_EQ(findId(), "ok") << "the only candidate";
    EXPECT_TRUE(manager->hasWidget());

    textures->singles.erase("logo");
    // Now there are two candidates, clash before ok. The rotation stood on index 0, so without the
    // restart by init(1) the next choice would be ok.
    manager->init(1);
    EXPECT_EQ(findId(), "clash") << "ready once the game's texture is gone";
}

TEST_F(CrossPromotionManager, ARunOpensThePanelByTypeWithItsRecordAndTexturesAtLowPriority) {
    ready(manifestOf(1));
    const auto run = find();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->clearTexturesAfterCloseWidget);
    EXPECT_EQ(run->type, "popupwithmenu");
    const std::size_t from = journal.lines.size();
    manager->runWidget(run);
    // Both textures are in place before the panel opens, and the open event comes last, when the
    // panel already exists. The event's data is the panel key.
    EXPECT_EQ(since(from), (Log{"add texture w0_back", "add texture w0_icon", "open widget.popupWithMenu",
                                "event crosspromo.event.widget.open widget.popupWithMenu"}));
    EXPECT_EQ(textures->priorities["w0_back"], 1);
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // any_cast matches the exact stored type, so the manager has to wrap a shared_ptr to the base
    // parameters even though the object behind it is a popup record. The dynamic cast below then
    // reaches the popup's own fields.
    const auto* params =
        std::any_cast<std::shared_ptr<services::crosspromo::panel::FullScreenWidgetPanelParams>>(&panel->data());
    ASSERT_NE(params, nullptr);
    const auto popup = std::dynamic_pointer_cast<services::crosspromo::panel::PopupWithMenuWidgetParams>(*params);
    ASSERT_NE(popup, nullptr);
    // The parameters carry the text of the layout, not its file name gui.xml.
    EXPECT_EQ(popup->guiConfig(), "<ui/>");
    EXPECT_EQ(popup->closeButtonName(), "close");
    EXPECT_EQ(popup->hitAreaName(), "hit");
    EXPECT_EQ(popup->landingUrl(), "https://land/");
    ASSERT_TRUE(popup->menuButtons().has_value());
    ASSERT_EQ(popup->menuButtons()->size(), 1U);
    EXPECT_EQ(popup->menuButtons()->front().landingUrl(), "https://play/w0");
}

TEST_F(CrossPromotionManager, PanelKeysByTypeAndAnUnsupportedTypeOpensNothing) {
    const struct {
        // type is the spelling in the manifest, asked the lower-case form needed to find it, and
        // done the journal of the run. For banner the textures are added, but no panel opens and
        // no event is sent.
        const char* type;
        const char* asked;
        Log done;
    } rows[] = {
        {"FullScreen",
         "fullscreen",
         {"add texture w0_back", "add texture w0_icon", "open widget.fullscreen",
          "event crosspromo.event.widget.open widget.fullscreen"}},
        {"fullscreenWithMenu",
         "fullscreenwithmenu",
         {"add texture w0_back", "add texture w0_icon", "open widget.fullscreenWithMenu",
          "event crosspromo.event.widget.open widget.fullscreenWithMenu"}},
        {"banner", "banner", {"add texture w0_back", "add texture w0_icon"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        // Each row needs a manager with no open widget and a texture manager with nothing left
        // from the row before, so the fixture is rebuilt by hand. SetUp() does not empty the
        // journal, hence the clear in between.
        TearDown();
        journal.lines.clear();
        SetUp();
        ready(manifestOf(1, "one_by_one", row.type));
        const auto run = find(row.asked);
        ASSERT_NE(run, nullptr);
        const std::size_t from = journal.lines.size();
        manager->runWidget(run);
        EXPECT_EQ(since(from), row.done);
    }
}

TEST_F(CrossPromotionManager, ClosingStopsOnceAndRemovesOnlyTheTexturesOfTheRun) {
    ready(manifestOf(2));
    textures->singles["w1_back"] = display_test::FakeTexture::make(8, 8);  // w1 clashes: never chosen
    manager->runWidget(find());
    // This pointer keeps the panel alive after the manager closes it, so the later presses still
    // have an object to go through.
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    std::size_t from = journal.lines.size();
    // The press is reported while the panel is still open. The panel closes before its textures
    // are disposed, so none is pulled from under an open panel, and "closed" is sent once
    // everything is down.
    panel->send(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    EXPECT_EQ(since(from),
              (Log{"event crosspromo.event.widget.closeButtonPressed", "close widget.popupWithMenu",
                   "dispose texture w0_back", "dispose texture w0_icon", "event crosspromo.event.widget.closed"}));
    EXPECT_TRUE(textures->singles.contains("w1_back")) << "the game's texture is never touched";
    from = journal.lines.size();
    panel->send(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    panel->send(CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED);
    EXPECT_EQ(since(from), Log{}) << "a panel ends its widget once";
}

TEST_F(CrossPromotionManager, HitAreaEndsTheWidgetAndMenuButtonsKeepItOpen) {
    ready(manifestOf(1));
    manager->runWidget(find());
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    std::size_t from = journal.lines.size();
    services::crosspromo::WidgetButtonInfo button("play", "https://play/w0");
    // The button travels as the event's data and is passed on, which is why the journal lines end
    // with its address. A menu press closes nothing, so the second one is reported like the first.
    panel->send(CrossPromoWidgetEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED, button);
    panel->send(CrossPromoWidgetEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED, button);
    EXPECT_EQ(since(from), (Log{"event crosspromo.event.widget.menuButtonPressed https://play/w0",
                                "event crosspromo.event.widget.menuButtonPressed https://play/w0"}));
    from = journal.lines.size();
    panel->send(CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED);
    EXPECT_EQ(since(from),
              (Log{"event crosspromo.event.widget.hitAreaPressed", "close widget.popupWithMenu",
                   "dispose texture w0_back", "dispose texture w0_icon", "event crosspromo.event.widget.closed"}));
}

TEST_F(CrossPromotionManager, ASecondRunWhileAWidgetIsOpenIsIgnored) {
    ready(manifestOf(2));
    manager->runWidget(find());
    const std::size_t from = journal.lines.size();
    // An empty journal means the refusal comes before the textures are touched, so an ignored run
    // leaves nothing to undo.
    manager->runWidget(find());
    EXPECT_EQ(since(from), Log{}) << "no texture, no panel, no event";
    EXPECT_EQ(panels->open_.size(), 1U);

    openPanel()->send(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    manager->runWidget(find());
    EXPECT_EQ(panels->open_.size(), 1U) << "runs again once the first has stopped";
    EXPECT_EQ(openPanel()->name(), "widget.popupWithMenu");
}

TEST_F(CrossPromotionManager, ATextureTheGamePutUnderAWidgetNameDuringTheRunIsNeverDisposed) {
    ready(manifestOf(1));
    manager->runWidget(find());
    // The panel still shows the widget's own icon while the game registers another under its name.
    const auto shown = textures->singles["w0_icon"];
    // From here the two names differ. The widget's icon lives on through shown, while its old back
    // texture loses its place in singles and the test holds no pointer to it.
    const auto game = display_test::FakeTexture::make(16, 16);
    textures->singles["w0_icon"] = game;
    textures->singles["w0_back"] = display_test::FakeTexture::make(16, 16);  // and the widget's back is let go
    const std::size_t from = journal.lines.size();
    openPanel()->send(CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED);
    // What matters is whether the texture under a name is the widget's own. The one now found as
    // w0_icon is not, so it is released without force; for w0_back no removal is logged at all.
    EXPECT_EQ(since(from), (Log{"event crosspromo.event.widget.hitAreaPressed", "close widget.popupWithMenu",
                                "release texture w0_icon", "event crosspromo.event.widget.closed"}))
        << "the use counted by the look-up is given back; nothing is disposed";
    EXPECT_EQ(textures->singles["w0_icon"], game);
}

TEST_F(CrossPromotionManager, KeptTexturesAreUsedAgainAndAForeignConfigurationIsIgnored) {
    ready(manifestOf(1));
    auto run = find();
    // The flag belongs to this one run. Set to false, it makes closing leave the widget's textures
    // in the texture manager.
    run->clearTexturesAfterCloseWidget = false;
    manager->runWidget(run);
    openPanel()->send(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    EXPECT_TRUE(textures->singles.contains("w0_back")) << "kept as asked";
    // isTexture() is now true for the widget's names, the same sign that rules out a widget whose
    // picture clashes with the game. The manager therefore has to remember which textures it added
    // itself.
    EXPECT_EQ(findId(), "w0") << "the manager's own textures do not make its widget clash";
    std::size_t from = journal.lines.size();
    manager->runWidget(find());
    EXPECT_EQ(since(from).front(), "open widget.popupWithMenu") << "no second texture";

    openPanel()->send(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    from = journal.lines.size();
    // This configuration did not come from findReadyToRunWidget(), so it is dropped in the same
    // way as null.
    manager->runWidget(std::make_shared<WidgetConfiguration>());
    manager->runWidget(nullptr);
    EXPECT_EQ(since(from), Log{});
}

TEST_F(CrossPromotionManager, AfterDestroyTheSynchroniserIsNoLongerHeardButTheOpenWidgetStillReports) {
    ready(manifestOf(1));
    manager->runWidget(find());
    manager->destroy();
    events.clear();
    synchronizer->report(CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_FAILED);
    EXPECT_EQ(events, Log{});
    // The 1 comes from the relayed init report, as no listener calls synchronize() in this test. A
    // failed report that was still heard would have made it 3.
    EXPECT_EQ(manager->getStatus(), 1);
    // destroy() cuts the link to the synchroniser but not the one to the open panel, so this press
    // still ends the widget.
    openPanel()->send(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    EXPECT_EQ(events, (Log{"crosspromo.event.widget.closeButtonPressed", "crosspromo.event.widget.closed"}));
}

TEST_F(CrossPromotionManager, ContentVersionAndClearCache) {
    ready(manifestOf(1));
    EXPECT_EQ(manager->getContentVersion(), 3);
    manager->synchronize();
    manager->clearCache();
    EXPECT_EQ(journal.lines.back(), "sync clearCache");
    // The version follows the synchroniser's manifest, which clearCache() has just dropped: 3
    // before, 0 after. The status is kept apart from it and stays where synchronize() put it.
    EXPECT_EQ(manager->getContentVersion(), 0);
    EXPECT_EQ(manager->getStatus(), 2) << "the status stays";
}

/// One run of the game on a device whose data folder outlives it: the real synchroniser and file service over
/// the run's local roots, scripted HTTP, the fakes above for panels and textures.
class DeviceRun {
public:
    static constexpr const char* kManifestUrl = "https://cdn.test/xpromo/manifest.xml";

    DeviceRun(const std::filesystem::path& assets, const std::filesystem::path& data, Journal& journal, bool online) {
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        // The raw pointer is taken before the clock moves into the runtime, which owns it from
        // then on. settle() needs it to push time forward.
        clock_ = clock.get();
        services.clock = std::move(clock);
        auto http = std::make_unique<platform::net::FakeHttpTransport>();
        // An offline run scripts no reply at all, which stands for the host being down; the local
        // folders can still be read.
        if (online) serve(*http);
        services.http = std::move(http);
        // Both file services work on folders passed in from outside, so what one run writes under
        // data is there for the next DeviceRun.
        services.files = std::make_unique<platform::files::RootedLocalFiles>(product::localFileRoots(assets, data));
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(data);
        runtime_ = std::make_unique<platform::runtime::Runtime>(std::move(services));
        files_ = std::make_shared<core::assets::fileManager::FileManager>(*runtime_);
        files_->initialize();
        panels = std::make_shared<FakePanelManager>(journal);
        textures = std::make_shared<RecordingTextureManager>(journal);
        BaseCrossPromotionManager::Services parts;
        parts.panelManager = panels;
        parts.textureManager = textures;
        parts.fileManager = files_;
        parts.resourceManager = std::make_shared<core::assets::resourceManager::ResourceManager>(files_);
        parts.runtime = runtime_.get();
        parts.random = &runtime_->random();
        parts.makeTexture = [](const core::assets::fileManager::Picture& p) {
            return display_test::FakeTexture::make(p.width, p.height);
        };
        // No synchroniser is passed in, unlike in the fixture: the manager gets the manifest's
        // address and the services to work with.
        manager = std::make_shared<services::crosspromo::MobileCrossPromotionManager>(kManifestUrl, parts);
        // As the flow director does.
        listener_ = manager->subscribe(CrossPromoEvent::TYPE_INITIALIZATION_FINISHED,
                                       [this](platform::events::Event&) { manager->synchronize(); });
    }
    ~DeviceRun() {
        // Order matters. The listener captures this object, so it goes first, and destroy()
        // follows. The manager is reset by hand because it is declared before runtime_ and would
        // otherwise outlive the runtime it was given a pointer to. Tasks still queued run last,
        // while the runtime exists.
        listener_ = {};
        manager->destroy();
        manager.reset();
        runtime_->tasks().runPending();
    }
    // The listener captures this and clock_ points into runtime_, so a copy would refer to another
    // run's objects.
    DeviceRun(const DeviceRun&) = delete;
    DeviceRun& operator=(const DeviceRun&) = delete;

    void settle() const {
        // 300 frames of 16 move the manual clock on by 4800 without real waiting. Results that
        // depend on downloads or on reading the cache are checked after this.
        for (int i = 0; i < 300; ++i) {
            clock_->advance(16);
            runtime_->pumpFrame();
        }
    }

    std::shared_ptr<FakePanelManager> panels;
    std::shared_ptr<RecordingTextureManager> textures;
    std::shared_ptr<services::crosspromo::MobileCrossPromotionManager> manager;

private:
    static void serve(platform::net::FakeHttpTransport& http) {
        const auto reply = [](std::string body) {
            platform::net::HttpResponse response;
            response.outcome = platform::net::HttpOutcome::Completed;
            response.status = 200;
            response.body = std::move(body);
            return response;
        };
        // The image has two names with different uses: promo_back becomes the name of the texture,
        // and back.png completes the download address.
        http.respond(kManifestUrl, reply("<promo version=\"1\"><configuration id=\"c\" landingUrl=\"https://land/\">"
                                         "<widget id=\"w\" type=\"PopupWithMenu\" assetsUrl=\"https://cdn.test/w/\" "
                                         "closeButtonName=\"close\" hitAreaButtonName=\"hit\">"
                                         "<assets texturesSetIndex=\"1\" guiConfigFile=\"gui.xml\">"
                                         "<image name=\"promo_back\" fileName=\"back.png\"/></assets></widget>"
                                         "</configuration></promo>"));
        // A file's address is assetsUrl directly followed by the file name, which is why assetsUrl
        // ends in a slash.
        http.respond("https://cdn.test/w/gui.xml", reply("<ui><menu/></ui>"));
        // The real file service decodes this body, so it has to be a proper PNG. Building the
        // string from iterators keeps the zero bytes that a C string would stop at.
        const auto picture = assets_test::png(assets_test::solid(4, 4, 0xFF0000FF), 4, 4);
        http.respond("https://cdn.test/w/back.png", reply(std::string(picture.begin(), picture.end())));
    }

    // Not owned: it points at the clock inside runtime_ and is valid for as long as the runtime
    // is.
    platform::time::ManualClock* clock_ = nullptr;
    // Declared before files_, which was built on it, so the file manager lets go first when the
    // members are destroyed.
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::shared_ptr<core::assets::fileManager::FileManager> files_;
    platform::events::Subscription listener_;
};

TEST(CrossPromotionDevice, ADownloadedWidgetRunsFromTheCacheOnALaterRunWithTheHostDown) {
    // One folder tree serves all three runs. Leaving a block destroys its run, so apart from the
    // shared journal the next run can learn about the widget just from the files under data.
    const assets_test::TempTree tree;
    const auto assets = tree.root() / "assets";
    const auto data = tree.root() / "data";
    std::filesystem::create_directories(assets);
    std::filesystem::create_directories(data);
    Journal journal;
    {
        DeviceRun first(assets, data, journal, true);
        first.manager->init(1);
        EXPECT_EQ(first.manager->getStatus(), 2) << "an empty cache: synchronising when init(1) returns";
        // No frame has been pumped and the cache began empty, so there is nothing to run yet.
        EXPECT_EQ(first.manager->findReadyToRunWidget("popupwithmenu"), nullptr);
        first.settle();
        EXPECT_EQ(first.manager->getStatus(), 4);
        EXPECT_NE(first.manager->findReadyToRunWidget("popupwithmenu"), nullptr) << "read back from the cache";
    }
    {
        DeviceRun second(assets, data, journal, false);
        second.manager->init(1);
        second.settle();
        // A failed synchronisation does not discard the cache: the widget stored by the first run
        // is still found, and its picture still becomes a texture.
        EXPECT_EQ(second.manager->getStatus(), 3) << "the host is down";
        const auto run = second.manager->findReadyToRunWidget("popupwithmenu");
        ASSERT_NE(run, nullptr);
        second.manager->runWidget(run);
        EXPECT_EQ(second.panels->open_.size(), 1U);
        EXPECT_TRUE(second.textures->singles.contains("promo_back"));
    }
    {
        DeviceRun third(assets, data, journal, false);
        // Put in before init(1), so the game's texture is there when the widget is judged. The
        // second run was offline too and did find this widget, so the clash of names is what makes
        // the difference.
        third.textures->singles["promo_back"] = display_test::FakeTexture::make(8, 8);  // the game's own
        third.manager->init(1);
        third.settle();
        EXPECT_EQ(third.manager->findReadyToRunWidget("popupwithmenu"), nullptr)
            << "a picture named like a texture of the game keeps the widget from running";
    }
}

}  // namespace
