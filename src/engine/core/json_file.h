#pragma once
// Reading JSON documents. Scenes, assets, the content settings and the scene list, and the
// player's controls, window and preferences files all parse through this one reader, so every
// document is held to the same limits and every fault of its text comes back as a plain phrase
// or a ContentError naming the file, never as an exception of the JSON library.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/whole_file.h"

namespace lurk {

// Reading, copying and freeing a JSON value recurse once a level: a document is held to a depth
// far beyond any file's and far within the stack's.
inline constexpr int kMaxJsonDepth = 200;

// Parses `text` into `out`. False when it is no document to read, with `why` a phrase that
// follows the file's name: "not valid JSON (at byte 14)", "nests deeper than 200 levels",
// "holds a number too large to read".
bool parseJson(const std::string& text, nlohmann::json& out, std::string& why);

// Reads and parses `file`. Absent: nothing is at the path, `why` is empty. Unreadable: `why`
// says why, as readWholeFile or parseJson put it ("is a folder, not a file", "not valid JSON
// (at byte 1)").
FileRead readJson(const std::filesystem::path& file, nlohmann::json& out, std::string& why,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// `text` as a JSON string, quoted and escaped, so it stays on one line whatever it holds; bytes
// that are not UTF-8 become U+FFFD.
std::string jsonString(const std::string& text);

// The forms for content, where every fault is an error: ContentError "<label>: <why>".
nlohmann::json parseContentJson(const std::string& text, const std::string& label);
// A file that cannot be read is named by its path, so it can be found ("<path>: cannot be read",
// "<path>: is a folder, not a file"); a text that is no document by `label`.
nlohmann::json readContentJson(const std::filesystem::path& file, const std::string& label);

}  // namespace lurk
