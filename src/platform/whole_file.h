#pragma once
// Reading a whole file into memory: scenes, clips, settings, input scripts, shaders, the
// preferences, the navigation cache and the save file all come in through this one reader.
// The engine implements it (engine/core/whole_file.cpp).

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace lurk {

enum class FileRead { Read, Absent, Unreadable };

// Reads all of `file` into `bytes`. Absent: nothing is at the path (or a folder on the way is a
// file); `problem` is left empty. Unreadable: `problem` says why, as a phrase that follows the
// file's name ("is a folder, not a file", "is not a regular file", "is larger than 16 MiB",
// "cannot be read (...)"). Only a regular file is read: a FIFO at the path is refused at once
// instead of hanging the game.
FileRead readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& problem,
                       std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// A size as the reader's messages name a limit: "16 MiB", "64 KiB", "100 bytes".
std::string sizeText(std::size_t bytes);

}  // namespace lurk
