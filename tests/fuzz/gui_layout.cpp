// libFuzzer target: GUI layouts from remote content, built into a container with a few known texture names; the
// built tree is then measured. Builds stay within the element limit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzTexture.hpp"
#include "core/ApplicationContext.hpp"
#include "core/ui/guiSystem/GuiBuilder.hpp"
#include "platform/trace/Trace.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/UiContext.hpp"

namespace {

// One fixture, made on the first input, serves all later ones: the textures enter the context
// before the builder is made from it, and each input then builds into a fresh root.
struct Setup {
    Setup() {
        platform::trace::Trace::setSink([](std::string_view) {});
        auto texture = fuzz::FuzzTexture::get();
        for (const char* name : {"a", "b", "btn", "up", "down"}) textures->regions[name] = texture;
        textures->singles["single"] = texture;
        ui.add<core::assets::textureManager::ITextureManager>(textures);
        builder = std::make_unique<core::ui::guiSystem::GuiBuilder>(ui.context.get());
    }
    // Declared before the builder, which is given a raw pointer to this context, so the builder is
    // destroyed first.
    ui_test::UiContext ui;
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::unique_ptr<core::ui::guiSystem::GuiBuilder> builder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    platform::display::Sprite root;
    // The parity of the input's length picks the last argument, so no byte of the layout text is
    // spent on it: 10 bytes give 1.0, 11 give 2.0.
    const auto built = setup.builder->buildUIFromText(std::string_view(reinterpret_cast<const char*>(data), size), root,
                                                      nullptr, size % 2 == 0 ? 1.0 : 2.0);
    // A count equal to the limit passes; one more traps.
    if (built->size() > core::ui::guiSystem::GuiBuilder::MAX_ELEMENTS) __builtin_trap();
    (void)root.getBounds(&root);
    for (const auto& [name, control] : *built) {
        control->updateLogic(33);
        (void)control->getBounds(nullptr);
    }
    return 0;
}
