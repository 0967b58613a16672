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

// Removes what writes of `file` killed before their rename left beside it: only files named as
// writeFileAtomically names its temporaries of `file`, and of those only the ones no running
// process is writing (not a write of this process in progress, not a live writer's). Each write
// does this first; an owner of a file calls it at its start, too.
void removeLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace lurk
