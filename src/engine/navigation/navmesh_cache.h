#pragma once
// The baked-mesh cache: one file per bake input, navmesh-cache/<key>.bin in the data directory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/bake_geometry.h"
#include "engine/navigation/navmesh_tile_check.h"
#include "platform/navigation.h"

namespace lurk {

// A hash of everything a bake reads: the triangles, the settings, and the versions of our bake
// and of Detour's data, so a change to any of them bakes anew.
uint64_t bakeKey(const BakeGeometry& geometry, const NavigationSettings& settings);

std::filesystem::path cacheFileOf(const std::filesystem::path& cacheDirectory, uint64_t key);

// The tile stored for `key`; none when there is no such file, or (with `problem` saying why, as a
// phrase after the file's name: "is damaged (...)") when it is damaged, from another version, or
// holds something else. A tile is given only once it has passed tileProblem() in full, in the
// frame of the bake it stands for.
std::optional<std::vector<unsigned char>> readCachedTile(const std::filesystem::path& file, uint64_t key,
                                                         const TileFrame& frame, std::string& problem);
// Written atomically; false (and nothing half-written left) when it cannot be.
bool writeCachedTile(const std::filesystem::path& file, uint64_t key, const std::vector<unsigned char>& tile);

// The same two in memory: the bytes of a cache file holding `tile`, and the tile such bytes hold.
std::string cacheFileBytes(uint64_t key, std::span<const unsigned char> tile);
std::optional<std::vector<unsigned char>> tileOfCacheFile(std::string_view bytes, uint64_t key,
                                                          const TileFrame& frame, std::string& problem);

}  // namespace lurk
