// The preferences store (platform/prefs.h).
//
// File format: one JSON object; each member is a key of the store, whose value is an object
// with exactly one member naming the value's kind:
//
//   {
//     "Game Type": {"int": 2},
//     "SceneName": {"string": "MainMenu"},
//     "Volume": {"float": 0.8}
//   }
//
// - "int": a whole JSON number in the 32-bit signed range.
// - "float": a JSON number (written as the shortest text that reads back as the identical
//   32-bit float, through a double as every JSON reader does), or one of the strings "inf",
//   "-inf", "nan" (JSON has no number for them).
// - "string": a JSON string. Strings are UTF-8; an invalid UTF-8 sequence in a key or a string
//   is written as U+FFFD (JSON cannot hold raw bytes).
// Keys are written one per line, sorted, so the file diffs well.
//
// Anything else — not JSON, another shape, an unknown kind, a value of the wrong kind or out of
// range, an empty or oversized file, something that is not a regular file — makes the whole file
// damaged: it is renamed aside to "<file>.damaged" (or ".damaged.1", ".2", ... never replacing an
// earlier one) and the store starts empty. The reason is loadProblem().
//
// The store never writes a file it would refuse to read: a set that would take the file past its
// limit (16 MiB) is refused (the key keeps what it held) and told to the problem report.

#include "platform/prefs.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/atomic_file.h"
#include "engine/core/json_file.h"

namespace lurk {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {


// A key quoted for a one-line message: escaped, and shortened if long.
std::string quoteKey(const std::string& key) {
    constexpr std::size_t kMaxShown = 60;
    if (key.size() <= kMaxShown) {
        return jsonString(key);
    }
    return jsonString(key.substr(0, kMaxShown)) + "...";
}

// A library message made safe for one line of the log: printable ASCII only, bounded length.
std::string oneLine(std::string text) {
    constexpr std::size_t kMaxLength = 200;
    if (text.size() > kMaxLength) {
        text.resize(kMaxLength);
        text += "...";
    }
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) {
            c = '?';
        }
    }
    return text;
}

// ---- reading ---------------------------------------------------------------------------------

using Values = std::map<std::string, std::variant<int, float, std::string>>;

// Reads one entry's value; on failure, `why` says what was expected.
bool parseEntry(const std::string& kind, const json& value,
                std::variant<int, float, std::string>& out, std::string& why) {
    if (kind == "int") {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                out = static_cast<int>(number);
                return true;
            }
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(number);
                return true;
            }
        }
        why = "\"int\": expected a whole number in the 32-bit range";
        return false;
    }
    if (kind == "float") {
        if (value.is_number()) {
            const double number = value.get<double>();
            // Doubles below the midpoint between the largest float and 2^128 round to a finite
            // float (the shortest text of FLT_MAX reads as such a double); from it on, to
            // infinity, which is not a number we write.
            constexpr double kFirstOverflowing = 0x1.ffffffp+127;
            if (std::fabs(number) < kFirstOverflowing) {
                out = static_cast<float>(number);
                return true;
            }
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "inf") {
                out = std::numeric_limits<float>::infinity();
                return true;
            }
            if (text == "-inf") {
                out = -std::numeric_limits<float>::infinity();
                return true;
            }
            if (text == "nan") {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
        }
        why = "\"float\": expected a number in the 32-bit float range, or \"inf\", "
              "\"-inf\", \"nan\"";
        return false;
    }
    if (kind == "string") {
        if (value.is_string()) {
            out = value.get<std::string>();
            return true;
        }
        why = "\"string\": expected a string";
        return false;
    }
    why = "expected the kind \"int\", \"float\" or \"string\", not " + quoteKey(kind);
    return false;
}

// Parses the file's text into values; on failure, says what was wrong.
bool parsePrefs(const std::string& bytes, Values& values, std::string& problem) {
    if (bytes.empty()) {
        problem = "is empty";
        return false;
    }
    json document;
    if (!parseJson(bytes, document, problem)) {
        return false;
    }
    if (!document.is_object()) {
        problem = std::string("is not a JSON object of keys (found ") + document.type_name() + ")";
        return false;
    }
    for (const auto& [key, entry] : document.items()) {
        if (!entry.is_object() || entry.size() != 1) {
            problem = "key " + quoteKey(key) +
                      ": expected an object with one member \"int\", \"float\" or \"string\"";
            return false;
        }
        const auto member = entry.begin();
        std::variant<int, float, std::string> value;
        std::string why;
        if (!parseEntry(member.key(), member.value(), value, why)) {
            problem = "key " + quoteKey(key) + ": " + why;
            return false;
        }
        values.emplace(key, std::move(value));
    }
    return true;
}

// ---- the values ------------------------------------------------------------------------------

// The value of kind T at `key`; `fallback` when the key is missing or holds another kind.
template <class T>
T lookUp(const Values& values, const std::string& key, const T& fallback) {
    const auto found = values.find(key);
    if (found == values.end()) {
        return fallback;
    }
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

// Floats compare by their bits: -0 replaces 0, and a NaN is stored like any other value.
bool sameValue(const Values::mapped_type& a, const Values::mapped_type& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x && y) {
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(*y);
    }
    return a == b;
}

// ---- writing ---------------------------------------------------------------------------------

// The shortest text that reads back, through a double, as exactly this float. The shortest
// float text nearly always does; for a rare few floats the double nearest it rounds to a
// neighbouring float, and the exact double text is used instead.
std::string floatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double readBack = 0.0;
    std::from_chars(buffer, result.ptr, readBack);
    if (std::bit_cast<std::uint32_t>(static_cast<float>(readBack)) !=
        std::bit_cast<std::uint32_t>(value)) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    }
    std::string text(buffer, result.ptr);
    // "1" or "-0" would read as a JSON integer (and lose the sign of zero); "1.0" says float.
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string valueText(const std::variant<int, float, std::string>& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return "{\"int\": " + std::to_string(*number) + "}";
    }
    if (const float* number = std::get_if<float>(&value)) {
        if (std::isnan(*number)) {
            return "{\"float\": \"nan\"}";
        }
        if (std::isinf(*number)) {
            return *number > 0 ? "{\"float\": \"inf\"}" : "{\"float\": \"-inf\"}";
        }
        return "{\"float\": " + floatText(*number) + "}";
    }
    return "{\"string\": " + jsonString(std::get<std::string>(value)) + "}";
}

std::string entryText(const std::string& key, const Values::mapped_type& value) {
    return "  " + jsonString(key) + ": " + valueText(value);
}

std::string serialize(const Values& values) {
    if (values.empty()) {
        return "{}\n";
    }
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) {
            text += ",\n";
        }
        first = false;
        text += entryText(key, value);
    }
    text += "\n}\n";
    return text;
}

// What serialize() writes adds up entry by entry: "{}\n" for none (Prefs::kEmptyFileBytes), and
// each entry's text with the two bytes that part it from the next (",\n") or close the object
// ("\n}" after the opening "{\n").
std::size_t fileBytesOf(const std::string& key, const Values::mapped_type& value) {
    return entryText(key, value).size() + 2;
}

}  // namespace

// ---- the store -------------------------------------------------------------------------------

Prefs::Prefs(std::filesystem::path file, std::size_t maxFileBytes) : file_(std::move(file)), maxFileBytes_(maxFileBytes) {
    std::string problem;
    try {
        // What a write killed before its rename left beside the file.
        removeLeftoverTemporaries(file_);
        std::string bytes;
        const FileRead outcome = readWholeFile(file_, bytes, problem, maxFileBytes_);
        if (outcome == FileRead::Absent) {
            return;
        }
        if (outcome == FileRead::Read) {
            Values values;
            if (parsePrefs(bytes, values, problem)) {
                values_ = std::move(values);
                fileBytes_ = serialize(values_).size();
                return;
            }
        }
    } catch (const std::exception& error) {
        values_.clear();
        problem = "cannot be read (" + oneLine(error.what()) + ")";
    }

    // Damaged: keep its bytes for a person to look at, and start empty.
    std::string message = file_.string() + ": " + problem;
    try {
        fs::path movedTo;
        std::string whyNot;
        if (moveFileAside(file_, movedTo, whyNot)) {
            if (!movedTo.empty()) {
                message += "; moved aside to " + movedTo.filename().string();
            }
        } else {
            damagedInPlace_ = true;
            message += "; could not move it aside (" + whyNot + "), so it will not be replaced";
        }
    } catch (const std::exception&) {
        damagedInPlace_ = true;
        message += "; could not move it aside, so it will not be replaced";
    }
    loadProblem_ = std::move(message);
}

bool Prefs::has(const std::string& key) const {
    return values_.find(key) != values_.end();
}

int Prefs::getInt(const std::string& key, int fallback) const {
    return lookUp(values_, key, fallback);
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    return lookUp(values_, key, fallback);
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    return lookUp(values_, key, fallback);
}

void Prefs::setInt(const std::string& key, int value) {
    set(key, value);
}

void Prefs::setFloat(const std::string& key, float value) {
    set(key, value);
}

void Prefs::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void Prefs::set(const std::string& key, Value value) {
    const auto found = values_.find(key);
    const bool had = found != values_.end();
    if (had && sameValue(found->second, value)) {
        return;
    }
    const std::size_t bytes = fileBytes_ - (had ? fileBytesOf(key, found->second) : 0) + fileBytesOf(key, value);
    if (bytes > maxFileBytes_ && !file_.empty()) {
        // Told once for a key refused time after time (a value set every frame).
        if (key != lastRefusedKey_ && problemReport_) {
            problemReport_(file_.string() + ": key " + quoteKey(key) + " not set: the file would be larger than " +
                           sizeText(maxFileBytes_) + ", the most it may hold; " +
                           (had ? "the key keeps its earlier value" : "the key stays unset"));
        }
        lastRefusedKey_ = key;
        return;
    }
    if (had) {
        found->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    fileBytes_ = bytes;
    dirty_ = true;
    if (key == lastRefusedKey_) {
        lastRefusedKey_.clear();
    }
}

void Prefs::deleteKey(const std::string& key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        fileBytes_ -= fileBytesOf(key, found->second);
        values_.erase(found);
        dirty_ = true;
    }
}

void Prefs::deleteAll() {
    if (!values_.empty()) {
        values_.clear();
        fileBytes_ = kEmptyFileBytes;
        dirty_ = true;
    }
}

bool Prefs::save() {
    if (!dirty_) {
        return true;
    }
    if (file_.empty()) {
        // The in-memory store has nowhere to write; what it holds is as saved as it gets.
        dirty_ = false;
        return true;
    }
    const std::string cannotBeWritten = "cannot be written";
    try {
        const std::string text = serialize(values_);
        // Only a file read in, written more tightly than this store writes, can come out larger.
        if (text.size() > maxFileBytes_) {
            return saveFailed("would be larger than " + sizeText(maxFileBytes_));
        }
        if (damagedInPlace_) {
            fs::path movedTo;
            std::string whyNot;
            if (!moveFileAside(file_, movedTo, whyNot)) {
                return saveFailed(cannotBeWritten);
            }
            damagedInPlace_ = false;
        }
        if (!writeFileAtomically(file_, text)) {
            return saveFailed(cannotBeWritten);
        }
    } catch (const std::exception&) {
        return saveFailed(cannotBeWritten);
    }
    dirty_ = false;
    saveFailing_ = false;
    return true;
}

bool Prefs::saveFailed(const std::string& why) {
    if (!saveFailing_ && problemReport_) {
        problemReport_(file_.string() + ": " + why + "; the settings are kept for this run and written as soon as it can be");
    }
    saveFailing_ = true;
    return false;
}

}  // namespace lurk
