// The texture manager over a canvas (software unless told) and a temporary file tree, for the texture tests.
#pragma once

#include <memory>
#include <string>

#include "AssetsTestSupport.hpp"
#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/resourceManager/ResourceManager.hpp"
#include "core/assets/textureManager/TextureManager.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "Canvas.hpp"

namespace assets_test {

// Wires file, resource and texture managers to a canvas for one test. Members are built in
// declaration order and each default initializer uses earlier ones: the file manager needs
// env.runtime, the resource manager needs files, and the texture manager needs all of these plus
// context, so reordering the fields would hand out unbuilt objects. The constructor body then
// initializes the managers in the same order, and the destructor destroys them in reverse.
class TextureEnvironment {
public:
    explicit TextureEnvironment(
        bool handleLostContext = true, int canvasWidth = 32, int canvasHeight = 32,
        platform::runtime::RendererBackend backend = platform::runtime::RendererBackend::Software)
        : canvas(canvasWidth, canvasHeight, backend),
          context(std::make_shared<core::assets::textureManager::FixedTextureContext>(&canvas.context(),
                                                                                      handleLostContext)) {
        // Cleared before the managers start, so errors logged by an earlier test don't count
        // against this one; the destructor clears it again for the next.
        core::common::ErrorLog::reset();
        files->initialize();
        resources->initialize();
        textures->initialize(25, 256);
    }
    ~TextureEnvironment() {
        textures->destroy();
        resources->destroy();
        files->destroy();
        core::common::ErrorLog::reset();
    }

    /// A concrete texture of one colour (0xRRGGBBAA).
    std::shared_ptr<platform::display::ConcreteTexture> texture(int width, int height,
                                                                std::uint32_t rgba = 0xFFFFFFFF) {
        // Built on the same canvas context that the texture manager's context wraps, so
        // shownColour can draw it on this canvas.
        return platform::display::Texture::fromPixels(canvas.context(), solid(width, height, rgba), width, height);
    }
    /// The colour (0xRRGGBB) the texture shows at its top-left pixel when drawn alone.
    std::uint32_t shownColour(const std::shared_ptr<platform::display::Texture>& shown) {
        platform::display::Sprite root;
        root.addChild(std::make_shared<platform::display::Image>(shown));
        canvas.draw(root, 0x000000);
        // The mask drops the top byte: 0xFF336699 comes back as 0x336699.
        return canvas.pixel(0, 0) & 0xFFFFFF;
    }

    TestRuntime env;
    render_test::Canvas canvas;
    std::shared_ptr<core::assets::textureManager::FixedTextureContext> context;
    std::shared_ptr<core::assets::fileManager::FileManager> files =
        std::make_shared<core::assets::fileManager::FileManager>(*env.runtime);
    std::shared_ptr<core::assets::resourceManager::ResourceManager> resources =
        std::make_shared<core::assets::resourceManager::ResourceManager>(files);
    std::shared_ptr<core::assets::textureManager::TextureManager> textures =
        std::make_shared<core::assets::textureManager::TextureManager>(resources, files, *env.runtime, context);
};

}  // namespace assets_test
