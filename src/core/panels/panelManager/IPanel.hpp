// What callers may use of an open panel: its name, state, layer, data, size and close().
#pragma once

#include <any>
#include <string>

namespace core::panels::panelManager {

class IPanel {
public:
    virtual ~IPanel() = default;
    /// The registration name it was opened under.
    [[nodiscard]] virtual const std::string& name() const = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    [[nodiscard]] virtual int layer() const = 0;
    [[nodiscard]] virtual const std::any& data() const = 0;
    virtual void setData(std::any data) = 0;
    [[nodiscard]] virtual int panelWidth() const = 0;
    [[nodiscard]] virtual int panelHeight() const = 0;
    /// Starts the hide transition; the panel reports "close" on itself when it has finished.
    virtual void close() = 0;
};

}  // namespace core::panels::panelManager
