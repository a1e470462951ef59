/*
 * Loosely typed values, held in std::any or in JSON, are read here as numbers or text, and the
 * list searches, weighted picks, interpolation and text output build on those readings. asNumber
 * and asText return an empty optional for a kind they do not handle, so toNumber tries one, then
 * the other, and ends at NaN. Random results come from SharedRandomSource, so adding, dropping or
 * reordering a draw changes which draw each later call receives. Only transpose2dArray changes a
 * list it is given.
 */
#include "core/common/util/DataUtility.hpp"

#include <cstdlib>
#include <limits>

#include "core/common/util/NumberText.hpp"

namespace core::common::util {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The number a text begins with (leading white space skipped), NaN when it begins with none.
double leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // j never exceeds the size, so compare cannot throw, and a shorter tail simply differs. The
    // sign is looked up at i because j has already moved past it.
    if (text.compare(j, 8, "Infinity") == 0)
        return text[i] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    std::size_t digits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++digits;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++digits;
    }
    // Empty text, a lone sign or a lone dot has no digit and must give NaN, where strtod would
    // give 0. ".5" and "5." each count one digit and pass.
    if (digits == 0) return kNaN;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        // The exponent counts only when a digit follows; otherwise j stays before the "e", so
        // "12e+" reads as 12.
        if (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
            j = k;
        }
    }
    // Only the scanned span reaches strtod, which keeps out forms it would accept by itself:
    // "0x1F" is cut to "0", and "12px" to "12".
    return std::strtod(text.substr(i, j - i).c_str(), nullptr);
}

// any_cast matches the exact stored type, with no conversion, hence one test for each type. A bool
// is not a number here, and getItemIndex relies on that to reach its own bool branch.
std::optional<double> asNumber(const std::any& value) {
    if (const auto* d = std::any_cast<double>(&value)) return *d;
    if (const auto* f = std::any_cast<float>(&value)) return *f;
    if (const auto* i = std::any_cast<int>(&value)) return *i;
    if (const auto* u = std::any_cast<unsigned>(&value)) return *u;
    if (const auto* l = std::any_cast<long>(&value)) return static_cast<double>(*l);
    if (const auto* ll = std::any_cast<long long>(&value)) return static_cast<double>(*ll);
    if (const auto* ul = std::any_cast<unsigned long>(&value)) return static_cast<double>(*ul);
    return std::nullopt;
}

std::optional<std::string> asText(const std::any& value) {
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    // A null pointer becomes the text "null"; building a std::string from it would be undefined.
    if (const auto* c = std::any_cast<const char*>(&value)) return *c == nullptr ? "null" : std::string(*c);
    return std::nullopt;
}

std::string valueText(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            // Integers also pass through double, so magnitudes above 2^53 may be rounded.
            return numberToText(value.get<double>());
        case nlohmann::json::value_t::array: {
            std::string out;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                // A null inside an array adds no text but keeps its comma, and nested arrays
                // flatten: [1,null,[2,3]] gives "1,,2,3".
                if (!value[i].is_null()) out += valueText(value[i]);
            }
            return out;
        }
        default:
            return "[object Object]";
    }
}

}  // namespace

double DataUtility::toNumber(const std::any& value) {
    if (const auto n = asNumber(value)) return *n;
    if (const auto t = asText(value)) return leadingNumber(*t);
    return kNaN;
}

std::int32_t DataUtility::getItemIndexByBiggerValue(const std::vector<double>& source, double value) {
    const std::size_t n = source.size();
    // Written as i + 1 < n so that an empty list cannot wrap the unsigned size; lists of zero or
    // one element skip the loop and give 0. The thresholds must ascend: with {10, 20, 30}, 5 gives
    // 0, 25 gives 1 and 30 gives 2.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (source[i] <= value && value < source[i + 1]) return static_cast<std::int32_t>(i);
        if (i == n - 2 && value >= source[i + 1]) return static_cast<std::int32_t>(n - 1);
        if (i == 0 && value < source[0]) return 0;
    }
    return 0;
}

std::int32_t DataUtility::getItemIndexByNearestValue(const std::vector<double>& source, double value) {
    std::int32_t best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double d = std::fabs(value - source[i]);
        // The strict comparison keeps the earlier index on a tie and passes over NaN distances, so
        // a NaN value yields 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

std::int32_t DataUtility::getItemIndexByProbabilityArray(const List& source) {
    std::vector<double> sums;
    double total = 0;
    for (const auto& weight : source) {
        total += toNumber(weight);
        sums.push_back(total);
    }
    // Weights {1, 3, 6} give the sums 1, 4, 10; a draw of 0.35 makes r 3.5, and the first sum to
    // reach it is at index 1. One NaN weight makes r NaN, so no comparison holds and the result is
    // 0. An empty list still uses up a draw.
    const double r = SharedRandomSource::next() * total;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (sums[i] >= r) return static_cast<std::int32_t>(i);
    }
    return 0;
}

// The kind of item selects the comparison, so an int 3 finds a double 3.0 but not the text "3". A
// NaN item is never found.
std::int32_t DataUtility::getItemIndex(const std::any& item, const List& source) {
    const auto number = asNumber(item);
    const auto text = asText(item);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::any& element = source[i];
        bool same = false;
        if (!item.has_value()) {
            same = !element.has_value();
        } else if (number) {
            const auto other = asNumber(element);
            same = other && *other == *number;
        } else if (text) {
            const auto other = asText(element);
            same = other && *other == *text;
        } else if (const auto* b = std::any_cast<bool>(&item)) {
            const auto* other = std::any_cast<bool>(&element);
            same = other != nullptr && *other == *b;
        } else if (const auto* p = std::any_cast<std::shared_ptr<void>>(&item)) {
            const auto* other = std::any_cast<std::shared_ptr<void>>(&element);
            same = other != nullptr && *other == *p;
        }
        if (same) return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool DataUtility::getBooleanByProbability(double chancePercent) {
    // The draw is scaled to percent: a chance of 25 accepts draws up to 0.25.
    return SharedRandomSource::next() * 100 <= chancePercent;
}

std::vector<std::int32_t> DataUtility::getNonZeroProbabilityIndexes(const List& source) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double v = toNumber(source[i]);
        // NaN differs from 0, so without the second test unreadable entries would be listed.
        // Negative values are listed too.
        if (v != 0 && !std::isnan(v)) out.push_back(static_cast<std::int32_t>(i));
    }
    return out;
}

std::int32_t DataUtility::getRandomInt(const List& source) {
    const auto element = getRandomElement(source);
    if (!element) return 0;
    const auto n = asNumber(*element);
    // The range test must come before the cast, since converting an out-of-range double is
    // undefined. NaN fails the trunc comparison, and the infinities fail the range.
    if (!n || std::trunc(*n) != *n || *n < -2147483648.0 || *n > 2147483647.0) return 0;
    return static_cast<std::int32_t>(*n);
}

double DataUtility::random(double nMin, double nMax, bool bRandomSign) {
    double sign = 1;
    // The sign is drawn before the magnitude: random(2, 5, true) with draws 0.3 and 0.5 gives
    // -3.5.
    if (bRandomSign) sign = SharedRandomSource::next() > 0.5 ? 1 : -1;
    return (nMin + SharedRandomSource::next() * (nMax - nMin)) * sign;
}

// The arguments are ignored and repeated calls can contradict each other, so this must not be
// handed to std::sort, which needs a consistent ordering.
int DataUtility::randomSort(const std::any& /*a*/, const std::any& /*b*/) {
    return SharedRandomSource::next() < 0.5 ? -1 : 1;
}

std::vector<double> DataUtility::getArrayItemsByPercent(const std::vector<double>& aFrom,
                                                        const std::vector<double>& aTo, double nPercentage) {
    std::vector<double> out;
    out.reserve(aFrom.size());
    for (std::size_t i = 0; i < aFrom.size(); ++i) {
        out.push_back(getValueByPercent(aFrom[i], i < aTo.size() ? aTo[i] : kNaN, nPercentage));
    }
    return out;
}

double DataUtility::getValueByPercent(double nFrom, double nTo, double nPercentage) {
    // nPercentage is a fraction and is not clamped: from 10 to 20, 0.25 gives 12.5 and 1.5 gives
    // 25.
    return nFrom + (nTo - nFrom) * nPercentage;
}

std::string DataUtility::objectToString(const nlohmann::ordered_json& data, const std::string& separator) {
    std::string out;
    if (!data.is_object()) return out;
    // The separator also follows the last pair: {"a":1,"b":null} gives "a=1;b=null;". Keys and
    // values are not escaped.
    for (const auto& [key, value] : data.items()) {
        out += key;
        out += '=';
        out += valueText(value);
        out += separator;
    }
    return out;
}

void DataUtility::transpose2dArray(std::vector<List>& array2D) {
    if (array2D.empty()) return;
    const std::size_t width = array2D.front().size();
    const std::size_t height = array2D.size();
    // Every cell starts as an empty any, which is what short rows leave behind: [[1,2,3],[4]]
    // becomes [[1,4],[2,null],[3,null]]. An empty first row makes the whole result empty.
    std::vector<List> result(width, List(height));
    for (std::size_t i = 0; i < height; ++i) {
        for (std::size_t j = 0; j < width && j < array2D[i].size(); ++j) result[j][i] = std::move(array2D[i][j]);
    }
    array2D = std::move(result);
}

}  // namespace core::common::util
