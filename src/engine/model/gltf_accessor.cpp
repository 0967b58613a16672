// Reading a glTF accessor's elements out of its buffer, every offset and stride checked first.

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/model/gltf_reading.h"

namespace lurk {

namespace {

// Bytes in one component; 0 for a type that is not read here.
int componentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Numbers in one element. MAT2 and MAT3 give 0 like an unknown type, though typeName still names
// them for the messages.
int componentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

const char* typeName(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return "SCALAR";
        case TINYGLTF_TYPE_VEC2: return "VEC2";
        case TINYGLTF_TYPE_VEC3: return "VEC3";
        case TINYGLTF_TYPE_VEC4: return "VEC4";
        case TINYGLTF_TYPE_MAT2: return "MAT2";
        case TINYGLTF_TYPE_MAT3: return "MAT3";
        case TINYGLTF_TYPE_MAT4: return "MAT4";
        default: return "an unknown type";
    }
}

// Two types give "UNSIGNED_BYTE or UNSIGNED_SHORT". A type not tested for comes out as "FLOAT", so
// another type allowed by a caller needs its own line here.
std::string componentNames(std::initializer_list<int> types) {
    std::string names;
    for (int t : types) {
        const char* name = t == TINYGLTF_COMPONENT_TYPE_BYTE             ? "BYTE"
                           : t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? "UNSIGNED_BYTE"
                           : t == TINYGLTF_COMPONENT_TYPE_SHORT          ? "SHORT"
                           : t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? "UNSIGNED_SHORT"
                           : t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? "UNSIGNED_INT"
                                                                         : "FLOAT";
        names += (names.empty() ? "" : " or ") + std::string(name);
    }
    return names;
}

// The accessor's bytes, once every part of it is known to lie inside its buffer: `first` points
// at the first element, `stride` bytes apart.
struct Span {
    // Points into the model's own buffer, so it holds only while the model lives and that buffer
    // is not changed.
    const unsigned char* first = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    bool normalized = false;
};

// Goes from accessor to buffer view to buffer, checking each index before it is used. `out` is
// complete only when the result is true; a failure part way can leave some fields set.
bool locate(const tinygltf::Model& model, int index, int type, std::initializer_list<int> componentTypes,
            const std::string& where, Span& out, std::string& problem) {
    const std::string at = where + ": accessor " + std::to_string(index);
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        problem = where + ": names accessor " + std::to_string(index) + "; the file has " +
                  std::to_string(model.accessors.size());
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    if (a.type != type) {
        problem = at + " is " + typeName(a.type) + ", not " + typeName(type);
        return false;
    }
    bool allowed = false;
    for (int t : componentTypes) allowed = allowed || t == a.componentType;
    if (!allowed) {
        problem = at + " holds components of type " + std::to_string(a.componentType) + ", not " +
                  componentNames(componentTypes);
        return false;
    }
    if (a.sparse.isSparse) {
        problem = at + " is sparse; sparse accessors are not read";
        return false;
    }
    // Also needed by the bounds check below, where a.count - 1 would wrap for 0.
    if (a.count == 0) {
        problem = at + " has no elements";
        return false;
    }
    out.count = a.count;
    out.componentType = a.componentType;
    out.normalized = a.normalized;
    // For a VEC3 of FLOAT this is 4 * 3 = 12 bytes.
    const size_t element = static_cast<size_t>(componentSize(a.componentType)) * componentCount(type);
    // tinygltf leaves -1 here when the accessor names no view, and that is refused too.
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
        problem = at + " names buffer view " + std::to_string(a.bufferView) + "; the file has " +
                  std::to_string(model.bufferViews.size());
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) {
        problem = at + ": its buffer view names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // A stride of 0 means that the elements lie one right after another.
    out.stride = view.byteStride == 0 ? element : view.byteStride;
    if (out.stride < element) {
        problem = at + ": its buffer view's stride (" + std::to_string(view.byteStride) +
                  " bytes) is shorter than an element (" + std::to_string(element) + ")";
        return false;
    }
    // Each bound checked by subtraction or division, so no count or offset in the file can wrap.
    const bool viewFits = view.byteOffset <= data.size() && view.byteLength <= data.size() - view.byteOffset;
    const bool firstFits = a.byteOffset <= view.byteLength && element <= view.byteLength - a.byteOffset;
    // The last element needs only its own bytes, not a full stride. With 12-byte elements 16 apart
    // in a view of 60 bytes, (60 - 0 - 12) / 16 = 3, so 4 elements fit: the last begins at 48 and
    // ends at 60. The first two tests must come first, since they keep the subtraction from
    // wrapping.
    if (!viewFits || !firstFits || a.count - 1 > (view.byteLength - a.byteOffset - element) / out.stride) {
        problem = at + " (" + std::to_string(a.count) + " elements) runs past the end of its buffer view";
        return false;
    }
    out.first = data.data() + view.byteOffset + a.byteOffset;
    return true;
}

// Copies the bytes because an offset from the file need not be aligned for T, and reading through
// a cast pointer would need that.
template <class T>
T load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Component `c` of an element, as glTF reads it.
double component(const Span& s, const unsigned char* element, int c) {
    const int size = componentSize(s.componentType);
    const unsigned char* at = element + static_cast<size_t>(c) * size;
    switch (s.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return load<float>(at);
        // Normalized values map 0..255 to 0..1, so 51 reads as 0.2; otherwise 51 stays 51.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return s.normalized ? load<uint8_t>(at) / 255.0 : load<uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return s.normalized ? load<uint16_t>(at) / 65535.0 : load<uint16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // A signed byte goes down to -128, and -128 / 127 is about -1.008, so the result is
            // held at -1. The SHORT case does the same for -32768.
            return s.normalized ? std::max(load<int8_t>(at) / 127.0, -1.0) : load<int8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return s.normalized ? std::max(load<int16_t>(at) / 32767.0, -1.0) : load<int16_t>(at);
        // Taken as the plain number, whatever `normalized` says; a double holds each 32-bit value
        // exactly.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return load<uint32_t>(at);
        default: return 0.0;
    }
}

}  // namespace

// Packs the elements without gaps, n numbers each, whatever the stride in the file: component c of
// element i is at out[i * n + c]. If locate fails, `out` is untouched; if a number is not finite,
// it is left partly filled.
bool readFloats(const tinygltf::Model& model, int accessor, int type, std::initializer_list<int> componentTypes,
                const std::string& where, std::vector<float>& out, std::string& problem) {
    Span s;
    if (!locate(model, accessor, type, componentTypes, where, s, problem)) return false;
    const int n = componentCount(type);
    // locate has shown that the elements lie inside the buffer, so a made-up count in the file
    // cannot ask for a huge allocation here.
    out.assign(s.count * n, 0.0f);
    const bool floats = s.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    for (size_t i = 0; i < s.count; ++i) {
        const unsigned char* element = s.first + i * s.stride;
        // FLOAT elements are copied whole, and the loop below then reads them back from `out` to
        // check them. Other types are converted one component at a time.
        if (floats) std::memcpy(&out[i * n], element, sizeof(float) * n);
        for (int c = 0; c < n; ++c) {
            const float v = floats ? out[i * n + c] : static_cast<float>(component(s, element, c));
            // Only FLOAT data can fail this, as the integer types have no infinity or NaN.
            if (!std::isfinite(v)) {
                problem = where + ": element " + std::to_string(i) + " of accessor " + std::to_string(accessor) +
                          " is not a finite number";
                return false;
            }
            out[i * n + c] = v;
        }
    }
    return true;
}

// Widens each component to 32 bits and packs them as readFloats does, with `normalized` ignored.
bool readWholeNumbers(const tinygltf::Model& model, int accessor, int type, std::initializer_list<int> componentTypes,
                      const std::string& where, std::vector<uint32_t>& out, std::string& problem) {
    Span s;
    if (!locate(model, accessor, type, componentTypes, where, s, problem)) return false;
    const int n = componentCount(type);
    out.assign(s.count * n, 0u);
    const int size = componentSize(s.componentType);
    for (size_t i = 0; i < s.count; ++i) {
        const unsigned char* element = s.first + i * s.stride;
        for (int c = 0; c < n; ++c) {
            const unsigned char* at = element + static_cast<size_t>(c) * size;
            // Chosen by size alone and read as unsigned: a BYTE of -1 would give 255, and a FLOAT
            // its raw bits. The caller's componentTypes should therefore list only unsigned types.
            out[i * n + c] = size == 1 ? load<uint8_t>(at) : size == 2 ? load<uint16_t>(at) : load<uint32_t>(at);
        }
    }
    return true;
}

// Does not check the index, so call it only for an accessor known to exist, such as one that
// readFloats or readWholeNumbers has accepted.
size_t elementCount(const tinygltf::Model& model, int accessor) {
    return model.accessors[static_cast<size_t>(accessor)].count;
}

}  // namespace lurk
