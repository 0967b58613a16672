#pragma once
// `lurk check`: reads every scene, clip and sound of a content directory with the game's own
// readers, bringing nothing to life, and lists every problem.

#include <filesystem>
#include <string>
#include <vector>

namespace lurk {

// The arguments after "check": the content directory, if given. Throws UsageError.
std::filesystem::path parseCheckArguments(const std::vector<std::string>& args);

// Returns the exit status; problems and warnings go to stderr, the verdict on success to stdout.
int checkContent(const std::filesystem::path& contentDirectory);

}  // namespace lurk
