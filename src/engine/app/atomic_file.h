#pragma once
// Files that are either wholly the old version or wholly the new one, even across a crash.

#include <filesystem>
#include <string>
#include <string_view>

namespace lurk {

// Writes `bytes` to a new file beside `file`, makes it durable, then renames it over `file`: a
// reader, or the next run after a crash, sees the old file or the new one, never a mix. Creates
// the folder if needed. False when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Moves a damaged file aside to the first free "<file>.damaged" (then ".damaged.1", ...), never
// replacing an earlier one, so its bytes stay for a person to look at. A file that vanished
// meanwhile counts as moved (`movedTo` left empty). False, with `problem`, when it cannot move.
bool moveFileAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& problem);

// Makes a directory entry change (rename) durable. Best effort: some filesystems refuse it.
void syncDirectory(const std::filesystem::path& directory);

// The folder holding `file`; "." for a bare file name.
std::filesystem::path directoryOf(const std::filesystem::path& file);

}  // namespace lurk
