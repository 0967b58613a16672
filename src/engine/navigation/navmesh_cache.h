#pragma once
// The baked-mesh cache: one file per bake input, navmesh-cache/<key>.bin in the data directory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/bake_geometry.h"
#include "platform/navigation.h"

namespace lurk {

// A hash of everything a bake reads: the triangles, the settings, and the versions of our bake
// and of Detour's data, so a change to any of them bakes anew.
uint64_t bakeKey(const BakeGeometry& geometry, const NavigationSettings& settings);

std::filesystem::path cacheFileOf(const std::filesystem::path& cacheDirectory, uint64_t key);

// The tile stored for `key`; none when there is no such file, or (with `problem` saying why, as a
// phrase after the file's name: "is damaged (...)") when it is damaged, from another version, or
// holds something else.
std::optional<std::vector<unsigned char>> readCachedTile(const std::filesystem::path& file, uint64_t key,
                                                         std::string& problem);
// Written atomically; false (and nothing half-written left) when it cannot be.
bool writeCachedTile(const std::filesystem::path& file, uint64_t key, const std::vector<unsigned char>& tile);

// Whether `tile` is a Detour tile whose parts add up to exactly its size: Detour reads a tile
// by the counts in its header, so a mismatch would make it read past the end.
bool isWholeTile(const std::vector<unsigned char>& tile);

}  // namespace lurk
