/*
 * Gathers stateless conversions between JSON values and the texts that a request or reply carries.
 * createSignature joins the texts of its values, appends the salt and hands the whole to md5Hex.
 * msFromServerTime scans a date text once from left to right, with digitsValue guarding the size
 * of the number. The list functions write records as "key,value;" and split such text again;
 * reading gives every quantity back as text, not as a number.
 */
#include "services/platformservice/calls/NetworkManagerUtil.hpp"

#include <array>
#include <limits>

#include <openssl/evp.h>
#include <pugixml.hpp>

#include "services/platformservice/calls/ValueText.hpp"

namespace services::platformservice::calls {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The digits as a whole number; none when it does not fit 64 bits.
std::optional<std::int64_t> digitsValue(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. The maximum ends in 7:
        // after 922337203685477580 a digit 7 still fits, but 8 lowers the limit to
        // 922337203685477579 and gives none.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

/// The first of the members that is set, as text; none when none is.
std::optional<std::string> firstSet(const nlohmann::ordered_json& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto it = record.find(key);
        // Only null counts as unset, so an empty text in an earlier member wins over a later one.
        if (it != record.end() && !it->is_null()) return valueText(*it);
    }
    return std::nullopt;
}

nlohmann::ordered_json member(const nlohmann::ordered_json& record, const char* key) {
    // Keeps non-object records harmless for the list writers: they get null, just as for a missing
    // member.
    if (!record.is_object()) return nullptr;
    const auto it = record.find(key);
    return it != record.end() ? *it : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string NetworkManagerUtil::md5Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // EVP_Digest returns 1 on success; otherwise the result is an empty string instead of 32
    // digits.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3a gives "3", then "a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

std::string NetworkManagerUtil::createSignature(const std::vector<nlohmann::ordered_json>& values,
                                                std::string_view salt) {
    std::string text;
    for (const auto& value : values) {
        if (value.is_null()) continue;
        if (value.is_string() && value.get_ref<const std::string&>() == "null") continue;
        // Texts are joined in the given order with no separator, so reordering the values changes
        // the signature.
        text += valueText(value);
    }
    text += salt;
    return md5Hex(text);
}

std::optional<std::int64_t> NetworkManagerUtil::msFromServerTime(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && !isDigit(text[start])) ++start;
    if (start == text.size()) return std::nullopt;
    std::size_t end = start;
    while (end < text.size() && isDigit(text[end])) ++end;
    const auto ms = digitsValue(text.substr(start, end - start));
    if (!ms) return std::nullopt;
    // A sign counts as an offset only when a digit follows it; otherwise the milliseconds stand
    // unshifted.
    if (end + 1 >= text.size() || (text[end] != '+' && text[end] != '-') || !isDigit(text[end + 1])) return ms;

    // The offset is ±HHMM; any other run after the sign, or minutes past 59, is no date.
    const bool negative = text[end] == '-';
    std::size_t offsetEnd = end + 1;
    while (offsetEnd < text.size() && isDigit(text[offsetEnd])) ++offsetEnd;
    const std::string_view offset = text.substr(end + 1, offsetEnd - end - 1);
    if (offset.size() != 4) return std::nullopt;
    const int hours = (offset[0] - '0') * 10 + (offset[1] - '0');
    const int minutes = (offset[2] - '0') * 10 + (offset[3] - '0');
    if (minutes >= 60) return std::nullopt;
    // Minutes become milliseconds: "1000+0200" has a shift of 120 * 60000 = 7200000 and gives
    // 7201000.
    const std::int64_t shift = (std::int64_t{hours} * 60 + minutes) * 60'000;
    if (negative) return *ms - shift;  // ms >= 0, so this cannot overflow
    if (*ms > std::numeric_limits<std::int64_t>::max() - shift) return std::nullopt;
    return *ms + shift;
}

bool NetworkManagerUtil::isRelativePath(std::string_view path) {
    const auto scheme = path.find("://");
    if (scheme == std::string_view::npos) return true;
    return path.substr(0, scheme).find("http") == std::string_view::npos;
}

nlohmann::ordered_json NetworkManagerUtil::xmlToObjectFlat(std::string_view elementXml) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    pugi::xml_document document;
    // Text that fails to parse gives the empty object, even if some of it was readable.
    if (!document.load_buffer(elementXml.data(), elementXml.size())) return object;
    const pugi::xml_node element = document.document_element();
    for (const pugi::xml_attribute attribute : element.attributes()) object[attribute.name()] = attribute.value();
    return object;
}

std::string NetworkManagerUtil::serializeKeyAndQuantityList(const nlohmann::ordered_json& records) {
    std::string text;
    if (!records.is_array()) return text;
    for (const auto& record : records) {
        if (!record.is_object()) continue;
        const auto key = firstSet(record, {"Key", "Id", "SKU"});
        // A record with none of the three members set is left out altogether, so the text may hold
        // fewer entries than the array.
        if (!key) continue;
        text += *key;
        text += ',';
        text += valueText(member(record, "Quantity"));
        text += ';';
    }
    return text;
}

nlohmann::ordered_json NetworkManagerUtil::deserializeKeyAndQuantityList(std::string_view text) {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further ";" the piece runs to the end, and start then passes the size and ends
        // the loop. After "a,1;" the last piece is empty and is skipped.
        const auto end = std::min(text.find(';', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const auto comma = piece.find(',');
            nlohmann::ordered_json record = nlohmann::ordered_json::object();
            record["Key"] = std::string(piece.substr(0, comma));
            if (comma == std::string_view::npos) {
                record["Quantity"] = nullptr;
            } else {
                const std::string_view rest = piece.substr(comma + 1);
                // Anything after a second comma is dropped: "a,1,x" gives the quantity "1".
                record["Quantity"] = std::string(rest.substr(0, rest.find(',')));
            }
            records.push_back(std::move(record));
        }
        start = end + 1;
    }
    return records;
}

std::string NetworkManagerUtil::serializeKeyAndIncrementList(const nlohmann::ordered_json& records) {
    std::string text;
    if (!records.is_array()) return text;
    for (const auto& record : records) {
        // No record is skipped here, unlike in the quantity list, so entries match the array one
        // for one.
        text += valueText(member(record, "Key"));
        text += ',';
        text += valueText(member(record, "Increment"));
        text += ';';
    }
    return text;
}

}  // namespace services::platformservice::calls
