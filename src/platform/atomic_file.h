#pragma once
// Files that are either wholly the old version or wholly the new one, even across a crash.
// The engine implements it (engine/app/atomic_file.cpp), beside its other file helpers.

#include <filesystem>
#include <string_view>

namespace lurk {

// Writes `bytes` to a new file beside `file`, makes it durable, then renames it over `file`: a
// reader, or the next run after a crash, sees the old file or the new one, never a mix. Creates
// the folder if needed. False when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace lurk
