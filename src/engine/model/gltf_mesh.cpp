// glTF meshes as the engine's: each primitive a surface of triangles in the engine's space, its
// attributes checked for count, type and value.

#include <algorithm>
#include <cmath>

#include "engine/model/gltf_reading.h"

namespace lurk {

namespace {

constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;
constexpr int kUbyte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
constexpr int kUshort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
constexpr int kUint = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;

// The fallback also covers a NaN length, since the comparison is then false; dividing first would
// spread NaN or infinity into the vertex.
vec3 unitOr(const vec3& v, const vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : fallback;
}

// Normals from the triangles, each vertex's the sum of its faces' (larger faces count more).
void computeNormals(MeshData& mesh) {
    // Expects indices() to have run: the indexes must name existing vertices, and the triangles
    // must already be wound the engine's way, because swapping two corners would turn every
    // computed normal over.
    std::vector<vec3> sum(mesh.vertices.size(), vec3(0.0f));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The cross product is left at its own length, twice the triangle's area, and that is what
        // weights the sum: a triangle of area 2 pulls a shared vertex twice as hard as one of area
        // 1.
        const vec3 face = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                     mesh.vertices[c].position - mesh.vertices[a].position);
        for (uint32_t k : {a, b, c}) sum[k] += face;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has a sum of zero and gets a
    // normal pointing up.
    for (size_t k = 0; k < mesh.vertices.size(); ++k) mesh.vertices[k].normal = unitOr(sum[k], vec3(0, 1, 0));
}

// Made afresh for each primitive, since where_ is the prefix of that primitive's messages. It
// refers to the caller's string, which must outlive it.
class PrimitiveReader {
public:
    PrimitiveReader(const tinygltf::Model& model, const std::string& where, std::string& problem)
        : model_(model), where_(where), problem_(problem) {}

    // The order matters: positions set the vertex count that the other attributes are held to, and
    // indices follow at once because computed normals walk them. A false return can leave `out`
    // partly filled.
    bool read(const tinygltf::Primitive& p, const std::vector<Material>& materials, ModelSurface& out) {
        // A mode of -1 is one that was not set, read as triangles, glTF's default.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
            return fail("", "draws mode " + std::to_string(p.mode) + "; only triangles (mode 4) are read");
        }
        // A material of -1 passes here and leaves the surface with the material it started with.
        if (p.material >= static_cast<int>(materials.size())) {
            return fail(".material", "names material " + std::to_string(p.material) + "; the file has " +
                                         std::to_string(materials.size()));
        }
        if (p.material >= 0) out.material = materials[static_cast<size_t>(p.material)];
        MeshData& mesh = out.mesh;
        // One buffer serves the float attributes in turn, so each must be copied into the vertices
        // before the next is read.
        std::vector<float> values;
        if (!attribute(p, "POSITION", TINYGLTF_TYPE_VEC3, {kFloat}, true, values)) return false;
        const size_t count = values.size() / 3;
        mesh.vertices.resize(count);
        for (size_t i = 0; i < count; ++i) {
            mesh.vertices[i].position = mirrored(vec3(values[3 * i], values[3 * i + 1], values[3 * i + 2]));
        }
        if (!indices(p, count, mesh.indices)) return false;

        bool hasNormals = false;
        if (!attribute(p, "NORMAL", TINYGLTF_TYPE_VEC3, {kFloat}, false, values, count, &hasNormals)) return false;
        if (hasNormals) {
            for (size_t i = 0; i < count; ++i) {
                const vec3 n = mirrored(vec3(values[3 * i], values[3 * i + 1], values[3 * i + 2]));
                mesh.vertices[i].normal = unitOr(n, vec3(0, 1, 0));
            }
        } else {
            computeNormals(mesh);
        }
        // The flag is needed because a missing attribute leaves `values` alone: without it the
        // loop would read an earlier attribute's floats as uvs. When present, a v of 0.25 becomes
        // 0.75.
        bool hasUvs = false;
        if (!attribute(p, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, {kFloat, kUbyte, kUshort}, false, values, count, &hasUvs)) {
            return false;
        }
        // glTF's v runs down the image from its top row; the engine's runs up from its bottom.
        for (size_t i = 0; hasUvs && i < count; ++i) mesh.vertices[i].uv = vec2(values[2 * i], 1.0f - values[2 * i + 1]);

        bool hasTangents = false;
        if (!attribute(p, "TANGENT", TINYGLTF_TYPE_VEC4, {kFloat}, false, values, count, &hasTangents)) return false;
        if (hasTangents) {
            // Four floats a vertex: the tangent's direction, and a sign for the bitangent's side.
            // Only the sign of the fourth counts, so -1 becomes 1 and 1 becomes -1.
            for (size_t i = 0; i < count; ++i) {
                const vec3 t = mirrored(vec3(values[4 * i], values[4 * i + 1], values[4 * i + 2]));
                // The mirror turns the bitangent's side over along with the space.
                const float w = values[4 * i + 3] < 0.0f ? 1.0f : -1.0f;
                mesh.vertices[i].tangent = vec4(unitOr(t, vec3(1, 0, 0)), w);
            }
        } else {
            // Positions, indices, normals and uvs are all in place by now, so computeTangents gets
            // a mesh complete but for its tangents and skin.
            computeTangents(mesh);
        }
        if (!skin(p, count, mesh)) return false;
        out.bounds = meshBounds(mesh);
        return true;
    }

private:
    // Reads attribute `name` when the primitive has it, `expectCount` elements (0: any); a
    // missing attribute is a fault only when `required`.
    bool attribute(const tinygltf::Primitive& p, const char* name, int type, std::initializer_list<int> components,
                   bool required, std::vector<float>& out, size_t expectCount = 0, bool* present = nullptr) {
        const auto it = p.attributes.find(name);
        // Set before any return, so the caller's flag is right for a missing attribute too.
        if (present) *present = it != p.attributes.end();
        if (it == p.attributes.end()) {
            // A missing optional attribute returns true without reaching fail(), so problem_ is
            // not touched; a required one writes its message and returns false.
            return !required || fail(".attributes", std::string("has no ") + name);
        }
        const std::string at = where_ + ".attributes." + name;
        if (!readFloats(model_, it->second, type, components, at, out, problem_)) return false;
        // Compares elements and not floats: 24 vertices need 24 normals, though `out` then holds
        // 72 numbers.
        return counted(name, elementCount(model_, it->second), expectCount);
    }

    bool counted(const char* name, size_t count, size_t expectCount) {
        // An expected count of 0 turns the comparison off, as for POSITION, which is what sets the
        // count.
        if (expectCount != 0 && count != expectCount) {
            return fail(std::string(".attributes.") + name,
                        "has " + std::to_string(count) + " elements for " + std::to_string(expectCount) + " vertices");
        }
        return true;
    }

    // Three a triangle, each naming a vertex that exists, wound as the engine winds them.
    bool indices(const tinygltf::Primitive& p, size_t vertexCount, std::vector<uint32_t>& out) {
        // Without an index list the vertices are taken in order, three a triangle: six of them
        // give 0 1 2 3 4 5, which the swap at the end turns into 0 2 1 3 5 4.
        if (p.indices < 0) {
            out.resize(vertexCount);
            for (size_t i = 0; i < vertexCount; ++i) out[i] = static_cast<uint32_t>(i);
        } else if (!readWholeNumbers(model_, p.indices, TINYGLTF_TYPE_SCALAR, {kUbyte, kUshort, kUint},
                                     where_ + ".indices", out, problem_)) {
            return false;
        }
        // Whole triangles only, which also keeps i + 1 and i + 2 in the swap below inside the
        // list.
        if (out.size() % 3 != 0) {
            return fail(p.indices < 0 ? "" : ".indices",
                        "has " + std::to_string(out.size()) + " vertex indices, not whole triangles");
        }
        // Runs before the swap, so the position in the message is the one in the file. Later code
        // looks vertices up by these numbers without testing them again.
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i] >= vertexCount) {
                return fail(".indices", "index " + std::to_string(i) + " names vertex " + std::to_string(out[i]) +
                                            "; the primitive has " + std::to_string(vertexCount));
            }
        }
        // The mirror into the engine's space turns each triangle's winding over; turn it back.
        for (size_t i = 0; i < out.size(); i += 3) std::swap(out[i + 1], out[i + 2]);
        return true;
    }

    // Up to four joints a vertex (JOINTS_0 and WEIGHTS_0; further sets are not read), the weights
    // made to sum to 1. The joints are checked against each skin the mesh is drawn with.
    bool skin(const tinygltf::Primitive& p, size_t count, MeshData& mesh) {
        // Both lookups are settled before either is used: neither means the primitive is not
        // skinned and mesh.skin is left alone, while one without the other is an error.
        const auto joints = p.attributes.find("JOINTS_0");
        const auto weights = p.attributes.find("WEIGHTS_0");
        if (joints == p.attributes.end() && weights == p.attributes.end()) return true;
        if (joints == p.attributes.end() || weights == p.attributes.end()) {
            return fail(".attributes", "has one of JOINTS_0 and WEIGHTS_0 without the other");
        }
        std::vector<uint32_t> indices;
        std::vector<float> amounts;
        // Both lists must hold four entries for each vertex before the loop below indexes them by
        // 4 * i + k; the chain stops at the first fault.
        if (!readWholeNumbers(model_, joints->second, TINYGLTF_TYPE_VEC4, {kUbyte, kUshort},
                              where_ + ".attributes.JOINTS_0", indices, problem_) ||
            !counted("JOINTS_0", indices.size() / 4, count) ||
            !attribute(p, "WEIGHTS_0", TINYGLTF_TYPE_VEC4, {kFloat, kUbyte, kUshort}, true, amounts, count)) {
            return false;
        }
        mesh.skin.resize(count);
        for (size_t i = 0; i < count; ++i) {
            VertexSkin& s = mesh.skin[i];
            // Weights of 2, 1, 1, 0 sum to 4 and become 0.5, 0.25, 0.25, 0.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float w = amounts[4 * i + k];
                // Refusing negative weights also keeps the sum honest: 0.5 and -0.5 would cancel
                // to 0 and look like a vertex without weights.
                if (w < 0.0f) {
                    return fail(".attributes.WEIGHTS_0", "vertex " + std::to_string(i) + " has a weight below 0");
                }
                // Nothing is lost in the cast, since only 8 and 16 bit joint numbers were accepted
                // above.
                s.joints[k] = static_cast<uint16_t>(indices[4 * i + k]);
                s.weights[k] = w;
                sum += w;
            }
            // A vertex no joint holds goes with its first.
            s.weights = sum > 0.0f ? s.weights / sum : vec4(1, 0, 0, 0);
        }
        return true;
    }

    bool fail(const std::string& at, const std::string& what) {
        // No separator goes between the two, so `at` is either empty or starts with its own dot,
        // as in "meshes[0].primitives[1].indices: ...".
        problem_ = where_ + at + ": " + what;
        return false;
    }

    const tinygltf::Model& model_;
    const std::string& where_;
    std::string& problem_;
};

}  // namespace

// `materials` must be the file's full list in its own order, since primitives look theirs up by
// index. Meshes and surfaces keep the file's order as well, and reading ends at the first bad
// primitive with the later surfaces still unread.
bool readMeshes(const tinygltf::Model& model, const std::vector<Material>& materials, ModelData& out,
                std::string& problem) {
    out.meshes.resize(model.meshes.size());
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const tinygltf::Mesh& mesh = model.meshes[m];
        out.meshes[m].name = mesh.name;
        out.meshes[m].surfaces.resize(mesh.primitives.size());
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const std::string where = "meshes[" + std::to_string(m) + "].primitives[" + std::to_string(p) + "]";
            if (!PrimitiveReader(model, where, problem).read(mesh.primitives[p], materials, out.meshes[m].surfaces[p])) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace lurk
