/*
 * Checks the model reader at two depths. The ModelLoader tests mostly hand the rig's bytes
 * straight to readGlb and compare the meshes, clips and materials that come back with known
 * figures. The BrokenModel test takes the same rig apart with GlbEdit, spoils one thing in a copy,
 * writes the result to a temporary content folder and loads a scene that names it, so the refusal
 * is seen as a scene's author would see it. Expected messages are matched word for word, so
 * rewording an error in the loader means changing it here too.
 */
#include <cmath>
#include <fstream>
#include <span>

#include <gtest/gtest.h>

#include "engine/model/glb_edit.h"
#include "engine/model/gltf_model.h"
#include "engine/model/model_data.h"
#include "platform/content_error.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The model of tests/scenes/model/content/models/src/TestRig.py; the figures below are the ones
// that script says it makes.
const std::filesystem::path kContent = sourceDir() / "tests" / "scenes" / "model" / "content";
const std::filesystem::path kTestRig = kContent / "models" / "TestRig.glb";

// The span only borrows the string's memory, so the bytes must outlive the call. The name passed
// along is always "TestRig", and it comes back in the results as the front of clip names
// ("TestRig#Bend") and image names ("model:TestRig#1").
bool read(const std::string& bytes, ModelData& out, std::string& problem) {
    return readGlb(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "TestRig", out, problem);
}

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
// After a failed read the caller still gets a model, perhaps an empty one, which is why tests
// check sizes before indexing.
ModelData testRig() {
    ModelData model;
    std::string problem;
    EXPECT_TRUE(read(readBytes(kTestRig), model, problem)) << problem;
    return model;
}

// Gives the index of the first node with that name, or -1 if there is none. Callers use the result
// as an index without checking it, so ask only for names the rig has.
int nodeNamed(const ModelData& model, const std::string& name) {
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The standard sRGB curve: a straight line near black, a power above it. For example 0.5 becomes
// about 0.735 and 0.2 about 0.485.
float srgb(float linear) { return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f; }

TEST(ModelLoader, ReadsTheTestRigsMeshesJointsAndClips) {
    const ModelData model = testRig();
    ASSERT_EQ(model.meshes.size(), 2u);
    const ModelSurface& column = model.meshes[0].surfaces.at(0);
    EXPECT_EQ(column.mesh.vertices.size(), 48u);
    // 36 triangles of three indices each, 108 in all.
    EXPECT_EQ(column.mesh.indices.size(), 36u * 3);
    // Skin entries run parallel to the vertices, one for each, so the two counts must agree.
    EXPECT_EQ(column.mesh.skin.size(), 48u);
    ASSERT_EQ(model.skins.size(), 1u);
    EXPECT_EQ(model.skins[0].joints.size(), 2u);
    // A path joins the node names from the top down with slashes; a node at the top, like Plate
    // below, has just its own name.
    EXPECT_EQ(model.pathOf(nodeNamed(model, "Tip")), "Rig/Root/Tip");
    EXPECT_EQ(model.pathOf(nodeNamed(model, "Plate")), "Plate");

    struct Clip {
        const char* name;
        float length;
    };
    for (const Clip& c : {Clip{"Bend", 1.0f}, Clip{"Hold", 0.5f}, Clip{"Ease", 2.0f}, Clip{"Late", 1.0f}}) {
        SCOPED_TRACE(c.name);
        const AnimationClip* clip = model.animation(c.name);
        ASSERT_NE(clip, nullptr);
        // Looked up by its bare name, yet the clip itself carries the model's name in front:
        // "Bend" gives "TestRig#Bend".
        EXPECT_EQ(clip->name, std::string("TestRig#") + c.name);
        EXPECT_NEAR(clip->length, c.length, 1e-4f);
        EXPECT_FALSE(clip->loop);
    }
    const ClipInterpolation bend = model.animation("Bend")->curves.at(0).interpolation;
    const ClipInterpolation hold = model.animation("Hold")->curves.at(0).interpolation;
    const ClipInterpolation ease = model.animation("Ease")->curves.at(0).interpolation;
    EXPECT_EQ(bend, ClipInterpolation::Linear);
    EXPECT_EQ(hold, ClipInterpolation::Step);
    EXPECT_EQ(ease, ClipInterpolation::CubicSpline);
    EXPECT_EQ(model.animationNames(), "Bend, Ease, Hold, Late");
}

// The file's right-handed space, +X the model's left, becomes the engine's left-handed one with
// +X right: X mirrored, turns about X kept, turns about Y and Z reversed, triangles still facing
// out, textures still the right way up.
TEST(ModelLoader, TurnsTheFilesSpaceIntoTheEngines) {
    const ModelData model = testRig();
    const ModelNode& plate = model.nodes[nodeNamed(model, "Plate")];
    EXPECT_EQ(plate.translation, vec3(-1.5f, 0, 0));  // 1.5 m along Blender's +X, the model's left

    const AnimationClip& bend = *model.animation("Bend");
    const quat end = bend.curves.at(0).rotationKeys.back().value;
    EXPECT_EQ(bend.curves[0].path, "Rig/Root/Tip");
    EXPECT_NEAR(glm::degrees(glm::angle(end)), 90.0f, 0.01f);
    // The absolute value lets the axis point either way along X, so this checks the line of the
    // turn and not its direction.
    EXPECT_NEAR(std::abs(glm::axis(end).x), 1.0f, 1e-4f);  // a turn about X stays one about X

    const MeshData& mesh = model.meshes[0].surfaces[0].mesh;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                         &c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product follows the order of the corners, and mirroring one axis reverses it
        // against the mirrored normals. Had the loader mirrored X without also swapping two
        // corners of each triangle, this dot product would be negative.
        const vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
    // The sides' v ran up the column from 0 at its foot: still so once flipped from glTF's top-down v.
    for (const MeshVertex& v : mesh.vertices) {
        // Leaves out the end caps, whose normals point along Y. The column is 2 m tall, so a side
        // vertex at height 1 must have v 0.5.
        if (std::abs(v.normal.y) < 0.5f) EXPECT_NEAR(v.uv.y, v.position.y / 2, 1e-5f);
    }
    // The file's tangents, turned over with the space, agree with the ones the engine works out.
    MeshData computed = mesh;
    // Works on a copy, so the file's own tangents stay in mesh to be compared.
    computeTangents(computed);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // For unit vectors, 0.99 allows about 8 degrees between the two directions. The w below is
        // a sign, so it has to match exactly.
        EXPECT_GT(glm::dot(vec3(mesh.vertices[i].tangent), vec3(computed.vertices[i].tangent)), 0.99f) << i;
        EXPECT_EQ(mesh.vertices[i].tangent.w, computed.vertices[i].tangent.w) << i;
    }
}

TEST(ModelLoader, MaterialsTakeSrgbColoursAndNameTheModelsImages) {
    const ModelData model = testRig();
    const Material& skin = model.meshes[0].surfaces[0].material;
    EXPECT_EQ(skin.texture, "model:TestRig#1");  // the checker, the file's second image
    EXPECT_EQ(skin.normalMap, "model:TestRig#0");
    EXPECT_NEAR(skin.emission.r, srgb(0.2f), 1e-4f);
    EXPECT_NEAR(skin.emission.g, srgb(0.1f), 1e-4f);
    // Metallic and roughness are amounts, not colours, so they are compared without srgb().
    EXPECT_FLOAT_EQ(skin.metallic, 0.25f);
    EXPECT_FLOAT_EQ(skin.roughness, 0.5f);
    EXPECT_TRUE(skin.doubleSided);
    const Material& plain = model.meshes[1].surfaces[0].material;
    EXPECT_TRUE(plain.texture.empty());
    EXPECT_NEAR(plain.color.r, srgb(0.5f), 1e-4f);
    EXPECT_NEAR(plain.color.g, srgb(0.25f), 1e-4f);
    EXPECT_NEAR(plain.color.b, srgb(0.125f), 1e-4f);
    EXPECT_EQ(plain.color.a, 1.0f);
    ASSERT_EQ(model.images.size(), 2u);
    // The number after # in a texture name is an index into these images: #1, the checker, is 8
    // wide and #0, the normal map, 4.
    EXPECT_EQ(model.images[1].width, 8);
    EXPECT_EQ(model.images[0].width, 4);
}

// A file damaged one way at a time, loaded from a scene: the scene is refused, its message naming
// the scene's file and object, the model's file and what in it is wrong.
class BrokenModel : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder. The
    // models folder has to be made here, since opening a file for writing doesn't create its
    // folders.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("lurk-broken-model-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "models");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string refusalOf(const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the engine looks for them. Each call overwrites the same file.
        std::ofstream(root_ / "models" / "Broken.glb", std::ios::binary) << bytes;
        // A new engine for each call, so nothing read for an earlier Broken.glb can stand in for
        // this one.
        TestEngine game(root_);
        try {
            game.loadText(R"({"objects": [{"name": "Thing", "components": [{"type": "Model", "model": "Broken"}]}]})");
        } catch (const ContentError& e) {
            return e.what();
        }
        // Returned in place of a message, so damage that slips through shows up as "(loaded)" in
        // the failure text.
        return "(loaded)";
    }

    std::filesystem::path root_;
};

// Name T at the call: a bare 7 is an int and would overwrite four bytes where one joint number is
// meant. memcpy is used because the offset need not be aligned for T; the whole value must fit
// inside bin.
template <class T>
void poke(std::vector<uint8_t>& bin, size_t at, T value) {
    std::memcpy(&bin[at], &value, sizeof(T));
}

TEST_F(BrokenModel, IsRefusedNamingTheFileAndTheFault) {
    const GlbEdit rig = GlbEdit::read(kTestRig);
    const std::string whole = rig.bytes();
    struct Case {
        const char* what;
        // Changes its own copy of the rig and returns the bytes to load. Damage to the JSON text
        // itself goes through pack(), as a parsed json value can't hold broken syntax.
        std::function<std::string(GlbEdit&)> damage;
        std::string message;
    };
    // Accessor and node numbers are those of the rig's file, so exporting it again may shift them.
    // Offsets count in bytes: the index case adds 2 to skip one 16-bit index and so spoils index
    // 1.
    const Case cases[] = {
        {"a texture whose image is missing",
         [](GlbEdit& g) { g.json["textures"][1]["source"] = 7; return g.bytes(); },
         "materials[0].pbrMetallicRoughness.baseColorTexture: names texture 1, whose image 7 is not in the file (it has 2)"},
        {"a material naming a texture the file lacks",
         [](GlbEdit& g) { g.json["materials"][0]["normalTexture"]["index"] = 9; return g.bytes(); },
         "materials[0].normalTexture: names texture 9; the file has 2"},
        {"an image in another file",
         [](GlbEdit& g) { g.json["images"][0] = {{"uri", "../../Checker.png"}}; return g.bytes(); },
         "images[0]: names a file outside the model"},
        {"an accessor longer than its data",
         [](GlbEdit& g) { g.json["accessors"][0]["count"] = 100000; return g.bytes(); },
         "meshes[0].primitives[0].attributes.POSITION: accessor 0 (100000 elements) runs past the end of its buffer view"},
        {"an accessor of the wrong type",
         [](GlbEdit& g) { g.json["accessors"][2]["type"] = "VEC2"; return g.bytes(); },
         "meshes[0].primitives[0].attributes.NORMAL: accessor 2 is VEC2, not VEC3"},
        {"an attribute naming no accessor",
         [](GlbEdit& g) { g.json["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = 99; return g.bytes(); },
         "meshes[0].primitives[0].attributes.TEXCOORD_0: names accessor 99; the file has 22"},
        {"a vertex leaning on a joint the skin lacks",
         [](GlbEdit& g) { poke<uint8_t>(g.bin, g.offsetOf(4), 7); return g.bytes(); },
         "meshes[0].primitives[0].attributes.JOINTS_0: vertex 0 leans on joint 7; its skin has 2"},
        {"a skin joint that is no node",
         [](GlbEdit& g) { g.json["skins"][0]["joints"][1] = 42; return g.bytes(); },
         "skins[0]: names joint node 42; the file has 5"},
        {"an index past the vertices",
         [](GlbEdit& g) { poke<uint16_t>(g.bin, g.offsetOf(6) + 2, 500); return g.bytes(); },
         "meshes[0].primitives[0].indices: index 1 names vertex 500; the primitive has 48"},
        {"a position that is not a number",
         [](GlbEdit& g) { poke<float>(g.bin, g.offsetOf(0), std::nanf("")); return g.bytes(); },
         "meshes[0].primitives[0].attributes.POSITION: element 0 of accessor 0 is not a finite number"},
        {"an animation with fewer values than keys",
         [](GlbEdit& g) { g.json["animations"][0]["samplers"][0]["output"] = 16; return g.bytes(); },
         "animations[0].channels[0]: sampler 0.output: has 6 values for 2 keys"},
        {"a node that is two nodes' child",
         [](GlbEdit& g) { g.json["nodes"][4]["children"] = {0}; return g.bytes(); },
         "nodes[4]: has child 0, which is a child of node 1 too"},
        {"a buffer view past its buffer",
         [](GlbEdit& g) { g.json["bufferViews"][0]["byteLength"] = 1 << 20; return g.bytes(); },
         "bufferViews[0]: runs to byte 1048576 of buffer 0, which has"},
        {"a buffer in another file",
         [](GlbEdit& g) { g.json["buffers"][0]["uri"] = "/etc/passwd"; return g.bytes(); },
         "buffers[0]: names a file outside the model"},
        {"a JSON chunk that is not JSON",
         [](GlbEdit& g) { return g.pack("{\"asset\": "); },
         "its JSON chunk: not valid JSON"},
        {"JSON nested past any model's",
         [](GlbEdit& g) { return g.pack(std::string(300, '[') + std::string(300, ']')); },
         "its JSON chunk: nests deeper than 200 levels"},
        {"a file cut short",
         [&whole](GlbEdit&) { return whole.substr(0, 100); },
         "says it is " + std::to_string(whole.size()) + " bytes long but is 100 (cut short, or something after it)"},
        {"not a .glb at all",
         [](GlbEdit&) { return std::string("{\"asset\": {\"version\": \"2.0\"}}"); },
         "is not a binary glTF (.glb) file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so one case's damage never reaches the next.
        GlbEdit damaged = rig;
        const std::string message = refusalOf(c.damage(damaged));
        // Searches for the text instead of comparing it whole, since a case may stop early: the
        // buffer view's message ends before the buffer's size.
        EXPECT_NE(message.find("Fixture.json: Thing: Model.model: models/Broken.glb: " + c.message),
                  std::string::npos)
            << message;
    }
    EXPECT_EQ(refusalOf(whole), "(loaded)");  // the file put back together whole is the file
}

TEST(ModelLoader, AMissingModelOrANameOutsideTheFolderIsRefused) {
    TestEngine game(kContent);
    const auto refusal = [&game](const std::string& name) {
        try {
            // The name is spliced into the JSON as it stands, so it must not hold quotes or
            // backslashes.
            game.loadText(R"({"objects": [{"name": "Thing", "components": [{"type": "Model", "model": ")" + name +
                          R"("}]}]})");
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string("(loaded)");
    };
    EXPECT_EQ(refusal("Ghost"), "Fixture.json: Thing: Model.model: no model models/Ghost.glb");
    EXPECT_EQ(refusal("../scenes/Ghost"),
              "Fixture.json: Thing: Model.model: \"../scenes/Ghost\" is not a model name (a file of models/: letters, "
              "digits, spaces, _ and -, folders split by /, with or without .glb)");
    // Uses the same engine as the two refusals above, so it also shows that a refused scene
    // doesn't stop the next one loading.
    EXPECT_EQ(refusal("TestRig.glb"), "(loaded)");
}

}  // namespace
}  // namespace lurk
