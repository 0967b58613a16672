#include <gtest/gtest.h>

#include "engine/model/model_data.h"
#include "engine/model/skin_pose.h"
#include "engine/render/mesh_bounds.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/content_error.h"
#include "platform/model.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

const std::filesystem::path kContent = sourceDir() / "tests" / "scenes" / "model" / "content";

// The scene of tests/scenes/model/content/scenes/Rigged.json: the test rig on "Thing", placed 2 m
// along X and turned a quarter about Y, with its clips on a clip player.
class RiggedScene : public ::testing::Test {
protected:
    RiggedScene() : game(kContent) {
        game.engine().loadScene("Rigged");
        game.step();
    }
    MeshRenderer& column() { return *game.object("Thing/Rig/Column").getComponent<MeshRenderer>(); }
    ClipPlayer& player() { return game.component<ClipPlayer>("Thing"); }

    TestEngine game;
};

TEST_F(RiggedScene, BuildsTheNodesAsObjectsAndTheMeshesAsRenderers) {
    EXPECT_NO_THROW(game.object("Thing/Rig/Root/Tip"));
    EXPECT_EQ(game.object("Thing/Plate").transform().localPosition(), vec3(-1.5f, 0, 0));
    EXPECT_NEAR(glm::distance(game.object("Thing/Rig/Root/Tip").transform().position(), vec3(2, 1, 0)), 0.0f, 1e-5f);

    const ModelPart& part = column().modelPart;
    ASSERT_NE(part.surface, nullptr);
    ASSERT_NE(part.skin, nullptr);
    ASSERT_EQ(part.joints.size(), 2u);
    EXPECT_EQ(part.joints[0].get(), &game.object("Thing/Rig/Root").transform());
    EXPECT_EQ(part.joints[1].get(), &game.object("Thing/Rig/Root/Tip").transform());
    EXPECT_EQ(column().material.texture, "model:TestRig#1");
    const MeshRenderer& plate = *game.object("Thing/Plate").getComponent<MeshRenderer>();
    EXPECT_EQ(plate.modelPart.skin, nullptr);
    EXPECT_EQ(game.component<Model>("Thing").modelName(), "TestRig");
}

// A model's own emission adds to every part's material, and castShadows reaches every part,
// whether the scene names them before the model or after it; setting another model keeps them.
TEST(ModelLook, EmissionAndCastShadowsReachEveryPartInEitherOrder) {
    for (const char* fields : {R"("emission": [0.25, 0.5, 0], "castShadows": false, "model": "TestRig")",
                               R"("model": "TestRig", "emission": [0.25, 0.5, 0], "castShadows": false)"}) {
        SCOPED_TRACE(fields);
        TestEngine game(kContent);
        game.loadText(std::string(R"({"objects": [{"name": "Thing", "components": [{"type": "Model", )") + fields + "}]}]}");
        game.step();
        for (int pass = 0; pass < 2; ++pass) {
            for (const char* path : {"Thing/Rig/Column", "Thing/Plate"}) {
                const MeshRenderer* part = game.object(path).getComponent<MeshRenderer>();
                EXPECT_EQ(part->material.emission, part->modelPart.surface->material.emission + vec3(0.25f, 0.5f, 0.0f));
                EXPECT_FALSE(part->castShadows);
            }
            std::string problem;
            ASSERT_TRUE(game.component<Model>("Thing").setModel("TestRig", problem)) << problem;
            game.step();
        }
    }
}

// Where each vertex should be, worked out from the joints' objects alone: a vertex moves with its
// joints as they moved from where they stood at bind time. The file's inverse bind matrices are
// not used here, so this checks them (turned into the engine's space) and the skinning together.
std::vector<vec3> expectedVertices(const MeshRenderer& renderer, const std::vector<mat4>& jointsAtBind,
                                   const mat4& meshAtBind) {
    const MeshData& mesh = renderer.modelPart.surface->mesh;
    std::vector<vec3> out;
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        vec4 sum(0.0f);
        for (int k = 0; k < 4; ++k) {
            const uint16_t j = mesh.skin[v].joints[k];
            const mat4 moved = renderer.modelPart.joints[j]->localToWorldMatrix() * glm::inverse(jointsAtBind[j]);
            sum += mesh.skin[v].weights[k] * (moved * meshAtBind * vec4(mesh.vertices[v].position, 1.0f));
        }
        out.push_back(vec3(sum));
    }
    return out;
}

TEST_F(RiggedScene, ASkinnedPoseAtAClipTimePutsEachVertexWhereItsJointsSay) {
    std::vector<mat4> atBind;
    for (const Ref<Transform>& joint : column().modelPart.joints) atBind.push_back(joint->localToWorldMatrix());
    const mat4 meshAtBind = column().transform().localToWorldMatrix();
    const MeshData& mesh = column().modelPart.surface->mesh;
    std::vector<mat4> matrices;

    player().play("RigBend");
    game.runFor(0.5);
    for (int pass = 0; pass < 2; ++pass) {
        skinMatrices(column(), matrices);
        const std::vector<vec3> expected = expectedVertices(column(), atBind, meshAtBind);
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            EXPECT_LT(glm::distance(skinnedPosition(matrices, mesh.vertices[v].position, mesh.skin[v]), expected[v]),
                      1e-4f)
                << "vertex " << v << " at " << player().playTime() << " s";
        }
        game.runFor(0.48);  // to 0.98 s of the 1 s bend
    }
    // Nearly bent through a quarter turn: the top of the column, 2 m up at bind time, now reaches
    // out level with the joint 1 m up, about 1 m from the column's line.
    const vec3 base = game.object("Thing").transform().position();
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        if (mesh.vertices[v].position.y < 1.99f) continue;
        const vec3 p = skinnedPosition(matrices, mesh.vertices[v].position, mesh.skin[v]);
        EXPECT_NEAR(p.y, 1.0f, 0.16f);
        EXPECT_NEAR(glm::length(vec2(p.x - base.x, p.z - base.z)), 1.0f, 0.16f);
    }
}

TEST_F(RiggedScene, TheBoundsHoldEveryVertexOfThePose) {
    const MeshData& mesh = column().modelPart.surface->mesh;
    std::vector<mat4> matrices;
    player().play("TestRig#Hold");  // steps up and doubles in size at 0.25 s
    for (int frame = 0; frame < 30; ++frame) {
        game.step();
        if (frame == 15) player().play("RigBend");
        skinMatrices(column(), matrices);
        const BoundingSphere bounds = worldBounds(column());
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            const vec3 p = skinnedPosition(matrices, mesh.vertices[v].position, mesh.skin[v]);
            ASSERT_LE(glm::distance(p, bounds.centre), bounds.radius + 1e-4f) << "vertex " << v << ", frame " << frame;
        }
    }
    // Not a loose ball round everything: the column is 2 m tall, doubled at most.
    EXPECT_LT(worldBounds(column()).radius, 3.0f);

    const MeshRenderer& plate = *game.object("Thing/Plate").getComponent<MeshRenderer>();
    const BoundingSphere bounds = worldBounds(plate);
    for (const MeshVertex& v : plate.modelPart.surface->mesh.vertices) {
        EXPECT_LE(glm::distance(plate.transform().transformPoint(v.position), bounds.centre), bounds.radius + 1e-4f);
    }
    EXPECT_NEAR(bounds.radius, std::sqrt(0.5f), 1e-4f);  // a 1 m square's half diagonal
}

TEST_F(RiggedScene, AClipMadeOnAModelAnimationLoopsAndFiresItsOwnEvents) {
    const AnimationClip* clip = player().clip("RigBend");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loop);
    EXPECT_NEAR(clip->length, 1.0f, 1e-4f);
    EXPECT_EQ(clip->curves.size(), 1u);
    player().play("RigBend");
    game.runFor(0.4);
    EXPECT_EQ(game.component<Slider>("Thing").value(), 0.0f);
    game.runFor(0.2);
    EXPECT_EQ(game.component<Slider>("Thing").value(), 0.5f);
    game.runFor(1.0);
    EXPECT_TRUE(player().isPlaying("RigBend"));
}

TEST_F(RiggedScene, StepAndCubicKeysPlayAsTheyAreWritten) {
    Transform& root = game.object("Thing/Rig/Root").transform();
    const float restY = root.localPosition().y;
    player().play("TestRig#Hold");
    game.runFor(0.2);
    EXPECT_FLOAT_EQ(root.localPosition().y, restY);  // held until the key at 0.25 s
    EXPECT_FLOAT_EQ(root.localScale().x, 1.0f);
    game.runFor(0.1);
    EXPECT_NEAR(root.localPosition().y, restY + 0.25f, 1e-5f);
    EXPECT_NEAR(root.localScale().x, 2.0f, 1e-5f);

    // A Bezier ease from Blender: slow at both ends, so a quarter of the way through it has
    // turned less than a quarter of the way, and halfway, half.
    Transform& tip = game.object("Thing/Rig/Root/Tip").transform();
    player().play("TestRig#Ease");
    game.runFor(0.5);
    const float quarter = glm::degrees(glm::angle(tip.localRotation()));
    game.runFor(0.5);
    const float half = glm::degrees(glm::angle(tip.localRotation()));
    EXPECT_GT(quarter, 1.0f);
    EXPECT_LT(quarter, 22.5f - 3.0f);
    EXPECT_NEAR(half, 45.0f, 1.0f);
}

TEST(ModelContent, ClipsAndLookAtsNamingWhatTheModelLacksAreRefused) {
    const auto refusal = [](const std::string& components) {
        TestEngine game(kContent);
        try {
            game.loadText(R"({"objects": [{"name": "Thing", "components": [)" + components + "]}]}");
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string("(loaded)");
    };
    const std::string model = R"({"type": "Model", "model": "TestRig"}, )";
    EXPECT_EQ(refusal(model + R"({"type": "ClipPlayer", "clips": ["model:TestRig#Wave"]})"),
              "Fixture.json: Thing: ClipPlayer.clips[0]: models/TestRig.glb: has no animation \"Wave\" (it has Bend, "
              "Ease, Hold, Late)");
    EXPECT_EQ(refusal(R"({"type": "ClipPlayer", "clips": ["model:TestRig#Bend"]})"),
              "Fixture.json: Thing: ClipPlayer.clips[0]: models/TestRig.glb: curves[0].path: no object \"Rig/Root/Tip\" "
              "below \"Thing\"");
    EXPECT_EQ(refusal(model + R"({"type": "Animator", "controller": {"ikHead": "Rig/Root/Head",
                                  "clips": ["model:TestRig#Bend"], "layers": [{"states": [{"name": "Bend", "clip": "TestRig#Bend"}]}]}})"),
              "Fixture.json: Thing: Animator.controller.ikHead: no object \"Rig/Root/Head\" below \"Thing\"");
    EXPECT_EQ(refusal(model + R"({"type": "Animator", "controller": {"ikHead": "Rig/Root/Tip",
                                  "clips": ["model:TestRig#Bend"], "layers": [{"states": [{"name": "Bend", "clip": "TestRig#Bend"}]}]}})"),
              "(loaded)");
    // Only the missing animation is told, not also the state that plays it.
    EXPECT_EQ(refusal(model + R"({"type": "Animator", "controller": {"clips": ["model:TestRig#Wave"],
                                  "layers": [{"states": [{"name": "Wave", "clip": "TestRig#Wave"}]}]}})"),
              "Fixture.json: Thing: Animator.controller.clips[0]: models/TestRig.glb: has no animation \"Wave\" (it "
              "has Bend, Ease, Hold, Late)");
    EXPECT_EQ(refusal(model + R"({"type": "ClipPlayer", "clips": [{"name": "Wave", "model": "TestRig#Wave"}]})"),
              "Fixture.json: Thing: ClipPlayer.clips[0].model: models/TestRig.glb: has no animation \"Wave\" (it has "
              "Bend, Ease, Hold, Late)");
}

// A template's model is built for each copy, at load and at run time; a copy that names its
// model again gets it once.
TEST(ModelContent, EveryCopyOfATemplateGetsItsOwnNodes) {
    TestEngine game(kContent);
    game.loadText(R"({"templates": {"Rig": {"name": "Rig", "components": [{"type": "Model", "model": "TestRig"}]}},
                      "objects": [{"name": "First", "template": "#Rig"},
                                  {"name": "Second", "template": "#Rig",
                                   "components": [{"type": "Model", "model": "TestRig.glb"}]}]})");
    game.step();
    const auto rigsBelow = [&game](const char* name) {
        int rigs = 0;
        for (const Transform* child : game.object(name).transform().children()) rigs += child->object().name() == "Rig";
        return rigs;
    };
    EXPECT_EQ(rigsBelow("First"), 1);
    EXPECT_EQ(rigsBelow("Second"), 1);
    const size_t drawn = game.engine().graphics().meshRenderers().size();
    EXPECT_EQ(drawn, 4u);  // a column and a plate each
    SceneObject& third = game.scene().instantiate(*game.scene().findTemplate("Rig"), vec3(5, 0, 0), quat(1, 0, 0, 0));
    game.step();
    EXPECT_NO_THROW(game.object(third.name() + "/Rig/Root/Tip"));
    EXPECT_EQ(game.engine().graphics().meshRenderers().size(), drawn + 2);
}

// The worker that reads a scene in the background reads its models too, so building the scene on
// the main thread finds them ready.
TEST(ModelContent, ABackgroundLoadReadsTheScenesModelsOnItsWorker) {
    TestEngine game(kContent);
    game.engine().loadScene("Start");
    EXPECT_TRUE(game.engine().assets().modelNames().empty());
    auto load = game.engine().scenes().loadInBackground("Rigged");
    for (int i = 0; i < 10000 && load->progress() < 0.5f; ++i) game.step();
    ASSERT_LT(load->progress(), 0.7f);  // read, not yet built
    EXPECT_EQ(game.engine().assets().modelNames(), std::set<std::string>{"TestRig"});
    for (int i = 0; i < 100 && !load->isDone(); ++i) game.step();
    EXPECT_NO_THROW(game.object("Thing/Rig/Root/Tip"));
}

}  // namespace
}  // namespace lurk
