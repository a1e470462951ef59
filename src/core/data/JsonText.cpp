/*
 * Writes a JSON value by walking it recursively and appending to one string. Objects and arrays
 * are laid out here, so that floats nested in them reach the float case too. Other values go to
 * the library's own dump().
 */
#include "core/data/JsonText.hpp"

#include <cmath>

#include "core/common/util/NumberText.hpp"

namespace core::data {

namespace {

void append(std::string& out, const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ',';
                first = false;
                // The library quotes and escapes the key; the replace handler keeps bad UTF-8 from
                // throwing.
                out += nlohmann::ordered_json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                out += ':';
                append(out, member);
            }
            out += '}';
            return;
        }
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                append(out, element);
            }
            out += ']';
            return;
        }
        case Type::number_float: {
            const double number = value.get<double>();
            // JSON has no spelling for NaN or infinity, so they are caught before the number
            // writer.
            out += std::isfinite(number) ? common::util::numberToText(number) : std::string("null");
            return;
        }
        default:
            // Strings, integers, booleans and null end up here.
            out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
    }
}

}  // namespace

std::string JsonText::write(const nlohmann::ordered_json& value) {
    std::string out;
    append(out, value);
    return out;
}

}  // namespace core::data
