/*
 * Walks the JSON of a glTF file and stops at the first entry that breaks a rule on where its bytes
 * come from. checkGltfSources makes one SourceCheck for one run, whose steps depend on their
 * order: buffers() records the lengths that bufferViews() measures against, and bufferViews()
 * records the count that images() checks its indexes by. Numbers go through count(), which bounds
 * them so that later sums cannot wrap, and a step that returns false has already written
 * `problem`.
 */
#include "engine/model/gltf_guard.h"

#include <cstdint>
#include <vector>

namespace lurk {

namespace {

using Json = nlohmann::json;

// Two numbers at this limit add up to 2^41, far below what 64 bits hold, so the offset + length
// sum in bufferViews() stays exact.
constexpr uint64_t kLargest = uint64_t{1} << 40;  // past any file this engine reads, short of overflow

bool isDataUri(const Json& uri) { return uri.is_string() && uri.get<std::string>().rfind("data:", 0) == 0; }

// A whole number from 0 to kLargest, or absent (then `fallback`).
bool count(const Json& object, const char* key, uint64_t fallback, uint64_t& out) {
    // The fallback is not held to kLargest, so a caller can pass kLargest + 1 to make a missing
    // index fail its own range test.
    if (!object.contains(key)) {
        out = fallback;
        return true;
    }
    const Json& v = object[key];
    // Numbers are taken by how the JSON holds them, so 12 passes while 12.0, -1 and "12" are
    // refused.
    if (v.is_number_unsigned()) {
        out = v.get<uint64_t>();
    } else if (v.is_number_integer() && v.get<int64_t>() >= 0) {
        out = static_cast<uint64_t>(v.get<int64_t>());
    } else {
        return false;
    }
    // `out` is written even when the number is too large, so it means something only after a true
    // result.
    return out <= kLargest;
}

class SourceCheck {
public:
    SourceCheck(const Json& document, size_t binLength, std::string& problem)
        : document_(document), binLength_(binLength), problem_(problem) {}

    bool run() {
        if (!document_.is_object()) return fail("", "the JSON chunk is not an object");
        return buffers() && bufferViews() && images();
    }

private:
    // A missing key gives an empty list, which the callers' loops pass straight through. Null
    // means the key is there but is not a list; `problem` is then set and the caller only has to
    // return false.
    const Json* list(const char* key) {
        if (!document_.contains(key)) return &empty_;
        const Json& j = document_[key];
        if (!j.is_array()) {
            fail(key, "is not a list");
            return nullptr;
        }
        return &j;
    }

    bool buffers() {
        const Json* all = list("buffers");
        if (!all) return false;
        for (size_t i = 0; i < all->size(); ++i) {
            const Json& b = (*all)[i];
            const std::string at = "buffers[" + std::to_string(i) + "]";
            uint64_t length = 0;
            // With 0 as the fallback, a missing byteLength is refused together with one written as
            // 0.
            if (!b.is_object() || !count(b, "byteLength", 0, length) || length == 0) {
                return fail(at, "has no byteLength of 1 or more");
            }
            // Only a buffer without a uri draws on the BIN chunk, so only that one is measured
            // against its size.
            if (b.contains("uri")) {
                if (!isDataUri(b["uri"])) {
                    return fail(at, "names a file outside the model (a model keeps its data in its .glb)");
                }
            } else if (length > binLength_) {
                return fail(at, "is " + std::to_string(length) + " bytes, more than the file's BIN chunk (" +
                                    std::to_string(binLength_) + ")");
            }
            // Reached once for each buffer that passes, so entry i is the length of buffer i.
            bufferLengths_.push_back(length);
        }
        return true;
    }

    bool bufferViews() {
        const Json* all = list("bufferViews");
        if (!all) return false;
        viewCount_ = all->size();
        for (size_t i = 0; i < all->size(); ++i) {
            const Json& v = (*all)[i];
            const std::string at = "bufferViews[" + std::to_string(i) + "]";
            uint64_t buffer = 0, offset = 0, length = 0, stride = 0;
            // A view that leaves out "buffer" gets a number past any buffer and is refused,
            // instead of being taken for a view of buffer 0.
            if (!v.is_object() || !count(v, "buffer", kLargest + 1, buffer) || buffer >= bufferLengths_.size()) {
                return fail(at, "names no buffer of the file (it has " + std::to_string(bufferLengths_.size()) + ")");
            }
            if (!count(v, "byteOffset", 0, offset) || !count(v, "byteLength", 0, length) || length == 0) {
                return fail(at, "has no byteOffset and byteLength of whole numbers, the length 1 or more");
            }
            // A view may end exactly where its buffer does: in a buffer of 120 bytes, offset 100
            // with length 20 passes, and with length 50 it runs to byte 150 and fails.
            if (offset + length > bufferLengths_[buffer]) {
                return fail(at, "runs to byte " + std::to_string(offset + length) + " of buffer " +
                                    std::to_string(buffer) + ", which has " + std::to_string(bufferLengths_[buffer]));
            }
            // Leaving byteStride out is fine, but writing 0 is not, hence the test for the key: 12
            // passes, 0 and 10 fail.
            if (!count(v, "byteStride", 0, stride) || (v.contains("byteStride") && (stride < 4 || stride > 252 || stride % 4))) {
                return fail(at, "has a byteStride that is not a multiple of 4 from 4 to 252");
            }
        }
        return true;
    }

    bool images() {
        const Json* all = list("images");
        if (!all) return false;
        for (size_t i = 0; i < all->size(); ++i) {
            const Json& image = (*all)[i];
            const std::string at = "images[" + std::to_string(i) + "]";
            if (!image.is_object()) return fail(at, "is not an object");
            if (image.contains("uri")) {
                if (!isDataUri(image["uri"])) {
                    return fail(at, "names a file outside the model (a model embeds its images)");
                }
                continue;
            }
            uint64_t view = 0;
            // As with a view's buffer, a missing index falls past the end and gives the same
            // message as one that is too high.
            if (!count(image, "bufferView", kLargest + 1, view) || view >= viewCount_) {
                return fail(at, "has no image data: no bufferView of the file's " + std::to_string(viewCount_));
            }
        }
        return true;
    }

    bool fail(const std::string& at, const std::string& what) {
        problem_ = at.empty() ? what : at + ": " + what;
        return false;
    }

    const Json& document_;
    size_t binLength_;
    std::string& problem_;
    // A member so that list() can hand out its address for a missing key; a local one would be
    // gone by the time the caller looked.
    const Json empty_ = Json::array();
    std::vector<uint64_t> bufferLengths_;
    size_t viewCount_ = 0;
};

}  // namespace

bool checkGltfSources(const nlohmann::json& document, size_t binLength, std::string& problem) {
    return SourceCheck(document, binLength, problem).run();
}

}  // namespace lurk
