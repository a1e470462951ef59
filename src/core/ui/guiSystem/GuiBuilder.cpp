/*
 * Walks a parsed XML layout recursively and turns it into a display tree under the caller's root,
 * plus a dictionary from element name to control. build() checks depth and element count, then
 * dispatches on the element name. The functions it calls make a control, attach it to its parent,
 * enter it in the dictionary and place it; all but buttons then descend through buildChildren()
 * back into build(). One Build object per call carries the scale factor and the counters through
 * that recursion, so separate builds share no limits.
 */
#include "core/ui/guiSystem/GuiBuilder.hpp"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/common/Logger.hpp"
#include "core/ui/guiSystem/UIButton.hpp"
#include "core/ui/guiSystem/UIImage.hpp"
#include "core/ui/guiSystem/UIText.hpp"
#include "core/ui/guiSystem/button/UICustomButton.hpp"
#include "platform/trace/Trace.hpp"

namespace core::ui::guiSystem {

namespace {

// A missing attribute reads as "", "" and anything that is no finite number as 0.
double number(const pugi::xml_node& node, const char* name) {
    // pugixml gives "" for a missing attribute, so strtod consumes nothing and end equals text.
    // Trailing text is ignored: "12px" gives 12, while "px" and "inf" give 0.
    const char* text = node.attribute(name).value();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value)) return 0;
    return value;
}

// An integer conversion truncates toward zero; out of range gives 0.
int integer(double value) {
    // Checked before the cast, because converting an out-of-range double to int is undefined. -3.7
    // gives -3 and 3e9 gives 0.
    if (!std::isfinite(value) || std::abs(value) > 2147483647.0) return 0;
    return static_cast<int>(value);
}

// Decimal, or hexadecimal after "0x"; anything else 0.
std::uint32_t color(const pugi::xml_node& node, const char* name) {
    const std::string text = node.attribute(name).value();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        // The digits must run to the end of the text: "0xFF00" gives 65280, "0xFG" gives 0. Longer
        // values keep their low 32 bits, so "0x1FF000000" gives 0xFF000000.
        const unsigned long long value = std::strtoull(text.c_str() + 2, &end, 16);
        return *end == '\0' ? static_cast<std::uint32_t>(value & 0xFFFFFFFFu) : 0;
    }
    const double value = number(node, name);
    return value >= 0 && value <= 4294967295.0 ? static_cast<std::uint32_t>(value) : 0;
}

bool present(const pugi::xml_node& node, const char* name) {
    return static_cast<bool>(node.attribute(name));
}

}  // namespace

struct GuiBuilder::Build {
    double scaleFactor = 1;
    std::size_t elements = 0;
    std::size_t logged = 0;

    // At most MAX_LOG_LINES lines per build, so that a hostile layout cannot flood the log.
    void log(const std::string& line) {
        if (logged < MAX_LOG_LINES) common::Logger::log("GuiBuilder: " + line);
        // The counter keeps rising past the limit, so it equals MAX_LOG_LINES only once and the
        // closing notice is written once.
        if (++logged == MAX_LOG_LINES) common::Logger::log("GuiBuilder: further skips of this layout are not logged");
    }
};

// The texture manager has to be available from the context by now. Without one, elements that need
// a texture are skipped, while plain controls, text fields and buttons made from state elements
// are still built.
GuiBuilder::GuiBuilder(IApplicationContext* context) : context_(context) {
    if (context != nullptr) textures_ = context->getRealization<assets::textureManager::ITextureManager>();
}

std::shared_ptr<platform::display::Texture> GuiBuilder::getTexture(std::string_view name) const {
    if (!textures_) return nullptr;
    // A single texture hides an atlas region of the same name. A null result makes an image or a
    // button's up state fail, but merely leaves out a down or hover state.
    if (textures_->isTexture(name)) return textures_->getTexture(name);
    return textures_->getTextureInAtlas(name);
}

std::shared_ptr<TreeDictionary> GuiBuilder::buildUIFromText(std::string_view layoutXml,
                                                            platform::display::DisplayObjectContainer& root,
                                                            std::shared_ptr<TreeDictionary> treeDictionary,
                                                            double scaleFactor) {
    if (!treeDictionary) treeDictionary = std::make_shared<TreeDictionary>();
    // Must live until buildUI() returns, because the nodes passed down are handles into this
    // document.
    pugi::xml_document doc;
    // No entity expansion beyond the five predefined ones, no DOCTYPE processing: pugixml reads neither.
    const auto parsed = doc.load_buffer(layoutXml.data(), layoutXml.size(), pugi::parse_default & ~pugi::parse_pi);
    // A failed parse adds nothing to root and returns the dictionary with whatever entries it came
    // with.
    if (!parsed) {
        common::Logger::log(std::string("GuiBuilder: the layout does not parse: ") + parsed.description());
        return treeDictionary;
    }
    return buildUI(doc.document_element(), root, treeDictionary, scaleFactor);
}

std::shared_ptr<TreeDictionary> GuiBuilder::buildUI(const pugi::xml_node& layout,
                                                    platform::display::DisplayObjectContainer& root,
                                                    std::shared_ptr<TreeDictionary> treeDictionary,
                                                    double scaleFactor) {
    if (!treeDictionary) treeDictionary = std::make_shared<TreeDictionary>();
    if (!layout) return treeDictionary;
    Build b;
    b.scaleFactor = std::isfinite(scaleFactor) ? scaleFactor : 1;
    // The layout node itself enters at depth 0, so it can be a "ui" wrapper or a lone element such
    // as "textField".
    build(b, layout, root, *treeDictionary, 0);
    return treeDictionary;
}

void GuiBuilder::build(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                       TreeDictionary& dictionary, std::size_t depth) {
    if (node.type() != pugi::node_element) return;
    // Depths 0 to 32 pass, 33 does not. The return comes before the count below, so elements cut
    // here do not use up MAX_ELEMENTS.
    if (depth > MAX_DEPTH) {
        b.log("skipped an element nested deeper than " + std::to_string(MAX_DEPTH));
        return;
    }
    // The 4096th element is still built. The count goes on rising, so the message appears only at
    // 4097, and later elements return before their children are walked.
    if (++b.elements > MAX_ELEMENTS) {
        if (b.elements == MAX_ELEMENTS + 1) b.log("the layout has too many elements; the rest is skipped");
        return;
    }
    const std::string_view kind = node.name();
    // "ui" and the element names are matched on the local name (any prefix is ignored).
    const std::string_view local = kind.substr(kind.find(':') == std::string_view::npos ? 0 : kind.find(':') + 1);
    try {
        if (local == "ui") {
            for (const pugi::xml_node menu : node.children()) {
                const std::string_view m = menu.name();
                // Without a colon, find() gives npos and npos + 1 wraps to 0, so the whole name is
                // compared; "a:menu" compares as "menu".
                if (menu.type() != pugi::node_element || m.substr(m.find(':') + 1) != "menu") continue;
                for (const pugi::xml_node data : menu.children()) {
                    const std::string_view d = data.name();
                    if (data.type() != pugi::node_element || d.substr(d.find(':') + 1) != "menudata") continue;
                    // The wrapper levels count toward the depth: with "ui" at 0, "menu" is 1,
                    // "menudata" is 2 and its children reach build() at 3.
                    buildChildren(b, data, root, dictionary, depth + 2);
                }
            }
        } else if (local == "uiElement") {
            buildElement(b, node, root, dictionary, depth);
        } else if (local == "textField") {
            buildTextField(b, node, root, dictionary, depth);
        } else if (local == "uiButton") {
            buildButton(b, node, root, dictionary, depth);
        } else {
            b.log("skipped unknown element <" + std::string(kind.substr(0, 64)) + ">");
        }
    } catch (const std::exception& e) {
        // Handled per element, so siblings go on and a failing child does not undo its parent. The
        // name comes from the layout and is cut to 64 characters.
        b.log("skipped element \"" + std::string(node.attribute("name").value()).substr(0, 64) + "\": " + e.what());
    }
}

void GuiBuilder::buildChildren(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                               TreeDictionary& dictionary, std::size_t depth) {
    for (const pugi::xml_node child : node.children()) build(b, child, root, dictionary, depth + 1);
}

void GuiBuilder::buildElement(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                              TreeDictionary& dictionary, std::size_t depth) {
    const std::string name = node.attribute("name").value();
    std::shared_ptr<Control> control;
    if (present(node, "texture")) {
        auto texture = getTexture(node.attribute("texture").value());
        // Thrown before anything joins root or the dictionary, so the element leaves no partial
        // control behind; its children are skipped with it.
        if (!texture) throw std::invalid_argument("Texture cannot be null");
        platform::trace::Trace::write("GUIModule name=" + name);
        control = std::make_shared<UIImage>(name, context_, std::make_shared<platform::display::Image>(texture));
    } else {
        control = std::make_shared<Control>(name, context_);
    }
    root.addChild(control);
    // Nested controls share this dictionary, so names are flat across the layout. A repeated name
    // points to the control built last, while earlier ones stay in the display tree.
    dictionary[name] = control;
    const double sf = b.scaleFactor;
    // At factor 1 the position is cut to whole numbers, otherwise fractions are kept: x = 10.7
    // gives 10 at factor 1 and 16.05 at 1.5.
    control->x = sf == 1 ? integer(number(node, "x")) : number(node, "x") * sf;
    control->y = sf == 1 ? integer(number(node, "y")) : number(node, "y") * sf;
    // Measured before the children are built, so their size cannot influence the scale chosen
    // below.
    const auto bounds = control->getBounds(control.get());
    double kx = number(node, "scaleX");
    double ky = number(node, "scaleY");
    // Only content exactly 1 wide takes the scale factor into its scale: scaleX = 200 at factor 2
    // becomes 400, while wider content keeps 200.
    if (bounds.width == 1 && sf != 1) kx *= sf;
    if (bounds.height == 1 && sf != 1) ky *= sf;
    // With zero width the control keeps the scale it has. Otherwise the layout must state scaleX,
    // since a missing attribute reads as 0.
    if (bounds.width != 0) control->scaleX = kx;
    if (bounds.height != 0) control->scaleY = ky;
    control->rotation = number(node, "rotation");
    buildChildren(b, node, *control, dictionary, depth);
}

void GuiBuilder::buildTextField(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                                TreeDictionary& dictionary, std::size_t depth) {
    const std::string name = node.attribute("name").value();
    const int width = integer(number(node, "width"));
    const int height = integer(number(node, "height"));
    UITextFormat format(width, height, node.attribute("text").value(), node.attribute("font").value(),
                        number(node, "size"), color(node, "color"), node.attribute("align").value(), false);
    auto control = std::make_shared<UIText>(name, format, context_);
    root.addChild(control);
    dictionary[name] = control;
    const double sf = b.scaleFactor;
    const double x = number(node, "x");
    const double y = number(node, "y");
    // An explicit rotation of 0 adds half the size to the position; a missing or non-zero one puts
    // it into the pivot instead. With x = 10, width = 100 and factor 2, the first case gives x =
    // 120, the second x = 20 and pivotX = -50.
    if (present(node, "rotation") && number(node, "rotation") == 0) {
        control->x = integer((x + width / 2.0) * sf);
        control->y = integer((y + height / 2.0) * sf);
    } else {
        control->pivotX = -width / 2.0;
        control->pivotY = -height / 2.0;
        control->x = integer(x * sf);
        control->y = integer(y * sf);
        control->rotation = number(node, "rotation");
    }
    // Set on the inner text field, not on the control, so the children built into the control are
    // not scaled by it.
    control->textfield()->scaleX = number(node, "scaleX");
    control->textfield()->scaleY = number(node, "scaleY");
    buildChildren(b, node, *control, dictionary, depth);
}

void GuiBuilder::buildButton(Build& b, const pugi::xml_node& node, platform::display::DisplayObjectContainer& root,
                             TreeDictionary& dictionary, std::size_t depth) {
    const std::string name = node.attribute("name").value();
    const std::string upName = node.attribute("upSprite").value();
    std::shared_ptr<Control> control;
    // Only an upSprite that is present but empty selects the button made from state elements; a
    // missing one goes to the texture branch.
    if (present(node, "upSprite") && upName.empty()) {
        // State layouts go into sprites of their own, with a dictionary of their own.
        const auto stateOf = [&](const char* element) -> std::shared_ptr<platform::display::Sprite> {
            std::shared_ptr<platform::display::Sprite> state;
            // Repeated elements of one state are merged into a single sprite; with none, the
            // result is null. Their contents still count toward the limits of the whole build.
            for (const pugi::xml_node child : node.children(element)) {
                if (!state) state = std::make_shared<platform::display::Sprite>();
                // Dropped after each state element, so names used inside a state never reach the
                // caller's dictionary; the sprite holds the controls.
                TreeDictionary own;
                buildChildren(b, child, *state, own, depth + 1);
            }
            return state;
        };
        auto up = stateOf("upState");
        // The up state falls back to an empty sprite, while down and hover may stay null.
        if (!up) up = std::make_shared<platform::display::Sprite>();
        auto down = stateOf("downState");
        auto hover = stateOf("hoverState");
        control =
            std::make_shared<button::UICustomButton>(name, context_, up, node.attribute("text").value(), down, hover);
    } else {
        auto up = getTexture(upName);
        if (!up) throw std::invalid_argument("Texture cannot be null");
        const std::string downName = node.attribute("downSprite").value();
        const std::string hoverName = node.attribute("hoverSprite").value();
        // A down name equal to the up name counts as no down state, and a hover name equal to the
        // down name as no hover state. With up "a", down "a" and hover "b", only up and hover are
        // looked up.
        auto down = downName != upName ? getTexture(downName) : nullptr;
        auto hover = present(node, "hoverSprite") && hoverName != downName ? getTexture(hoverName) : nullptr;
        UITextFormat format(integer(number(node, "width")), integer(number(node, "height")),
                            node.attribute("text").value(), node.attribute("font").value(), number(node, "size"),
                            color(node, "color"), "left", false);
        control = std::make_shared<UIButton>(name, context_, up, down, format, nullptr, hover);
    }
    root.addChild(control);
    dictionary[name] = control;
    // Truncated at every factor, unlike in buildElement(): x = 10.7 at 1.5 gives 16. The scales
    // below do not take the factor.
    control->x = integer(number(node, "x") * b.scaleFactor);
    control->y = integer(number(node, "y") * b.scaleFactor);
    control->scaleX = number(node, "scaleX");
    control->scaleY = number(node, "scaleY");
    control->rotation = number(node, "rotation");
}

}  // namespace core::ui::guiSystem
