// What the game's records read and write through: the save store, the clock, the loaded files (the level
// file's text), the texts, the atlas (the tile textures) and the bus the save requests come on.
#pragma once

#include <memory>

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace core::localization {
class ILocalizationManager;
}
namespace core::storage {
class IStorageManager;
}
namespace platform::time {
class IClock;
}

namespace puzzle::data {

/// Handed by the game object to the data manager, which hands it on to every record it makes; each record keeps
/// what it uses. Any member may be null: a record then keeps its defaults, saves nothing or names nothing.
struct DataServices {
    std::shared_ptr<core::storage::IStorageManager> storage;
    /// Borrowed; it must outlive the records. Null: the system's clock.
    const platform::time::IClock* clock = nullptr;
    std::shared_ptr<core::assets::fileManager::IFileManager> files;
    std::shared_ptr<core::localization::ILocalizationManager> texts;
    std::shared_ptr<core::assets::textureManager::ITextureManager> textures;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus;

    /// The clock, or the system's.
    [[nodiscard]] const platform::time::IClock& clockOrSystem() const;
};

}  // namespace puzzle::data
