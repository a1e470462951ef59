// Builds a tree of named controls from a layout document into a container and returns them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/guiSystem/Control.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace pugi {
class xml_node;
}

namespace core::ui::guiSystem {

/// The controls built, by name; a later control of a name replaces the earlier entry. Shares the controls,
/// which the root container owns.
using TreeDictionary = std::map<std::string, std::shared_ptr<Control>, std::less<>>;

class IGuiBuilder {
public:
    static constexpr std::string_view kQualifiedName = "core.ui.guiSystem::IGuiBuilder";
    virtual ~IGuiBuilder() = default;

    /// Builds `layout` into `root`; fills and returns `treeDictionary` (a new one when null). An empty node
    /// returns the dictionary unchanged.
    virtual std::shared_ptr<TreeDictionary> buildUI(const pugi::xml_node& layout,
                                                    platform::display::DisplayObjectContainer& root,
                                                    std::shared_ptr<TreeDictionary> treeDictionary = nullptr,
                                                    double scaleFactor = 1) = 0;
    /// As buildUI over the document element of an XML text, which may come from remote content: a text that does
    /// not parse builds nothing.
    virtual std::shared_ptr<TreeDictionary> buildUIFromText(std::string_view layoutXml,
                                                            platform::display::DisplayObjectContainer& root,
                                                            std::shared_ptr<TreeDictionary> treeDictionary = nullptr,
                                                            double scaleFactor = 1) = 0;
};

}  // namespace core::ui::guiSystem
