#ifndef SIZECONV_TESTS_EXACT_DECIMAL_H
#define SIZECONV_TESTS_EXACT_DECIMAL_H

// Numbers held exactly in decimal, for checking the program's figures without
// the floating point they were computed in: a quantity as typed, scaled by
// whole numbers of bits, and the six-digit text printf's %g writes for it.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// The value (-1 if negative) × digits × 10^exponent, exactly.
struct exact_decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    long exponent = 0;

    [[nodiscard]] bool zero() const { return digits.empty(); }
    // The power of ten of the leading digit.
    [[nodiscard]] long order() const { return exponent + static_cast<long>(digits.size()) - 1; }
};

inline void normalise(exact_decimal& number) {
    const std::size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number.digits.clear();
        number.exponent = 0;
        return;
    }
    number.digits.erase(0, first);
    const std::size_t last = number.digits.find_last_not_of('0');
    number.exponent += static_cast<long>(number.digits.size() - 1 - last);
    number.digits.erase(last + 1);
}

// A number as the program's grammar has it: [sign] digits [. digits]
// [e|E [sign] digits], with a digit somewhere before the exponent.
inline exact_decimal parse_decimal(const std::string& text) {
    exact_decimal number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at++] == '-';
    }
    bool point = false;
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || (text[at] == '.' && !point)); ++at) {
        if (text[at] == '.') {
            point = true;
        } else {
            number.digits.push_back(text[at]);
            number.exponent -= point ? 1 : 0;
        }
    }
    if (number.digits.empty()) {
        throw std::invalid_argument("no digits in '" + text + "'");
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        number.exponent += std::stol(text.substr(at + 1));
    } else if (at != text.size()) {
        throw std::invalid_argument("'" + text + "' is no number");
    }
    normalise(number);
    return number;
}

// `number` × `factor`, exactly.
inline exact_decimal times(exact_decimal number, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit) {
        const std::uint64_t product = static_cast<std::uint64_t>(*digit - '0') * factor + carry;
        *digit = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    for (; carry > 0; carry /= 10) {
        number.digits.insert(number.digits.begin(), static_cast<char>('0' + carry % 10));
    }
    normalise(number);
    return number;
}

// `number` / `divisor`, exactly, for a divisor that is a power of two: each
// halving is five times the value, a place further right.
inline exact_decimal over(exact_decimal number, std::uint64_t divisor) {
    for (; divisor > 1; divisor /= 2) {
        if (divisor % 2 != 0) {
            throw std::invalid_argument("not a power of two: " + std::to_string(divisor));
        }
        number = times(number, 5);
        number.exponent -= 1;
    }
    return number;
}

// The exact value of a double: its 53-bit significand, times its power of
// two (each halving five times the value, a place further right, as over()
// does, for powers no divisor of 64 bits holds).
inline exact_decimal exact_value(double value) {
    int power = 0;
    const double fraction = std::frexp(std::fabs(value), &power);
    exact_decimal exact = parse_decimal(std::to_string(static_cast<std::uint64_t>(std::ldexp(fraction, 53))));
    exact.negative = value < 0;
    for (power -= 53; power > 0; --power) {
        exact = times(exact, 2);
    }
    for (; power < 0; ++power) {
        exact = times(exact, 5);
        exact.exponent -= 1;
    }
    normalise(exact);
    return exact;
}

// The texts printf's %g may write, to six digits, for a figure whose exact
// value is `number`: the nearest, or both near a tie. A figure is the exact
// conversion of the double nearest the number typed, written to six digits,
// so at a tie in the seventh digit of the typed number the side that double
// lies on decides (`4 9.000015` writes 9.00001, since the double nearest
// 9.000015 is just below it), and where the double is the tie itself, the
// library's rounding of ties. Exact decimals cannot tell the side: the double
// lies within 1.2e-10 of a unit in the sixth digit from the number, so within
// 2e-9 of halfway either text is taken.
inline std::vector<std::string> six_digit_texts(const exact_decimal& number) {
    if (number.zero()) {
        return {number.negative ? "-0" : "0"};
    }
    std::string six = number.digits.substr(0, 6);
    six.resize(6, '0');
    std::string rest = number.digits.size() > 6 ? number.digits.substr(6) : "";
    rest.resize(15, '0');
    const double fraction = std::stod("0." + rest);  // of a unit in the sixth digit
    std::vector<bool> ups;
    if (std::fabs(fraction - 0.5) <= 2e-9) {
        ups = {false, true};
    } else {
        ups = {fraction > 0.5};
    }
    std::vector<std::string> texts;
    for (const bool up : ups) {
        std::string kept = six;
        long order = number.order();
        if (up) {
            int at = 5;
            for (; at >= 0 && kept[static_cast<std::size_t>(at)] == '9'; --at) {
                kept[static_cast<std::size_t>(at)] = '0';
            }
            if (at < 0) {
                kept = "100000";
                ++order;
            } else {
                ++kept[static_cast<std::size_t>(at)];
            }
        }
        // Plain notation for orders -4 to 5, else scientific; no trailing zeros.
        const bool scientific = order < -4 || order >= 6;
        std::string text;
        if (scientific) {
            text = kept.substr(0, 1) + "." + kept.substr(1);
        } else if (order >= 0) {
            text = kept.substr(0, static_cast<std::size_t>(order) + 1) + "." + kept.substr(static_cast<std::size_t>(order) + 1);
        } else {
            text = "0." + std::string(static_cast<std::size_t>(-order - 1), '0') + kept;
        }
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        if (scientific) {
            const std::string power = std::to_string(std::labs(order));
            text += std::string(order < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
        }
        texts.push_back((number.negative ? "-" : "") + text);
    }
    return texts;
}

// Where a number lies against the doubles that keep every digit of their
// precision, the normal ones: zero is inside; `edge` is within 1e-14 of the
// largest or the smallest of them, where the double nearest a number may
// fall on either side of the limit.
enum class range_place { inside, edge, outside };

inline range_place place_of(const exact_decimal& number) {
    if (number.zero()) {
        return range_place::inside;
    }
    // number / bound, roughly: only its distance from 1 matters.
    const auto ratio = [&number](const exact_decimal& bound) {
        const long apart = number.order() - bound.order();
        if (apart > 1 || apart < -1) {
            return apart > 0 ? 100.0 : 0.01;
        }
        const auto leading = [](const exact_decimal& value) {
            return std::stod(value.digits.substr(0, 17) + "e" + std::to_string(1 - static_cast<long>(std::min<std::size_t>(value.digits.size(), 17))));
        };
        return leading(number) / leading(bound) * std::pow(10.0, static_cast<double>(apart));
    };
    // The limits themselves, with all 17 digits.
    const auto limit = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.16e", value);
        return parse_decimal(text);
    };
    static const exact_decimal largest = limit(std::numeric_limits<double>::max());
    static const exact_decimal smallest = limit(std::numeric_limits<double>::min());
    const double to_largest = ratio(largest);
    const double to_smallest = ratio(smallest);
    constexpr double margin = 1e-14;
    if (to_largest > 1 + margin || to_smallest < 1 - margin) {
        return range_place::outside;
    }
    if (to_largest < 1 - margin && to_smallest > 1 + margin) {
        return range_place::inside;
    }
    return range_place::edge;
}

#endif
