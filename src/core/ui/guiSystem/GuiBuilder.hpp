// The GUI builder: reads "ui", "uiElement", "textField" and "uiButton" elements into controls, defensively
// (layouts come with remote content): bounded depth and element count, unknown or unbuildable elements skipped
// with a log line, texture names only looked up in the texture manager.
#pragma once

#include <cstddef>
#include <memory>

#include "core/IApplicationContext.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/ui/guiSystem/IGuiBuilder.hpp"

namespace core::ui::guiSystem {

/// The context is borrowed and may be null; the texture manager is taken from it once.
class GuiBuilder : public IGuiBuilder {
public:
    /// Elements nested deeper than this are skipped with their children.
    static constexpr std::size_t MAX_DEPTH = 32;
    /// Elements visited per build; the rest of the layout is skipped.
    static constexpr std::size_t MAX_ELEMENTS = 4096;
    /// Log lines about skipped elements per build.
    static constexpr std::size_t MAX_LOG_LINES = 16;

    explicit GuiBuilder(IApplicationContext* context);

    std::shared_ptr<TreeDictionary> buildUI(const pugi::xml_node& layout,
                                            platform::display::DisplayObjectContainer& root,
                                            std::shared_ptr<TreeDictionary> treeDictionary = nullptr,
                                            double scaleFactor = 1) override;
    std::shared_ptr<TreeDictionary> buildUIFromText(std::string_view layoutXml,
                                                    platform::display::DisplayObjectContainer& root,
                                                    std::shared_ptr<TreeDictionary> treeDictionary = nullptr,
                                                    double scaleFactor = 1) override;

    /// A registered single texture of that name, else the region of that name in an atlas, else null.
    [[nodiscard]] std::shared_ptr<platform::display::Texture> getTexture(std::string_view name) const;

private:
    struct Build;
    void build(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
               TreeDictionary& dictionary, std::size_t depth);
    void buildElement(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                      TreeDictionary& dictionary, std::size_t depth);
    void buildTextField(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                        TreeDictionary& dictionary, std::size_t depth);
    void buildButton(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                     TreeDictionary& dictionary, std::size_t depth);
    void buildChildren(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                       TreeDictionary& dictionary, std::size_t depth);

    IApplicationContext* context_;
    std::shared_ptr<assets::textureManager::ITextureManager> textures_;
};

}  // namespace core::ui::guiSystem
