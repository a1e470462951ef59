// The picture of a mama match: the merged tile appears, spreads its number over its cells, winds up, slams down
// and ends itself.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "puzzle/engine/pictures/TileView.hpp"

namespace puzzle::engine::pictures {

/// A tile picture whose appear animation leads into the sequence. Owns its number copies. Its last step destroys
/// the view and then calls the `onFinished` hook; destroying it earlier cancels every remaining step.
class MamaMatchView : public TileView {
public:
    using TileView::TileView;

    /// Runs once, after the view destroyed itself at the end of the sequence (not after an early destroy).
    std::function<void()> onFinished;

    [[nodiscard]] const std::vector<std::shared_ptr<core::ui::text::VelTextField>>& numberCopies() const {
        return copies_;
    }
    /// Frees the number copies too.
    void destroyMamaMatch();

protected:
    void beginTweeningIn(double ttds) override;

private:
    void spreadNumbers();
    void windUp();
    void slamDown();
    void land();

    std::vector<std::shared_ptr<core::ui::text::VelTextField>> copies_;
};

}  // namespace puzzle::engine::pictures
