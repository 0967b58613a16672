#pragma once
// Layer names: the built-in ones and those a game names in content/settings.json,
// {"layers": {"Enemies": 8, ...}}.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lurk {

class LayerNames {
public:
    // The built-in names only.
    LayerNames();
    // Built-in names and those of <contentRoot>/settings.json when that file exists; a broken
    // file leaves the built-in names and says why in `problem`.
    static LayerNames read(const std::filesystem::path& contentRoot, std::string& problem);

    int find(const std::string& name) const;  // -1 if unknown
    std::string list() const;                 // "Default, TransparentFX, ..." for messages

private:
    std::vector<std::pair<std::string, int>> names_;
};

}  // namespace lurk
