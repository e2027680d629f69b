#include "game/base/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ostra::ValueText {
namespace {

// Lays out the shortest round-trip digits in general form. `maxPlain` is the number of integer
// digits beyond which the exponent form is used (9 for float, 17 for double, widened when the
// value itself needs more digits); values below 0.0001 use it too.
template <class F>
std::string General(F value, int maxPlain) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string out;
    if (std::signbit(value)) out += '-';
    if (value == 0) return out + "0";

    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));  // d.ddde±XX
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    int digitCount = static_cast<int>(digits.size());
    int scale = exponent + 1;  // digits before the decimal point
    int limit = digitCount > maxPlain ? digitCount : maxPlain;

    if (scale > limit || scale < -3) {
        out += digits[0];
        if (digitCount > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "E-" : "E+";
        int e = std::abs(exponent);
        if (e < 10) out += '0';
        out += std::to_string(e);
        return out;
    }
    if (scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
        return out;
    }
    if (digitCount <= scale) {
        out += digits;
        out.append(static_cast<size_t>(scale - digitCount), '0');
        return out;
    }
    out.append(digits, 0, static_cast<size_t>(scale));
    out += '.';
    out.append(digits, static_cast<size_t>(scale));
    return out;
}

}  // namespace

std::string Of(float value) { return General(value, 9); }
std::string Of(double value) { return General(value, 17); }
std::string Of(bool value) { return value ? "True" : "False"; }
std::string Of(std::string_view value) { return std::string(value); }

std::string FormatTolerant(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size();) {
        if (format[i] == '{') {
            // "{digits}" with an index that is given; anything else is copied through.
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i <= 6) {
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < format.size() && format[j] == '}' && index < args.size()) {
                out += *(args.begin() + index);
                i = j + 1;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

}  // namespace ostra::ValueText
