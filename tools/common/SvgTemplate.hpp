// Fills an SVG template: every {{expression}} becomes its value, computed from named numbers.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tools {

/// Expressions: numbers, names, + - * / and parentheses, min(a, b), max(a, b). A value is written with
/// at most four decimals. Unknown names and bad syntax throw std::runtime_error naming the expression.
class SvgTemplate {
public:
    using Variables = std::map<std::string, double, std::less<>>;

    [[nodiscard]] static std::string expand(std::string_view text, const Variables& variables);
    [[nodiscard]] static double evaluate(std::string_view expression, const Variables& variables);
};

}  // namespace tools
