// glTF nodes as the engine's: each with one parent at most, no loops, names that make paths.

#include <cmath>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/model/gltf_reading.h"

namespace lurk {

namespace {

// Deeper trees are refused: placing an object walks up its parents one call at a time.
constexpr int kDeepestNode = 256;

// An empty list passes, because a node may leave out any part of its placement; the lengths are
// checked separately in placement().
bool finite(const std::vector<double>& values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// A matrix as translation, rotation and scale (a mirroring one as a scale of -1 along X); any
// shear it holds is lost. False for a matrix that squeezes space flat.
bool decompose(const mat4& m, ModelNode& out) {
    glm::mat3 basis(m);
    // The basis columns are the images of the unit axes, so their lengths are the scale along each
    // axis.
    vec3 scale(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2]));
    // Asking for "greater" and negating the answer also refuses a length that is NaN, which a
    // plain "less or equal" test would let through.
    if (!(scale.x > 1e-12f && scale.y > 1e-12f && scale.z > 1e-12f)) return false;
    // A negative determinant means the basis mirrors, which no quaternion can express, so the
    // mirroring goes into the scale before the columns are divided by it. Columns (2,0,0),
    // (0,-3,0), (0,0,1) have lengths 2, 3, 1 and determinant -6: the scale becomes (-2,3,1), and
    // the columns left over, (-1,0,0), (0,-1,0), (0,0,1), are a half turn about Z.
    if (glm::determinant(basis) < 0.0f) scale.x = -scale.x;
    for (int c = 0; c < 3; ++c) basis[c] /= scale[c];
    out.translation = vec3(m[3]);
    out.rotation = glm::normalize(glm::quat_cast(basis));
    out.scale = scale;
    return true;
}

// Fills the node list in passes that lean on each other: placements and links first, then depths,
// which need every parent set, then the scene's roots, and names last, because siblings are known
// only once children and roots are. The first failure ends the reading with its message in
// problem_.
class NodeReader {
public:
    NodeReader(const tinygltf::Model& model, ModelData& out, std::string& problem)
        : model_(model), out_(out), problem_(problem) {}

    bool read() {
        const size_t count = model_.nodes.size();
        // All entries exist before the first link is made, since a node may list a child with a
        // higher index than its own and links() writes into that child's entry.
        out_.nodes.assign(count, ModelNode{});
        for (size_t i = 0; i < count; ++i) {
            if (!placement(i) || !links(i)) return false;
        }
        // A separate loop, because a node's parent may be set by a node that comes later in the
        // file.
        for (size_t i = 0; i < count; ++i) {
            if (!depthOk(i)) return false;
        }
        return roots() && names();
    }

private:
    std::string at(size_t i) const { return "nodes[" + std::to_string(i) + "]"; }

    // A 16-number matrix takes precedence over separate translation, rotation and scale. A part
    // the node leaves out keeps ModelNode's default: no offset, no turn, scale 1.
    bool placement(size_t i) {
        const tinygltf::Node& n = model_.nodes[i];
        ModelNode& node = out_.nodes[i];
        if (!finite(n.translation) || !finite(n.rotation) || !finite(n.scale) || !finite(n.matrix)) {
            return fail(at(i), "has a placement that is not finite numbers");
        }
        if (n.matrix.size() == 16) {
            mat4 m(1.0f);
            // glTF stores matrices column by column, as glm does: k = 12, 13, 14 land in
            // m[3][0..2], the translation.
            for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(n.matrix[k]);
            return decompose(mirrored(m), node) || fail(at(i), "has a matrix that is no placement (it squeezes space flat)");
        }
        // A matrix with 16 numbers has returned by now, so one that is not empty here has a wrong
        // length. Past this test each list is either empty or exactly as long as the indexing
        // below needs.
        if ((!n.matrix.empty()) || (!n.translation.empty() && n.translation.size() != 3) ||
            (!n.rotation.empty() && n.rotation.size() != 4) || (!n.scale.empty() && n.scale.size() != 3)) {
            return fail(at(i), "has a translation, rotation, scale or matrix of the wrong length");
        }
        if (n.translation.size() == 3) {
            node.translation = mirrored(vec3(n.translation[0], n.translation[1], n.translation[2]));
        }
        if (n.rotation.size() == 4) {
            // glTF orders a quaternion x, y, z, w while this constructor takes w first, hence
            // index 3 in front.
            const quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                         static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            // Normalizing divides by the length, so a rotation of length 0 has to be refused
            // first.
            if (!(glm::length(q) > 1e-6f)) return fail(at(i), "has a rotation of length 0");
            node.rotation = mirrored(glm::normalize(q));
        }
        // Scale is not mirrored: negating X before and after a scale along the axes cancels out.
        if (n.scale.size() == 3) node.scale = vec3(n.scale[0], n.scale[1], n.scale[2]);
        return true;
    }

    // Records each link at both ends, as the child's parent and in this node's children, so later
    // steps can walk the tree either way.
    bool links(size_t i) {
        const tinygltf::Node& n = model_.nodes[i];
        ModelNode& node = out_.nodes[i];
        if (n.mesh >= static_cast<int>(model_.meshes.size())) {
            return fail(at(i), "names mesh " + std::to_string(n.mesh) + "; the file has " +
                                   std::to_string(model_.meshes.size()));
        }
        if (n.skin >= static_cast<int>(model_.skins.size())) {
            return fail(at(i), "names skin " + std::to_string(n.skin) + "; the file has " +
                                   std::to_string(model_.skins.size()));
        }
        node.mesh = n.mesh < 0 ? -1 : n.mesh;
        // A skin on a node without a mesh is dropped. readSkins relies on this: it uses node.mesh
        // as an index for every node whose skin is not -1.
        node.skin = n.skin < 0 || n.mesh < 0 ? -1 : n.skin;
        for (int child : n.children) {
            if (child < 0 || static_cast<size_t>(child) >= model_.nodes.size() || static_cast<size_t>(child) == i) {
                return fail(at(i), "has child " + std::to_string(child) + ", which is no other node of the file");
            }
            ModelNode& c = out_.nodes[static_cast<size_t>(child)];
            // The parent is -1 until some node claims the child, so this catches a second parent
            // and also a child listed twice by the same node.
            if (c.parent >= 0) {
                return fail(at(i), "has child " + std::to_string(child) + ", which is a child of node " +
                                       std::to_string(c.parent) + " too");
            }
            c.parent = static_cast<int>(i);
            node.children.push_back(child);
        }
        return true;
    }

    // Walking up from a node reaches a root within kDeepestNode steps; a loop of nodes never does.
    bool depthOk(size_t i) {
        // The node itself counts as the first step, so a chain of 256 nodes passes and the 257th
        // is refused.
        int depth = 0;
        for (int n = static_cast<int>(i); n >= 0; n = out_.nodes[static_cast<size_t>(n)].parent) {
            if (++depth > kDeepestNode) {
                return fail(at(i), "is more than " + std::to_string(kDeepestNode) +
                                       " nodes deep, or its parents go round in a loop");
            }
        }
        return true;
    }

    bool roots() {
        // A file that names no default scene gets its first one.
        const int scene = model_.defaultScene >= 0 ? model_.defaultScene : 0;
        if (static_cast<size_t>(scene) >= model_.scenes.size()) {
            if (!model_.scenes.empty()) {
                return fail("scene", "names scene " + std::to_string(scene) + "; the file has " +
                                         std::to_string(model_.scenes.size()));
            }
            // No scene at all: every node without a parent.
            for (size_t i = 0; i < out_.nodes.size(); ++i) {
                if (out_.nodes[i].parent < 0) out_.roots.push_back(static_cast<int>(i));
            }
            return true;
        }
        std::set<int> seen;
        for (int root : model_.scenes[static_cast<size_t>(scene)].nodes) {
            const std::string where = "scenes[" + std::to_string(scene) + "]";
            if (root < 0 || static_cast<size_t>(root) >= out_.nodes.size()) {
                return fail(where, "lists node " + std::to_string(root) + "; the file has " +
                                       std::to_string(out_.nodes.size()));
            }
            // Model::build makes objects for everything below each root, so a node that has a
            // parent or is listed twice would be built more than once.
            if (out_.nodes[static_cast<size_t>(root)].parent >= 0 || !seen.insert(root).second) {
                return fail(where, "lists node " + std::to_string(root) + ", which is not a root of its own");
            }
            out_.roots.push_back(root);
        }
        return true;
    }

    // Every node gets a name a path can hold, different from its siblings'.
    bool names() {
        for (size_t i = 0; i < out_.nodes.size(); ++i) {
            std::string name = model_.nodes[i].name;
            // pathOf joins names with '/', so a slash inside one would read as an extra level:
            // "Arm/L" becomes "Arm_L". A nameless node 7 becomes "Node7".
            for (char& c : name) {
                if (c == '/') c = '_';
            }
            out_.nodes[i].name = name.empty() ? "Node" + std::to_string(i) : name;
        }
        unique(out_.roots);
        for (ModelNode& node : out_.nodes) unique(node.children);
        return true;
    }

    // The first sibling keeps its name and a later one with the same name gets its node index
    // added: if nodes 3 and 5 are both "Arm", node 5 becomes "Arm_5".
    void unique(const std::vector<int>& siblings) {
        std::set<std::string> taken;
        for (int s : siblings) {
            std::string& name = out_.nodes[static_cast<size_t>(s)].name;
            if (!taken.insert(name).second) {
                name += "_" + std::to_string(s);
                taken.insert(name);
            }
        }
    }

    // Returns false so that callers can report and leave in one return statement.
    bool fail(const std::string& where, const std::string& what) {
        problem_ = where + ": " + what;
        return false;
    }

    const tinygltf::Model& model_;
    ModelData& out_;
    std::string& problem_;
};

}  // namespace

mat4 mirrored(const mat4& m) {
    // The mirror is its own inverse, so placing it on both sides restates the same transform in
    // the mirrored space. A translation of (5,1,2) becomes (-5,1,2), matching the vec3 overload.
    const mat4 mirror = glm::scale(mat4(1.0f), vec3(-1.0f, 1.0f, 1.0f));
    return mirror * m * mirror;
}

bool readNodes(const tinygltf::Model& model, ModelData& out, std::string& problem) {
    return NodeReader(model, out, problem).read();
}

}  // namespace lurk
