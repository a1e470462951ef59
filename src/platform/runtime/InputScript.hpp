// Timed touches and keys for headless runs, one per line: "500 down 240 400", "650 move 300 400",
// "700 up 300 400", "900 key back". Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::native {
class NativeStage;
}

namespace platform::runtime {

struct InputStep {
    enum class Kind { Down, Move, Up, Key };
    double atMs = 0;
    Kind kind = Kind::Down;
    double x = 0;
    double y = 0;
    int finger = 0;
    std::uint32_t keyCode = 0;
};

class InputScript {
public:
    /// Throws std::invalid_argument naming the line and what is wrong with it.
    [[nodiscard]] static InputScript parse(std::string_view text);
    /// Reads and parses a file; throws std::runtime_error when it cannot be read.
    [[nodiscard]] static InputScript load(const std::string& path);

    [[nodiscard]] const std::vector<InputStep>& steps() const { return steps_; }

    /// Sends every step due at `nowMs` that has not been sent yet, in order.
    void deliverDue(double nowMs, native::NativeStage& stage);
    [[nodiscard]] bool finished() const { return next_ >= steps_.size(); }

private:
    std::vector<InputStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace platform::runtime
