/*
 * Replaces each {{expression}} in a template with its computed number. `expand` finds the braces
 * and hands the inside to `evaluate`, which runs a small recursive-descent parser over it;
 * `format` turns the result back into text. Errors are thrown as exceptions, so no half-expanded
 * text is returned.
 */
#include "common/SvgTemplate.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace tools {

namespace {

// Each grammar level calls the tighter one below: sum, product, unary, primary, which returns to
// sum inside brackets. `pos_` is the only state that moves. The text and variables are only
// referred to and must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const SvgTemplate::Variables& variables) : text_(text), variables_(variables) {}

    double parse() {
        const double value = sum();
        skipSpace();
        // Without this check `2 3` would quietly give 2.
        if (pos_ != text_.size()) fail("unexpected text");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("expression '" + std::string(text_) + "': " + why);
    }
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])) != 0) ++pos_;
    }
    // Steps over `c` only if it comes next after blanks; otherwise just the blanks are consumed,
    // so callers can try one symbol after another.
    bool take(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // The loop groups from the left: 10-4-3 is 3, not 9.
    double sum() {
        double value = product();
        for (;;) {
            if (take('+')) {
                value += product();
            } else if (take('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }
    double product() {
        double value = unary();
        for (;;) {
            if (take('*')) {
                value *= unary();
            } else if (take('/')) {
                const double d = unary();
                // Stops here so that no infinity reaches the SVG.
                if (d == 0) fail("division by zero");
                value /= d;
            } else {
                return value;
            }
        }
    }
    // Calls itself, so --3 is 3. There is no unary plus.
    double unary() {
        if (take('-')) return -unary();
        return primary();
    }
    double primary() {
        skipSpace();
        if (take('(')) {
            const double value = sum();
            if (!take(')')) fail("missing )");
            return value;
        }
        if (pos_ >= text_.size()) fail("value expected");
        const char c = text_[pos_];
        // Digits and dots only, no exponent: `1e3` reads 1 and then fails on the rest.
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
            const std::size_t start = pos_;
            while (pos_ < text_.size() &&
                   (std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0 || text_[pos_] == '.'))
                ++pos_;
            return std::stod(std::string(text_.substr(start, pos_ - start)));
        }
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            const std::size_t start = pos_;
            while (pos_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[pos_])) != 0 || text_[pos_] == '_'))
                ++pos_;
            const std::string_view name = text_.substr(start, pos_ - start);
            // Tested before the variables, so a variable called min or max cannot be reached.
            if (name == "min" || name == "max") {
                if (!take('(')) fail("( expected after " + std::string(name));
                const double a = sum();
                if (!take(',')) fail(", expected");
                const double b = sum();
                if (!take(')')) fail("missing )");
                return name == "min" ? std::min(a, b) : std::max(a, b);
            }
            const auto found = variables_.find(name);
            if (found == variables_.end()) fail("unknown name " + std::string(name));
            return found->second;
        }
        fail(std::string("unexpected '") + c + "'");
    }

    std::string_view text_;
    const SvgTemplate::Variables& variables_;
    std::size_t pos_ = 0;
};

// Whole numbers, within 1e-9, print without a point. Others get at most four decimals: 2.5 goes
// from "2.5000" to "2.5", and 1/3 gives "0.3333". The point stops the trimming, so zeros before it
// survive.
std::string format(double value) {
    if (std::abs(value - std::round(value)) < 1e-9) return std::to_string(static_cast<long long>(std::round(value)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string out = buffer;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

}  // namespace

double SvgTemplate::evaluate(std::string_view expression, const Variables& variables) {
    return Parser(expression, variables).parse();
}

// With W = 32, `x="{{W/2-1}}"` becomes `x="15"`. Inserted numbers are not scanned again, and a
// "}}" with no opening braces is copied as it is.
std::string SvgTemplate::expand(std::string_view text, const Variables& variables) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find("{{", pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string_view::npos) throw std::runtime_error("template: {{ without }}");
        out.append(text.substr(pos, open - pos));
        out += format(evaluate(text.substr(open + 2, close - open - 2), variables));
        pos = close + 2;
    }
    // The tail after the last expression, or the whole text when there was none.
    out.append(text.substr(pos));
    return out;
}

}  // namespace tools
