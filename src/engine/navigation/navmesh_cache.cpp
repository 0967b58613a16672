#include "engine/navigation/navmesh_cache.h"

#include <cstdio>
#include <cstring>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/app/atomic_file.h"
#include "platform/whole_file.h"

namespace lurk {

namespace {

// Raise whenever the bake makes a different mesh from the same input (its constants, its
// gathering of colliders), so old cache files stop matching.
constexpr uint32_t kBakeFormatVersion = 1;
constexpr char kMagic[4] = {'L', 'N', 'A', 'V'};

// Header: magic, format version, key, tile size, tile checksum.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 8 + 8;
// Far above any tile one bake can make; a bigger file is not ours.
constexpr uint64_t kLargestTile = 1ull << 30;

// FNV-1a over 64-bit words, then a final mix: the key and the checksum. Neither has to resist
// an attacker; they tell inputs and damaged bytes apart, fast enough to hash a big level's
// triangles on every load.
class Hash {
public:
    // Takes whole 8-byte words, copied with memcpy because the data may not be aligned, then one
    // last word for what is left over.
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            mix(word);
        }
        uint64_t rest = 0;
        if (i < size) {
            std::memcpy(&rest, bytes + i, size - i);
        }
        // Mixed in even when nothing is left, with the count of left-over bytes in the top byte.
        // So 3 zero bytes and 4 zero bytes give different hashes, although `rest` is 0 for both.
        mix(rest ^ (static_cast<uint64_t>(size - i) << 56));
    }
    // Hashes the raw bytes of the value, so use it only for types without padding or pointers.
    template <class T>
    void add(const T& plain) {
        add(&plain, sizeof plain);
    }
    // Multiplying carries a change only towards the higher bits; the shifts fold it back into the
    // lower ones. The running state is not altered.
    uint64_t value() const {
        uint64_t h = value_;
        h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
        h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 33);
    }

private:
    void mix(uint64_t word) { value_ = (value_ ^ word) * 0x100000001b3ull; }
    uint64_t value_ = 0xcbf29ce484222325ull;
};

uint64_t checksum(const unsigned char* data, size_t size) {
    Hash hash;
    hash.add(data, size);
    return hash.value();
}

// Bytes go out in the machine's own order and take() reads them the same way.
template <class T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Does no bounds check: the caller must know that `at` plus the size of T lies within the bytes.
template <class T, class Bytes>
T take(const Bytes& in, size_t at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

}  // namespace

// Each array's length is hashed before its contents, so values cannot shift from one array to the
// other and give the same sequence. A new setting that affects the bake has to be added to the
// list here, or meshes baked with its old value would still match.
uint64_t bakeKey(const BakeGeometry& geometry, const NavigationSettings& s) {
    Hash hash;
    hash.add(kBakeFormatVersion);
    hash.add(DT_NAVMESH_VERSION);
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxSlope, s.agentMaxClimb, s.cellSize, s.cellHeight}) {
        hash.add(v);
    }
    hash.add(geometry.vertices.size());
    hash.add(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
    hash.add(geometry.triangles.size());
    hash.add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    return hash.value();
}

// The key is padded to 16 hex digits, so 255 gives 00000000000000ff.bin; with the ending and the
// terminator that is 21 characters.
std::filesystem::path cacheFileOf(const std::filesystem::path& cacheDirectory, uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return cacheDirectory / name;
}

std::string cacheFileBytes(uint64_t key, std::span<const unsigned char> tile) {
    std::string bytes;
    bytes.reserve(kHeaderSize + tile.size());
    bytes.append(kMagic, 4);
    put(bytes, kBakeFormatVersion);
    put(bytes, key);
    put(bytes, static_cast<uint64_t>(tile.size()));
    put(bytes, checksum(tile.data(), tile.size()));
    bytes.append(reinterpret_cast<const char*>(tile.data()), tile.size());
    return bytes;
}

std::optional<std::vector<unsigned char>> tileOfCacheFile(std::string_view bytes, uint64_t key,
                                                          const TileFrame& frame, std::string& problem) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        problem = "is not a navigation mesh cache file";
        return std::nullopt;
    }
    if (take<uint32_t>(bytes, 4) != kBakeFormatVersion || take<uint64_t>(bytes, 8) != key) {
        problem = "was made by another version or for other input";
        return std::nullopt;
    }
    const auto* tileBytes = reinterpret_cast<const unsigned char*>(bytes.data()) + kHeaderSize;
    const size_t tileSize = bytes.size() - kHeaderSize;
    if (take<uint64_t>(bytes, 16) != tileSize || checksum(tileBytes, tileSize) != take<uint64_t>(bytes, 24)) {
        problem = "is damaged (its checksum does not match)";
        return std::nullopt;
    }
    // The checksum tells damage by chance from a whole file, not a file made to mislead: what
    // Detour will read is checked in full.
    if (std::string why = tileProblem({tileBytes, tileSize}, frame); !why.empty()) {
        problem = "is damaged (" + why + ")";
        return std::nullopt;
    }
    return std::vector<unsigned char>(tileBytes, tileBytes + tileSize);
}

std::optional<std::vector<unsigned char>> readCachedTile(const std::filesystem::path& file, uint64_t key,
                                                         const TileFrame& frame, std::string& problem) {
    std::string bytes;
    if (readWholeFile(file, bytes, problem, kHeaderSize + kLargestTile) != FileRead::Read) {
        return std::nullopt;  // no file, or `problem` says why it cannot be read
    }
    return tileOfCacheFile(bytes, key, frame, problem);
}

bool writeCachedTile(const std::filesystem::path& file, uint64_t key, const std::vector<unsigned char>& tile) {
    return writeFileAtomically(file, cacheFileBytes(key, tile));
}

}  // namespace lurk
