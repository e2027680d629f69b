/*
 * Reads JSON text into either nlohmann value type through one shared template, turning failures
 * into an Error and a false return. A linear bracket scan runs first, and the recursive library
 * parser sees only text that passed it. Place works separately, turning a byte count into a line
 * and column.
 */
#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <new>

namespace engine::JsonText {
namespace {

template <class Json>
bool ParseAny(std::string_view text, Json& out, Error& error) {
    if (!CheckDepth(text, error)) return false;
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from json::exception, so it must be caught first; only it carries a
        // byte position.
        error.reason = e.what();
        error.byte = e.byte;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the range of a double ("1e400") is reported as out_of_range.
        error.reason = e.what();
        error.byte = 0;
    } catch (const std::bad_alloc&) {
        error.reason = "the text is too large to read";
        error.byte = 0;
    }
    return false;
}

}  // namespace

// Brackets are counted without matching their kinds, so "[}" passes here and is left to the parser
// to refuse. With the limit at 64, the 65th open bracket fails.
bool CheckDepth(std::string_view text, Error& error) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                error.reason = "arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels";
                error.byte = i + 1;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool Parse(std::string_view text, nlohmann::json& out, Error& error) { return ParseAny(text, out, error); }
bool Parse(std::string_view text, nlohmann::ordered_json& out, Error& error) {
    return ParseAny(text, out, error);
}

std::string Place(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace engine::JsonText
