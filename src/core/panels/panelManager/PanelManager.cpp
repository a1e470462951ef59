/*
 * Builds panels from named factories, places them on one of six stacked sprites and tracks them in
 * listOpenPanel_ until they report closed. Closing takes two steps: closePanel subscribes to the
 * panel's CLOSE event and asks it to close, then closePanelHandler does the removal when that
 * event arrives. Dialogs opened with singleOpenDialog pass through a queue, and each finished
 * close lets checkDialogOpen try the next one. setDisplayContainer supplies the size given to new
 * panels and the stage whose key releases reach keyHandler.
 */
#include "core/panels/panelManager/PanelManager.hpp"

#include <algorithm>

#include "core/common/ErrorLog.hpp"
#include "core/panels/events/PanelEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace core::panels::panelManager {

namespace {
// Listed from back to front; index i belongs to layer number i + 1, so "popupLayer" at index 3 is
// layer 4.
constexpr std::array<const char*, 6> kLayerNames{"backgroundLayer", "panelLayer",        "dialogLayer",
                                                 "popupLayer",      "popupMessageLayer", "topLayer"};
constexpr std::uint32_t kEscape = 27;
}  // namespace

using events::PanelEvent;

PanelManager::PanelManager(IApplicationContext* context) : context_(context) {
    // The layers exist before any container does, so open() can already attach panels to them.
    for (std::size_t i = 0; i < listLayer_.size(); ++i) {
        listLayer_[i] = std::make_shared<platform::display::Sprite>();
        listLayer_[i]->name = kLayerNames[i];
    }
}

PanelManager::~PanelManager() {
    // The listeners capture a raw this, so they must go before the manager does; the stage may
    // already be gone, hence the weak pointer.
    if (auto stage = keyStage_.lock()) stage->removeEventListenersOf(this);
    for (const auto& panel : listOpenPanel_) panel->removeEventListenersOf(this);
}

void PanelManager::registerPanel(const std::string& panelName, PanelFactory factory, bool isDialog) {
    // The first registration wins: a second one under the same name is logged and its factory
    // dropped.
    if (listPanel_.contains(panelName)) {
        common::ErrorLog::add("panel " + panelName + " has already been registered");
        return;
    }
    listPanel_.emplace(panelName, Registration{std::move(factory), isDialog});
}

void PanelManager::setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>& container,
                                       int width, int height) {
    parent_ = container;
    width_ = width;
    height_ = height;
    if (!container) return;
    // Without this, a second call would leave two listeners and handle each key release twice.
    if (auto old = keyStage_.lock()) old->removeEventListenersOf(this);
    keyStage_.reset();
    // A container that is not on a stage gets its layers but no key listener.
    if (auto* stage = container->stage()) {
        keyStage_ = stage->weak_from_this();
        stage->addEventListener(
            platform::display::KeyboardEvent::KEY_UP,
            [this](platform::display::Event& e) {
                if (auto* key = e.as<platform::display::KeyboardEvent>()) keyHandler(key->keyCode);
            },
            this);
    }
    // Adding order is stacking order, so topLayer ends up in front.
    for (const auto& layer : listLayer_) container->addChild(layer);
}

std::shared_ptr<platform::display::Sprite> PanelManager::layerSprite(int layer) const {
    if (layer < BACKGROUND || layer > TOP) return nullptr;
    return listLayer_[static_cast<std::size_t>(layer - 1)];
}

// Returns null for a queued dialog too, even when it opens during this very call.
std::shared_ptr<IPanel> PanelManager::open(const std::string& namePanel, std::any data, bool reopenIfExists, int layer,
                                           bool singleOpenDialog, int timeOutOpenDialog) {
    // With reopenIfExists false, open panels of this name are asked to close first; with true,
    // another instance joins them.
    if (!reopenIfExists) closeByName(namePanel, true);
    const auto found = listPanel_.find(namePanel);
    if (found == listPanel_.end()) {
        common::ErrorLog::add("panel not found");
        return nullptr;
    }
    if (found->second.isDialog && singleOpenDialog) {
        listDialogWaitOpen_.push_back(
            {namePanel, std::move(data), reopenIfExists, layer, timeOutOpenDialog, timeOutOpenDialog});
        // Opens the request at once if no dialog is open; otherwise it waits for a close.
        checkDialogOpen();
        return nullptr;
    }
    const PanelFactory factory = found->second.factory;  // a panel's build may register more names
    std::shared_ptr<Panel> panel = factory ? factory(context_) : nullptr;
    if (!panel) {
        common::ErrorLog::add("panel not found");
        return nullptr;
    }
    // Listed before initialize(), so a panel that looks itself up or closes itself from there is
    // found.
    listOpenPanel_.push_back(panel);
    panel->initialize(namePanel, std::move(data), width_, height_);
    // A layer of -1 asks the panel for its own. A number outside 1 to 6 yields no sprite, and the
    // panel then counts as open without being displayed.
    if (auto target = layerSprite(layer == -1 ? panel->layer() : layer)) target->addChild(panel);
    PanelEvent opened(PanelEvent::OPEN, namePanel);
    dispatchEvent(opened);
    return panel;
}

bool PanelManager::isOpen(const Panel* panel) const {
    return std::any_of(listOpenPanel_.begin(), listOpenPanel_.end(),
                       [panel](const auto& open) { return open.get() == panel; });
}

void PanelManager::close(const std::shared_ptr<IPanel>& panelToClose) {
    if (!panelToClose) return;
    for (const auto& open : listOpenPanel_) {
        if (static_cast<const IPanel*>(open.get()) == panelToClose.get()) {
            // Passes a copy, because closePanelHandler erases the list entry that `open` refers
            // to.
            closePanel(std::shared_ptr<Panel>(open));
            return;
        }
    }
}

void PanelManager::closeByName(const std::string& namePanel, bool allInstances) {
    // Matches are collected first, since closing changes listOpenPanel_ during the walk. Without
    // allInstances only the oldest match is taken.
    std::vector<std::shared_ptr<Panel>> matching;
    for (const auto& open : listOpenPanel_) {
        if (open->name() != namePanel) continue;
        matching.push_back(open);
        if (!allInstances) break;
    }
    // Closing one panel can run listeners that close another, so each is checked again.
    for (const auto& panel : matching)
        if (isOpen(panel.get())) closePanel(panel);
}

void PanelManager::closeAllDialog() {
    std::vector<std::shared_ptr<Panel>> dialogs;
    // The C++ type decides what a dialog is here, not the isDialog flag given at registration.
    for (const auto& open : listOpenPanel_)
        if (dynamic_cast<Dialog*>(open.get()) != nullptr) dialogs.push_back(open);
    // A queued dialog that opens as the last of these closes is not in the snapshot and stays
    // open.
    for (const auto& dialog : dialogs)
        if (isOpen(dialog.get())) closePanel(dialog);
}

void PanelManager::closePanel(const std::shared_ptr<Panel>& panel) {
    // Repeated close requests thus leave a single CLOSE listener on the panel.
    panel->removeEventListenersOf(this);
    // The panel stores this listener, so capturing a shared_ptr would make the panel keep itself
    // alive.
    std::weak_ptr<Panel> weak = panel;
    panel->addEventListener(
        PanelEvent::CLOSE,
        [this, weak](platform::display::Event&) {
            if (auto closing = weak.lock()) closePanelHandler(closing);
        },
        this);
    // Comes after subscribing, because a panel may send CLOSE before close() returns.
    panel->close();
}

void PanelManager::closePanelHandler(const std::shared_ptr<Panel>& panel) {
    panel->removeEventListenersOf(this);
    panel->removeFromParent();
    const std::string name = panel->name();
    PanelEvent closed(PanelEvent::CLOSE, name);
    // Listeners run while the panel is undisposed and still in listOpenPanel_, so getPanel() still
    // finds it.
    dispatchEvent(closed);
    panel->dispose();
    // Must precede checkDialogOpen(), or a closing dialog would still count as open and hold up
    // the queue.
    std::erase(listOpenPanel_, panel);
    // Waiting requests for the closed name are dropped: closing A with A and B queued leaves B,
    // which can open next.
    std::erase_if(listDialogWaitOpen_, [&name](const DialogRequest& r) { return r.namePanel == name; });
    checkDialogOpen();
}

void PanelManager::checkDialogOpen() {
    for (const auto& open : listOpenPanel_)
        if (dynamic_cast<Dialog*>(open.get()) != nullptr) return;
    if (listDialogWaitOpen_.empty()) return;
    // The request leaves the queue before open() runs, as open() can come back here through a
    // close. Passing false for singleOpenDialog there keeps it from being queued again.
    DialogRequest request = std::move(listDialogWaitOpen_.front());
    listDialogWaitOpen_.pop_front();
    (void)open(request.namePanel, std::move(request.data), request.reopenIfExists, request.layer, false);
}

void PanelManager::bringPanelToFront(const std::string& namePanel) {
    for (const auto& open : listOpenPanel_) {
        if (open->name() != namePanel) continue;
        // With three children the panel moves to index 2. Among several of the same name on one
        // layer, the newest ends up frontmost.
        if (auto* layer = open->parent()) layer->setChildIndex(open.get(), layer->numChildren() - 1);
    }
}

void PanelManager::bringPanelToBack(const std::string& namePanel) {
    for (const auto& open : listOpenPanel_) {
        if (open->name() != namePanel) continue;
        // Each match goes to index 0 in turn, so the newest of several on one layer ends up
        // backmost.
        if (auto* layer = open->parent()) layer->setChildIndex(open.get(), 0);
    }
}

void PanelManager::updateSize(int width, int height) {
    width_ = width;
    height_ = height;
    // Iterates a copy, because a panel's resize code may open or close panels.
    const auto panels = listOpenPanel_;
    for (const auto& panel : panels) panel->updateSizeInternal(width, height);
}

std::optional<std::vector<std::shared_ptr<IPanel>>> PanelManager::getPanel(const std::string& namePanel) const {
    std::vector<std::shared_ptr<IPanel>> found;
    findPanels(namePanel, found);
    // No match gives nullopt, never an empty vector.
    if (found.empty()) return std::nullopt;
    return found;
}

void PanelManager::findPanels(std::string_view namePanel, std::vector<std::shared_ptr<IPanel>>& into) const {
    for (const auto& open : listOpenPanel_)
        if (open->name() == namePanel) into.push_back(open);
}

void PanelManager::keyHandler(std::uint32_t keyCode) {
    const auto panels = listOpenPanel_;
    // Newest first. An ordinary key reaches every dialog in the snapshot, while Escape stops at
    // the newest: with A then B open, only B sees it.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        auto* dialog = dynamic_cast<Dialog*>(it->get());
        if (dialog == nullptr) continue;
        dialog->keyDown(keyCode);
        if (keyCode != kEscape) continue;
        // A dialog that refuses Escape still consumes it, so no older dialog closes instead.
        if (!dialog->allowExitEsc()) return;
        PanelEvent esc(PanelEvent::CLOSE_ESC);
        dispatchEvent(esc);
        // A CLOSE_ESC listener may have closed the dialog already; the snapshot keeps the pointer
        // valid for this check.
        if (isOpen(dialog)) closePanel(*it);
        return;
    }
}

}  // namespace core::panels::panelManager
