/*
 * Turns a text of timed touches and keys into steps sorted by time, and hands them to the native
 * stage as their moment comes. load() reads a file and passes its text to parse(), which throws at
 * the first bad line. deliverDue() then walks the sorted steps with a cursor that only moves
 * forward, so a step is sent once even when the time given does not advance.
 */
#include "platform/runtime/InputScript.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/events/InputEvents.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/native/NativeStage.hpp"

namespace platform::runtime {

namespace {

// The views point into the text behind `line`, which must outlive them. Carriage returns count as
// blanks, so files with CRLF line ends parse too.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a finite number: "12px" fails because the conversion stops at the p, and
// "inf" fails the last test.
bool toNumber(std::string_view word, double& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Zero means unknown, so a script cannot name key code 0 either. Numbers must be whole and fit 32
// bits, which keeps the cast below well defined.
std::uint32_t keyCodeFor(std::string_view name) {
    if (name == "back" || name == "escape") return events::Keyboard::BACK;
    if (name == "menu") return events::Keyboard::MENU;
    if (name == "search") return events::Keyboard::SEARCH;
    if (name == "enter") return events::Keyboard::ENTER;
    if (name == "space") return events::Keyboard::SPACE;
    double code = 0;
    if (toNumber(name, code) && code >= 0 && code <= 0xFFFFFFFF && code == std::floor(code))
        return static_cast<std::uint32_t>(code);
    return 0;
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    std::size_t lineNo = 0;
    std::size_t start = 0;
    // The bound includes text.size(), so a text ending in a newline yields one more, empty line,
    // which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNo;
        start = end + 1;
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        // Does not return: the reads of w[1], w[2] and w[3] further down rely on it having thrown
        // for short lines.
        auto fail = [&](const std::string& why) {
            throw std::invalid_argument("input script line " + std::to_string(lineNo) + ": " + why + ": \"" +
                                        std::string(line) + "\"");
        };
        InputStep step;
        if (!toNumber(w[0], step.atMs) || step.atMs < 0) fail("the time must be a number of milliseconds");
        if (w.size() < 2) fail("missing action (down, move, up or key)");
        const std::string_view action = w[1];
        if (action == "key") {
            if (w.size() != 3) fail("expected \"<ms> key <name or code>\"");
            step.kind = InputStep::Kind::Key;
            step.keyCode = keyCodeFor(w[2]);
            if (step.keyCode == 0) fail("unknown key");
        } else {
            if (action == "down") {
                step.kind = InputStep::Kind::Down;
            } else if (action == "move") {
                step.kind = InputStep::Kind::Move;
            } else if (action == "up") {
                step.kind = InputStep::Kind::Up;
            } else {
                fail("unknown action");
            }
            if (w.size() != 4 && w.size() != 5) fail("expected \"<ms> " + std::string(action) + " <x> <y> [finger]\"");
            if (!toNumber(w[2], step.x) || !toNumber(w[3], step.y)) fail("x and y must be numbers");
            if (w.size() == 5) {
                double finger = 0;
                if (!toNumber(w[4], finger) || finger < 0 || finger > 9 || finger != std::floor(finger))
                    fail("the finger must be 0 to 9");
                step.finger = static_cast<int>(finger);
            }
        }
        script.steps_.push_back(step);
        if (end == text.size()) break;
    }
    // Lines may come in any order of time; the stable sort keeps the file's order for equal times,
    // so a "down" at 500 written before an "up" at 500 is sent first.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const InputStep& a, const InputStep& b) { return a.atMs < b.atMs; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    // A script is a few lines a touch; a FIFO or a device is refused rather than waited on.
    constexpr std::size_t kMaxScriptBytes = std::size_t{16} * 1024 * 1024;
    const files::LocalRead read = files::readRegularFile(path, kMaxScriptBytes);
    if (read.outcome != files::LocalRead::Outcome::Completed)
        throw std::runtime_error("cannot read the input script " + path + ": " + read.errorText);
    return parse(read.bytes);
}

void InputScript::deliverDue(double nowMs, native::NativeStage& stage) {
    while (next_ < steps_.size() && steps_[next_].atMs <= nowMs) {
        // Copied and counted as sent before the stage is called, so neither a throw nor a nested
        // call can send it twice. At 516.7 ms, steps for 510 and 516 go out together while one for
        // 517 waits.
        const InputStep step = steps_[next_++];
        switch (step.kind) {
            case InputStep::Kind::Down:
                stage.sendTouch(events::TouchEvent::TOUCH_BEGIN, step.finger, step.x, step.y);
                break;
            case InputStep::Kind::Move:
                stage.sendTouch(events::TouchEvent::TOUCH_MOVE, step.finger, step.x, step.y);
                break;
            case InputStep::Kind::Up:
                stage.sendTouch(events::TouchEvent::TOUCH_END, step.finger, step.x, step.y);
                break;
            case InputStep::Kind::Key:
                // Both halves go out in one call, so a script cannot hold a key down across
                // frames.
                stage.sendKey(events::KeyboardEvent::KEY_DOWN, step.keyCode);
                stage.sendKey(events::KeyboardEvent::KEY_UP, step.keyCode);
                break;
        }
    }
}

}  // namespace platform::runtime
