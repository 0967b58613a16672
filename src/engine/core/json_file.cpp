#include "engine/core/json_file.h"

#include <algorithm>
#include <new>

#include "platform/content_error.h"

namespace lurk {

namespace {

// The deepest nesting of lists and objects, strings skipped. Counted before parsing: the library's
// own depth callback rescans each list after every element, which makes long lists quadratic.
int bracketDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool parseJson(const std::string& text, nlohmann::json& out, std::string& why) {
    why.clear();
    if (bracketDepth(text) > kMaxJsonDepth) {
        why = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        why = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::out_of_range&) {
        // Valid JSON the library cannot hold: a number beyond a double, such as 1e999.
        why = "holds a number too large to read";
    } catch (const nlohmann::json::exception&) {
        // The parser throws nothing else today; whatever it may throw later is still bad text.
        why = "not valid JSON";
    } catch (const std::bad_alloc&) {
        why = "is too large to read";
    }
    out = nullptr;
    return false;
}

FileRead readJson(const std::filesystem::path& file, nlohmann::json& out, std::string& why, std::size_t maxBytes) {
    std::string text;
    const FileRead outcome = readWholeFile(file, text, why, maxBytes);
    if (outcome != FileRead::Read) {
        return outcome;
    }
    return parseJson(text, out, why) ? FileRead::Read : FileRead::Unreadable;
}

std::string jsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json parseContentJson(const std::string& text, const std::string& label) {
    nlohmann::json document;
    std::string why;
    if (!parseJson(text, document, why)) {
        throw ContentError(label + ": " + why);
    }
    return document;
}

nlohmann::json readContentJson(const std::filesystem::path& file, const std::string& label) {
    std::string text, why;
    if (readWholeFile(file, text, why) != FileRead::Read) {
        throw ContentError(file.string() + ": " + (why.empty() ? "cannot be read" : why));
    }
    return parseContentJson(text, label);
}

}  // namespace lurk
