// The picture of a mama match: a MamaMatchView in the depth layer of its bottom row, playing its whole sequence.
#pragma once

#include <functional>
#include <memory>

#include "puzzle/engine/pictures/MamaMatchView.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IMamaMatchPicture.hpp"

namespace puzzle::data {
class DataManager;
}
namespace puzzle::engine::pieces {
struct MamaMatchTile;
}

namespace puzzle::engine::pictures {

/// Owns its view. The sequence ends by itself after 1.42 s; `destroy` (also on destruction) before then cancels
/// every remaining step.
class MamaMatchPicture final : public pieces::IMamaMatchPicture {
public:
    /// The view draws on `services`; the look reads the level in play from `data` (may be null).
    MamaMatchPicture(const pieces::MamaMatchTile& tile, const pieces::BoardLayers& layers,
                     const std::function<double()>& timeFactor, const std::shared_ptr<locator::GameServices>& services,
                     data::DataManager* data);
    ~MamaMatchPicture() override;
    MamaMatchPicture(const MamaMatchPicture&) = delete;
    MamaMatchPicture& operator=(const MamaMatchPicture&) = delete;

    [[nodiscard]] const std::shared_ptr<MamaMatchView>& view() const { return view_; }

    [[nodiscard]] bool isFinished() const override { return *finished_; }
    void destroy() override;

private:
    std::shared_ptr<MamaMatchView> view_;
    /// Shared with the view's hook, which may run after this picture is gone.
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
};

}  // namespace puzzle::engine::pictures
