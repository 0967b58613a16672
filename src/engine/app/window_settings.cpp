/*
 * Reads the window's size and full-screen choice from a small JSON file, strictly: one unknown
 * member, wrong type or size out of range rejects the whole file. readWindowSettings then drops
 * whatever was parsed, has the file moved aside and returns the defaults. The caller gets settings
 * either way, and a non-empty `problem` tells it the file was rejected.
 */
#include "engine/app/window_settings.h"

#include <nlohmann/json.hpp>

#include "engine/app/atomic_file.h"
#include "platform/whole_file.h"

namespace lurk {

namespace {

// A settings file of a few members; anything bigger is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

bool readSize(const nlohmann::json& document, const char* name, int& out, std::string& problem) {
    const auto member = document.find(name);
    if (member == document.end()) return true;
    if (!member->is_number_integer() || *member < WindowSettings::kMinimumSize ||
        *member > WindowSettings::kMaximumSize) {
        problem = std::string("\"") + name + "\": expected a whole number of pixels from " +
                  std::to_string(WindowSettings::kMinimumSize) + " to " +
                  std::to_string(WindowSettings::kMaximumSize) + ", got " + member->dump();
        return false;
    }
    out = member->get<int>();
    return true;
}

// On false, `settings` may be half filled: a good width followed by a bad height leaves the width
// set, so the caller must discard it.
bool parse(const std::filesystem::path& file, WindowSettings& settings, std::string& problem) {
    std::string bytes;
    if (readWholeFile(file, bytes, problem, kMaxFileBytes) != FileRead::Read) {
        if (problem.empty()) problem = "cannot be read";
        return false;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "expected a JSON object such as { \"width\": 1280, \"height\": 720, \"fullscreen\": false }";
        return false;
    }
    // Checked before any value is read, so a misspelling such as "widht" is reported rather than
    // quietly leaving the default width.
    for (const auto& [name, value] : document.items()) {
        if (name != "width" && name != "height" && name != "fullscreen") {
            problem = "unknown member \"" + name + "\" (expected \"width\", \"height\" and \"fullscreen\")";
            return false;
        }
    }
    if (!readSize(document, "width", settings.width, problem)) return false;
    if (!readSize(document, "height", settings.height, problem)) return false;
    if (const auto fullscreen = document.find("fullscreen"); fullscreen != document.end()) {
        if (!fullscreen->is_boolean()) {
            problem = "\"fullscreen\": expected true or false, got " + fullscreen->dump();
            return false;
        }
        settings.fullscreen = fullscreen->get<bool>();
    }
    return true;
}

}  // namespace

WindowSettings readWindowSettings(const std::filesystem::path& file, std::string& problem) {
    problem.clear();
    std::error_code error;
    // A missing file is normal and reports nothing. symlink_status looks at a link itself, so a
    // dangling one counts as present and goes on to fail in parse.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return {};
    WindowSettings settings;
    std::string why;
    if (parse(file, settings, why)) return settings;

    problem = file.string() + ": " + why;
    std::filesystem::path movedTo;
    std::string whyNot;
    if (!moveFileAside(file, movedTo, whyNot)) {
        problem += "; could not move it aside (" + whyNot + ")";
    } else if (!movedTo.empty()) {
        // An empty `movedTo` means the file vanished meanwhile, so no move is mentioned.
        problem += "; moved aside to " + movedTo.filename().string();
    }
    problem += "; using the default window";
    return {};
}

}  // namespace lurk
