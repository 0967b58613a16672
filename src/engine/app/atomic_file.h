#pragma once
// Files that are either wholly the old version or wholly the new one, even across a crash: the
// atomic write the game sees (platform/atomic_file.h) and the engine's helpers around it.

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"

namespace lurk {

// Moves a damaged file aside to the first free "<file>.damaged" (then ".damaged.1", ...), never
// replacing an earlier one, so its bytes stay for a person to look at. A file that vanished
// meanwhile counts as moved (`movedTo` left empty). False, with `problem`, when it cannot move.
bool moveFileAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& problem);

// Makes a directory entry change (rename) durable. Best effort: some filesystems refuse it.
void syncDirectory(const std::filesystem::path& directory);

// The folder holding `file`; "." for a bare file name.
std::filesystem::path directoryOf(const std::filesystem::path& file);

}  // namespace lurk
