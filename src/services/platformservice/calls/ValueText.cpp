/*
 * Turns a JSON value into text by appending to one output string, calling itself for the items of
 * an array. The nesting of arrays is lost on the way: [1,[2,3]] and [1,2,3] both give "1,2,3".
 */
#include "services/platformservice/calls/ValueText.hpp"

#include "core/common/util/NumberText.hpp"

namespace services::platformservice::calls {

namespace {

void appendText(std::string& out, const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::null:
        // Appends nothing, but inside an array the comma is still written: [1,null,"a"] gives
        // "1,,a".
        case nlohmann::ordered_json::value_t::discarded:
            return;
        case nlohmann::ordered_json::value_t::string:
            out += value.get_ref<const std::string&>();
            return;
        case nlohmann::ordered_json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case nlohmann::ordered_json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            return;
        case nlohmann::ordered_json::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            return;
        case nlohmann::ordered_json::value_t::number_float:
            out += core::common::util::numberToText(value.get<double>());
            return;
        case nlohmann::ordered_json::value_t::array: {
            bool first = true;
            for (const auto& item : value) {
                // The comma depends on the position and not on the text so far, so an empty first
                // item still gets one after it.
                if (!first) out += ',';
                first = false;
                appendText(out, item);
            }
            return;
        }
        case nlohmann::ordered_json::value_t::object:
        case nlohmann::ordered_json::value_t::binary:
            // Indent -1 keeps the JSON on one line, and the replace handler puts U+FFFD for
            // invalid UTF-8, where the default handler would throw.
            out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            return;
    }
}

}  // namespace

std::string valueText(const nlohmann::ordered_json& value) {
    std::string out;
    appendText(out, value);
    return out;
}

}  // namespace services::platformservice::calls
