/*
 * Drives a PanelManager against a real stage and checks what it opens, where it puts it and in
 * which order things are reported. Panels, dialogs and the manager's listeners write to one shared
 * list of lines, so a single comparison proves the sequence across all of them. Most tests open
 * panels by registered name, clear the list, act, and compare what was added. Keys are sent to the
 * stage, as a keyboard would do, and reach the dialogs through the manager. The last test covers
 * the module that serves the manager to a context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/ErrorLog.hpp"
#include "core/panels/PanelManagerModule.hpp"
#include "core/panels/events/PanelEvent.hpp"
#include "core/panels/lifecycle/PanelState.hpp"
#include "core/panels/panelManager/Dialog.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "support/UiContext.hpp"

namespace {

using core::common::ErrorLog;
using core::panels::events::PanelEvent;
using core::panels::panelManager::Dialog;
using core::panels::panelManager::IPanel;
using core::panels::panelManager::Panel;
using core::panels::panelManager::PanelManager;
using platform::display::Event;

// Global because the manager creates the panels itself from the registered class, so a test can't
// hand them its own list.
std::vector<std::string>* journal = nullptr;

// Does nothing without a list, so panels that are torn down after the fixture's destructor body
// can still call it.
void note(const std::string& line) {
    if (journal != nullptr) journal->push_back(line);
}

// Writes what it builds and when it reports its own "close".
class NotedPanel : public Panel {
public:
    explicit NotedPanel(core::IApplicationContext* context) : Panel(context) {
        // Added in the constructor, ahead of listeners that come later. The name is read when the
        // event fires, because it isn't known yet during construction.
        addEventListener(PanelEvent::CLOSE, [this](Event&) { note("panel close " + name()); });
    }
    void dispose() override {
        // Noted before the base class runs, while the name is sure to be intact.
        note("dispose " + name());
        Panel::dispose();
    }

protected:
    // Records whether the panel already hangs on the stage when its content is built.
    void open() override { note(std::string("build ") + (stage() == nullptr ? "off stage" : "on stage")); }
};

// Behaves like NotedPanel; its separate type lets a test tell which class was registered.
class OtherPanel : public NotedPanel {
public:
    using NotedPanel::NotedPanel;
};

// Notes keys but neither its close nor its disposal, so the lines of a dialog that closes come
// from the manager alone.
class NotedDialog : public Dialog {
public:
    explicit NotedDialog(core::IApplicationContext* context) : Dialog(context) {}
    void keyDown(std::uint32_t keyCode) override { note(name() + " key " + std::to_string(keyCode)); }
};

class Manager : public ::testing::Test {
protected:
    // Registers one panel and two dialogs and gives the manager a container that is already on the
    // stage, to which keyUp() sends its keys. Panels opened later take the size 540 by 960 passed
    // here.
    Manager() {
        journal = &lines;
        ErrorLog::reset();
        // Captures this fixture, so the destructor has to reset the log before the fixture goes.
        ErrorLog::callback = [this](const std::string& text) { errors.push_back(text); };
        stage->addChild(root);
        manager.registerPanel<NotedPanel>("A");
        manager.registerPanel<NotedDialog>("D1");
        manager.registerPanel<NotedDialog>("D2");
        manager.setDisplayContainer(root, 540, 960);
        manager.addEventListener(PanelEvent::OPEN, [this](Event& e) {
            lines.push_back("manager open " + static_cast<PanelEvent&>(e).name);
        });
        manager.addEventListener(PanelEvent::CLOSE, [this](Event& e) {
            lines.push_back("manager close " + static_cast<PanelEvent&>(e).name);
        });
        manager.addEventListener(PanelEvent::CLOSE_ESC, [this](Event&) { lines.push_back("manager closeEsc"); });
    }
    ~Manager() override {
        // The list is declared after the manager and so dies before it. Clearing the pointer keeps
        // panels destroyed with the manager from writing to a dead list.
        journal = nullptr;
        ErrorLog::reset();
    }
    void keyUp(std::uint32_t code) {
        platform::display::KeyboardEvent key(std::string(platform::display::KeyboardEvent::KEY_UP), code);
        stage->dispatchEvent(key);
    }

    ui_test::UiContext ui;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(540, 960);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    // Takes a plain pointer to the context, so ui must be declared first and outlive it.
    PanelManager manager{ui.context.get()};
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

TEST_F(Manager, OpenBuildsOffStageThenLayersThenReports) {
    auto panel = manager.open("A", std::string("payload"));
    ASSERT_NE(panel, nullptr);
    // The content is built before the panel is attached, and the manager reports the opening last.
    EXPECT_EQ(lines, (std::vector<std::string>{"build off stage", "manager open A"}));
    EXPECT_EQ(panel->name(), "A");
    EXPECT_TRUE(panel->isInitialized());
    EXPECT_EQ(panel->panelWidth(), 540);
    EXPECT_EQ(panel->panelHeight(), 960);
    EXPECT_EQ(std::any_cast<std::string>(panel->data()), "payload");
    // open() returns the panel interface; parent and state machine belong to the display class,
    // hence the cast.
    auto* display = dynamic_cast<Panel*>(panel.get());
    EXPECT_EQ(display->parent(), manager.layerSprite(PanelManager::PANEL).get());
    ASSERT_NE(display->fsm(), nullptr);
    EXPECT_EQ(display->fsm()->getName(), "fsm.panel.A");
    // Directly after open() the panel stands in the hidden state of its state machine.
    EXPECT_EQ(display->fsm()->getCurrentState()->name(), core::panels::lifecycle::PanelState::STATE_HIDED);
}

TEST_F(Manager, CloseReportsOnThePanelThenTheManagerThenDisposesAndForgets) {
    auto panel = manager.open("A");
    lines.clear();
    manager.close(panel);
    EXPECT_EQ(lines, (std::vector<std::string>{"panel close A", "manager close A", "dispose A"}));
    // With no panel of that name open, the answer is nullopt, not an empty list.
    EXPECT_EQ(manager.getPanel("A"), std::nullopt);
    // The test's own pointer keeps the closed panel alive, so it can be seen that it was taken off
    // its layer.
    EXPECT_EQ(dynamic_cast<Panel*>(panel.get())->parent(), nullptr);
    lines.clear();
    manager.close(panel);    // no longer open
    manager.close(nullptr);  // nothing
    panel->close();          // a second close of the panel itself reports nothing
    EXPECT_TRUE(lines.empty());
}

TEST_F(Manager, SameNameOpensBesideAndClosesOldestFirst) {
    auto first = manager.open("A");
    auto second = manager.open("A");
    auto both = manager.getPanel("A");
    ASSERT_TRUE(both.has_value());
    // The list runs from the oldest to the newest.
    EXPECT_EQ(*both, (std::vector<std::shared_ptr<IPanel>>{first, second}));
    // Without the second argument one panel closes, the oldest, so the second one remains.
    manager.closeByName("A");
    EXPECT_EQ(manager.getPanel("A"), (std::vector<std::shared_ptr<IPanel>>{second}));
    manager.open("A");
    lines.clear();
    manager.open("A", {}, false);  // reopenIfExists false: both close first, then one opens
    EXPECT_EQ(lines, (std::vector<std::string>{"panel close A", "manager close A", "dispose A", "panel close A",
                                               "manager close A", "dispose A", "build off stage", "manager open A"}));
    EXPECT_EQ(manager.getPanel("A")->size(), 1u);
    manager.open("A");
    // With true, both open panels of the name close in one call.
    manager.closeByName("A", true);
    EXPECT_EQ(manager.getPanel("A"), std::nullopt);
}

TEST_F(Manager, FindPanelsAppendsTheOpenPanelsOfANameOldestFirst) {
    manager.registerPanel<NotedPanel>("B");
    auto first = manager.open("A");
    ASSERT_NE(manager.open("B"), nullptr);
    auto second = manager.open("A");
    // What the caller's vector holds stays in front; an unknown name adds nothing.
    std::vector<std::shared_ptr<IPanel>> found{nullptr};
    // The null put in beforehand shows that results are appended and the vector isn't cleared.
    manager.findPanels("A", found);
    EXPECT_EQ(found, (std::vector<std::shared_ptr<IPanel>>{nullptr, first, second}));
    found.clear();
    manager.findPanels("nobody", found);
    manager.findPanels("", found);
    EXPECT_TRUE(found.empty());
    manager.close(first);
    // A view on the first letter of "AB", with no terminator after it: the lookup must respect the
    // length and search for A, not AB.
    manager.findPanels(std::string_view("AB").substr(0, 1), found);
    EXPECT_EQ(found, (std::vector<std::shared_ptr<IPanel>>{second}));
}

TEST_F(Manager, RegistryKeepsTheFirstClassAndUnknownNamesOpenNothing) {
    // The name A is taken by NotedPanel, so this call logs an error and changes nothing; the panel
    // opened below is not an OtherPanel.
    manager.registerPanel<OtherPanel>("A");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("panel A has already been registered"), std::string::npos);
    auto panel = manager.open("A");
    EXPECT_EQ(dynamic_cast<OtherPanel*>(panel.get()), nullptr);
    // An unknown name gives null and a line in the error log rather than an exception, so callers
    // must check the result.
    EXPECT_EQ(manager.open("nobody"), nullptr);
    EXPECT_NE(errors.back().find("panel not found"), std::string::npos);
}

TEST_F(Manager, LayersStackInOrderAndTheLayerArgumentOverrides) {
    // Layer n sits at child index n - 1, since layers count from 1 and children from 0. A higher
    // layer is therefore drawn above a lower one.
    for (int layer = PanelManager::BACKGROUND; layer <= PanelManager::TOP; ++layer)
        EXPECT_EQ(root->getChildAt(static_cast<std::size_t>(layer - 1)), manager.layerSprite(layer));
    // The fourth argument chooses the layer; without it, A goes to the panel layer and D1 to the
    // dialog layer.
    auto onPopup = manager.open("A", {}, true, PanelManager::POPUP);
    auto onPanel = manager.open("A");
    EXPECT_EQ(dynamic_cast<Panel*>(onPopup.get())->parent(), manager.layerSprite(PanelManager::POPUP).get());
    auto dialog = manager.open("D1");
    EXPECT_EQ(dynamic_cast<Panel*>(dialog.get())->parent(), manager.layerSprite(PanelManager::DIALOG).get());
    // Bring to front / back inside the layer.
    auto third = manager.open("A");
    auto& panels = *manager.layerSprite(PanelManager::PANEL);
    // Three panels are called A, one of them on the popup layer. After back and then front, the
    // newest is on top of the two in the panel layer, and none has changed layer.
    manager.bringPanelToBack("A");
    manager.bringPanelToFront("A");
    EXPECT_EQ(panels.numChildren(), 2u);
    EXPECT_EQ(panels.getChildAt(1).get(), dynamic_cast<Panel*>(third.get()));
}

TEST_F(Manager, EscapeClosesOnlyTheNewestDialogAndOtherKeysReachEveryDialog) {
    keyUp(27);  // no dialog open: nothing
    EXPECT_TRUE(lines.empty());
    manager.open("A");
    auto older = manager.open("D1");
    auto newer = manager.open("D2");
    lines.clear();
    keyUp(65);
    // Ordinary keys go to the dialogs from newest to oldest; panel A gets none.
    EXPECT_EQ(lines, (std::vector<std::string>{"D2 key 65", "D1 key 65"}));
    lines.clear();
    // A newest dialog that refuses to close still receives Escape, and the key stops there: D1
    // neither sees it nor closes, so three panels stay open.
    dynamic_cast<Dialog*>(newer.get())->setAllowExitEsc(false);
    keyUp(27);
    EXPECT_EQ(lines, (std::vector<std::string>{"D2 key 27"}));
    EXPECT_EQ(manager.openPanels().size(), 3u);
    dynamic_cast<Dialog*>(newer.get())->setAllowExitEsc(true);
    lines.clear();
    keyUp(27);
    // The dialog sees the key first, then the manager reports the Escape, and the ordinary close
    // comes last.
    EXPECT_EQ(lines, (std::vector<std::string>{"D2 key 27", "manager closeEsc", "manager close D2"}));
    EXPECT_NE(manager.getPanel("D1"), std::nullopt);
    lines.clear();
    keyUp(16777238);  // the back key closes nothing
    EXPECT_EQ(lines, (std::vector<std::string>{"D1 key 16777238"}));
}

TEST_F(Manager, QueuedDialogWaitsForTheOpenOneUnlessItHasTheSameName) {
    // The fifth argument asks for queueing. Nothing is open, so the dialog opens at once, yet the
    // caller has to fetch it by name.
    auto first = manager.open("D1", {}, true, -1, true);
    EXPECT_EQ(first, nullptr);  // queued requests give null even when they open at once
    ASSERT_NE(manager.getPanel("D1"), std::nullopt);
    EXPECT_EQ(manager.open("D2", {}, true, -1, true), nullptr);
    EXPECT_EQ(manager.getPanel("D2"), std::nullopt);
    EXPECT_EQ(manager.queuedDialogs(), 1u);
    // Closing the open dialog starts the waiting one within the same call: D2 is open and the
    // queue falls from 1 to 0.
    manager.closeByName("D1");
    EXPECT_NE(manager.getPanel("D2"), std::nullopt);
    EXPECT_EQ(manager.queuedDialogs(), 0u);
    // A waiting request of the closing dialog's own name is dropped.
    manager.open("D1", {}, true, -1, true);
    EXPECT_EQ(manager.queuedDialogs(), 1u);
    manager.open("D2", {}, true, -1, true);
    // Closes the open dialogs named D2, after which the waiting D1 gets its turn and the queue is
    // empty.
    manager.closeByName("D2", true);
    EXPECT_NE(manager.getPanel("D1"), std::nullopt);
    EXPECT_EQ(manager.queuedDialogs(), 0u);
    manager.closeAllDialog();
    EXPECT_TRUE(manager.openPanels().empty());
}

// The new size reaches the panel that is open and is also kept for later ones: the second A opens
// with height 800, not 960.
TEST_F(Manager, UpdateSizeReachesOpenPanels) {
    auto panel = manager.open("A");
    manager.updateSize(600, 800);
    EXPECT_EQ(panel->panelWidth(), 600);
    EXPECT_EQ(manager.open("A")->panelHeight(), 800);
}

TEST(PanelManagerModule, ServesTheManagerAndDependsOnTheStateMachines) {
    ui_test::UiContext ui;
    core::panels::PanelManagerModule module;
    EXPECT_EQ(module.getModuleInfo()->getName(), "PanelManagerModule");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.2 stable");
    EXPECT_EQ(module.getModuleInfo()->getDependencies(), (std::vector<std::string>{"FSMModule"}));
    EXPECT_EQ(module.getInterfaces(), (std::vector<std::string>{"core.panels.panelManager::IPanelManager"}));
    // Before initialize() the interface is already listed, but nothing is served for it yet.
    EXPECT_FALSE(module.getRealization(core::panels::PanelManagerModule::INTERFACE_IPANEL_MANAGER).has_value());
    int reports = 0;
    module.addEventListener("event.modules.moduleInitialized", [&](platform::events::Event&) { ++reports; });
    // Works without parameters and reports before it returns.
    module.initialize(*ui.context, nullptr);
    EXPECT_EQ(reports, 1);
    const auto served = module.getRealization(core::panels::PanelManagerModule::INTERFACE_IPANEL_MANAGER);
    // any_cast throws unless the any holds exactly this interface pointer, so the line checks the
    // stored type as well as the value.
    EXPECT_NE(std::any_cast<std::shared_ptr<core::panels::panelManager::IPanelManager>>(served), nullptr);
    EXPECT_FALSE(module.getRealization("other").has_value());
}

}  // namespace
