/*
 * Turns JSON values into compact text and back. Writing walks the value recursively and appends to
 * one output string, while a second string tracks the path of the current member for messages.
 * Both readers give the library's parser a callback that watches the nesting depth: one aborts at
 * the first container that is too deep, the other discards the top-level member around it and goes
 * on. Writer and readers count depth from 0 at the root, so what was read here can be written
 * again.
 */
#include "core/records/JsonText.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "core/common/Logger.hpp"
#include "core/common/util/NumberText.hpp"

namespace core::records {

namespace {

using Json = nlohmann::ordered_json;

/// Writes one value, keeping the JSON pointer of the member being written for the messages.
class Writer {
public:
    [[nodiscard]] std::string take() { return std::move(out_); }

    // Recurses once per nesting level; enter() runs before any child is visited, so the depth
    // limit also bounds the call stack.
    void append(const Json& value, int depth) {
        using Type = Json::value_t;
        switch (value.type()) {
            case Type::object: {
                enter(depth);
                out_ += '{';
                bool first = true;
                for (const auto& [key, member] : value.items()) {
                    if (!first) out_ += ',';
                    first = false;
                    // The key is dumped as a JSON string of its own, which escapes quotes and
                    // control characters.
                    out_ += Json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                    out_ += ':';
                    // The path grows before the member is written and is cut back afterwards, so a
                    // sibling starts from the parent's path: for {"a":{"b":1},"c":2} it runs /a,
                    // /a/b, /a, empty, /c.
                    const std::size_t mark = where_.size();
                    where_ += '/';
                    appendPointerToken(key);
                    append(member, depth + 1);
                    where_.resize(mark);
                }
                out_ += '}';
                return;
            }
            case Type::array: {
                enter(depth);
                out_ += '[';
                std::size_t index = 0;
                for (const auto& element : value) {
                    if (index != 0) out_ += ',';
                    const std::size_t mark = where_.size();
                    where_ += '/';
                    where_ += std::to_string(index++);
                    append(element, depth + 1);
                    where_.resize(mark);
                }
                out_ += ']';
                return;
            }
            case Type::number_float: {
                const double number = value.get<double>();
                if (std::isfinite(number)) {
                    out_ += common::util::numberToText(number);
                } else {
                    common::Logger::log("JsonText.write: the number " + common::util::numberToText(number) + " at \"" +
                                        where_ + "\" has no JSON form and is written as null");
                    out_ += "null";
                }
                return;
            }
            default:
                // Strings, booleans, integers and null. The replace handler keeps dump from
                // throwing on bytes that are not UTF-8.
                out_ += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return;
        }
    }

private:
    /// `depth` is the count of objects and arrays around the one being entered.
    void enter(int depth) const {
        // The root enters with 0, so depths 0 to 511 pass and a 513th nested container, entered
        // with 512, throws.
        if (depth >= JsonText::kMaxDepth)
            throw JsonText::TooDeep("JsonText.write: \"" + where_ + "\" is nested deeper than " +
                                    std::to_string(JsonText::kMaxDepth) + " levels");
    }

    // Escapes a key for a JSON pointer, where "/" separates tokens: "a/b~c" becomes "a~1b~0c".
    void appendPointerToken(const std::string& key) {
        for (const char c : key) {
            if (c == '~')
                where_ += "~0";
            else if (c == '/')
                where_ += "~1";
            else
                where_ += c;
        }
    }

    std::string out_;
    std::string where_;
};

}  // namespace

std::string JsonText::write(const nlohmann::ordered_json& value) {
    Writer writer;
    writer.append(value, 0);
    return writer.take();
}

nlohmann::ordered_json JsonText::read(std::string_view text) {
    // The parser itself does not recurse; the limit keeps what it builds writable.
    const Json::parser_callback_t limit = [](int depth, Json::parse_event_t event, Json& /*parsed*/) {
        // Only container starts are checked, since scalars add no level. The exception leaves
        // through the parser, so no partial value is returned.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw TooDeep("JsonText.read: the text is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    return Json::parse(text, limit);
}

}  // namespace core::records

namespace core::records {

// The callback remembers the current top-level member at its key, flags it when a container below
// is too deep, and discards it when its own container closes. With "b" nested 600 deep,
// {"a":1,"b":[...],"c":2} gives the value {"a":1,"c":2} and tooDeep ["b"].
JsonText::Record JsonText::readRecord(std::string_view text) {
    using Event = Json::parse_event_t;
    Record record;
    bool rootIsObject = false;
    bool memberTooDeep = false;
    std::string member;
    const Json::parser_callback_t keep = [&](int depth, Event event, Json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (depth == 0) rootIsObject = event == Event::object_start;
                if (depth < kMaxDepth) return true;
                // Under a root array there is no named member to give up, so the whole text fails.
                if (!rootIsObject)
                    throw TooDeep("JsonText.read: the text is nested deeper than " + std::to_string(kMaxDepth) +
                                  " levels");
                memberTooDeep = true;
                return false;  // nothing below is built
            case Event::key:
                if (depth == 1) member = parsed.get<std::string>();
                return true;
            case Event::object_end:
            case Event::array_end:
                // A top-level member's container closes at depth 1, inner ones at more and the
                // root at 0. Clearing the flag lets the next member be judged afresh.
                if (depth != 1 || !memberTooDeep) return true;
                memberTooDeep = false;
                record.tooDeep.push_back(member);
                return false;
            default:
                return true;
        }
    };
    record.value = Json::parse(text, keep);
    // A dropped array member stays behind as a discarded value; an object member does not.
    if (record.value.is_object()) {
        // erase returns the iterator after the removed member, so the loop advances itself only
        // when it keeps one.
        for (auto it = record.value.begin(); it != record.value.end();) {
            it = it->is_discarded() ? record.value.erase(it) : std::next(it);
        }
    }
    return record;
}

}  // namespace core::records
