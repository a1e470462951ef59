// The registry of panels by name, which opens and closes them on six display layers.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/IApplicationContext.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/EventDispatcher.hpp"

namespace core::panels::panelManager {

class IPanel;
class Panel;
class Dialog;

/// Sends "open" and "close" (PanelEvent) on itself. The panels it opens are owned by their layers while open,
/// and disposed when closed.
class IPanelManager : public platform::display::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.panels.panelManager::IPanelManager";

    static constexpr int BACKGROUND = 1;
    static constexpr int PANEL = 2;
    static constexpr int DIALOG = 3;
    static constexpr int POPUP = 4;
    static constexpr int POPUP_MESSAGE = 5;
    static constexpr int TOP = 6;

    /// Makes a new panel with the application context (which may be null in tests).
    using PanelFactory = std::function<std::shared_ptr<Panel>(IApplicationContext*)>;

    /// The panel opened, or null (unregistered name, or a dialog queued with singleOpenDialog).
    virtual std::shared_ptr<IPanel> open(const std::string& namePanel, std::any data = {}, bool reopenIfExists = true,
                                         int layer = -1, bool singleOpenDialog = false, int timeOutOpenDialog = 0) = 0;
    /// The oldest open panel of that name; with allInstances every one, oldest first.
    virtual void closeByName(const std::string& namePanel, bool allInstances = false) = 0;
    /// Closes that panel if it is open.
    virtual void close(const std::shared_ptr<IPanel>& panelToClose) = 0;
    virtual void bringPanelToFront(const std::string& namePanel) = 0;
    virtual void bringPanelToBack(const std::string& namePanel) = 0;
    virtual void updateSize(int width, int height) = 0;
    /// The open panels of that name in opening order; nullopt (never an empty vector) when none is open.
    [[nodiscard]] virtual std::optional<std::vector<std::shared_ptr<IPanel>>> getPanel(
        const std::string& namePanel) const = 0;
    /// Appends the open panels of that name to `into`, oldest first; nothing is copied but the handles, so a
    /// caller that keeps `into` looks panels up every frame without allocating.
    virtual void findPanels(std::string_view namePanel, std::vector<std::shared_ptr<IPanel>>& into) const = 0;
    virtual void closeAllDialog() = 0;
    /// Keeps the first factory registered under a name; `isDialog` says whether it makes a Dialog.
    virtual void registerPanel(const std::string& panelName, PanelFactory factory, bool isDialog = false) = 0;
    /// Called once, before the game object is made, with the view's size in whole pixels; the container must be
    /// on the stage (key releases are heard there).
    virtual void setDisplayContainer(const std::shared_ptr<platform::display::DisplayObjectContainer>& container,
                                     int width, int height) = 0;

    /// Registers panel class T, constructed as T(context).
    template <class T>
    void registerPanel(const std::string& panelName) {
        static_assert(std::is_base_of_v<Panel, T>, "a panel class derives from Panel");
        registerPanel(
            panelName, [](IApplicationContext* context) { return std::make_shared<T>(context); },
            std::is_base_of_v<Dialog, T>);
    }
};

}  // namespace core::panels::panelManager
