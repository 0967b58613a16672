/*
 * Loads a scene that holds an object template and checks what copies of it contain: their
 * placement, tag, children and components, the targets of their references, and which callbacks
 * have run. Copies come either from Scene::instantiate at run time or from an object that the
 * scene file writes as a copy. The fixture registers the component types and then loads the scene.
 * Tests reach the template through the Spawner on the Keeper object, and the Lamp on each copy
 * supplies the counters and references to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

class Glow : public Component {};

class Lamp : public Component {
public:
    static void describe(Describe<Lamp>& d) {
        d.field("brightness", &Lamp::brightness)
            .field("bulb", &Lamp::bulb)
            .field("pivot", &Lamp::pivot)
            .field("keeper", &Lamp::keeper);
    }
    // Copies are expected to read 2, so this default would give away a field that was never filled
    // in.
    float brightness = 1.0f;
    Ref<Glow> bulb;
    Ref<Transform> pivot;
    Ref<SceneObject> keeper;
    int creates = 0;
    int enables = 0;
    int firstFrames = 0;

    void onCreate() override { ++creates; }
    void onEnable() override { ++enables; }
    void onFirstFrame() override { ++firstFrames; }
};

class Spawner : public Component {
public:
    static void describe(Describe<Spawner>& d) { d.field("lantern", &Spawner::lantern); }
    // Not owned: it is the scene's own template, at the same address that findTemplate returns.
    const ObjectTemplate* lantern = nullptr;
};

void expectNear(const vec3& actual, const vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Lanterns.json: a Lantern template (a lamp whose references point into the copy and at the
// Keeper) and a Porch placed in the file as a copy of it with overrides.
class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() {
        // The scene names its component types by these strings, so registration has to come before
        // the load.
        game.engine().registry().add<Lamp>("Lamp");
        game.engine().registry().addPlain<Glow>("Glow");
        game.engine().registry().add<Spawner>("Spawner");
        game.loadFixture("core/Lanterns.json");
    }
    const ObjectTemplate& lanternTemplate() {
        const ObjectTemplate* t = game.component<Spawner>("Keeper").lantern;
        // A reference has to be returned, so an EXPECT could not stop here; GoogleTest reports the
        // exception as a failure of the test.
        if (!t) {
            throw std::runtime_error("the Keeper has no template");
        }
        return *t;
    }
    static std::vector<std::string> childNames(const SceneObject& o) {
        std::vector<std::string> names;
        for (const Transform* c : o.transform().children()) {
            names.push_back(c->object().name());
        }
        return names;
    }
    TestEngine game;
};

TEST_F(TemplateTest, InstantiatedCopiesAreIndependentAndReferToThemselves) {
    Scene& scene = game.scene();
    EXPECT_EQ(&lanternTemplate(), scene.findTemplate("Lantern"));
    SceneObject& left = scene.instantiate(lanternTemplate(), {-10, 0, 0}, eulerToQuat({0, 90, 0}));
    SceneObject& right = scene.instantiate(lanternTemplate(), {10, 1, 0}, quat(1, 0, 0, 0));
    const Ref<Lamp> leftLamp = left.getComponent<Lamp>();
    const Ref<Lamp> rightLamp = right.getComponent<Lamp>();
    ASSERT_TRUE(leftLamp && rightLamp);

    expectNear(left.transform().position(), {-10, 0, 0});
    expectNear(right.transform().position(), {10, 1, 0});
    expectNear(left.transform().forward(), {1, 0, 0});
    // The yaw of 90 degrees turns forward from +Z to +X but leaves the bulb where it is, since its
    // 0.5 offset lies along the axis of the turn.
    expectNear(left.transform().find("Bulb")->position(), {-10, 0.5f, 0});
    EXPECT_EQ(left.tag(), "Light");

    for (const Ref<Lamp>& lamp : {leftLamp, rightLamp}) {
        SceneObject& root = lamp->object();
        SceneObject& bulb = root.transform().find("Bulb")->object();
        EXPECT_EQ(lamp->bulb.get(), bulb.getComponent<Glow>()) << "its own bulb";
        EXPECT_EQ(lamp->pivot.get(), &bulb.transform());
        EXPECT_EQ(lamp->keeper.get(), &game.object("Keeper")) << "a scene object outside the template";
        EXPECT_EQ(lamp->creates, 1);
        EXPECT_EQ(lamp->enables, 1);
        // Creating and enabling happen within instantiate, while the first-frame callback waits
        // for a step; the count is 1 after the step at the end of this test.
        EXPECT_EQ(lamp->firstFrames, 0);
    }

    // Changes a field and a child of one copy, then looks at the other copy and at a fresh one,
    // which would differ if state were shared between copies or written back to the template.
    leftLamp->brightness = 9.0f;
    left.transform().find("Bulb")->setLocalPosition({0, 3, 0});
    EXPECT_FLOAT_EQ(rightLamp->brightness, 2.0f);
    expectNear(right.transform().find("Bulb")->localPosition(), {0, 0.5f, 0});
    SceneObject& third = scene.instantiate(lanternTemplate(), {0, 0, 0}, quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(third.getComponent<Lamp>()->brightness, 2.0f) << "every copy starts as the template was written";

    left.destroy();
    game.step();
    EXPECT_FALSE(leftLamp);
    ASSERT_TRUE(rightLamp);
    EXPECT_TRUE(rightLamp->bulb);
    EXPECT_EQ(rightLamp->firstFrames, 1);
}

TEST_F(TemplateTest, ACopyUnderAParentIsPlacedInTheWorld) {
    SceneObject& keeper = game.object("Keeper");
    keeper.transform().setPosition({0, 0, 4});
    keeper.transform().setEulerAngles({0, 180, 0});
    // The position is a world position even with a parent given. Taken as an offset from a parent
    // of scale 1 at (0, 0, 4) turned by 180 degrees, (1, 2, 3) would come out at (-1, 2, 1).
    SceneObject& held = game.scene().instantiate(lanternTemplate(), {1, 2, 3}, quat(1, 0, 0, 0), &keeper.transform());
    EXPECT_EQ(held.transform().parent(), &keeper.transform());
    expectNear(held.transform().position(), {1, 2, 3});
    EXPECT_EQ(held.getComponent<Lamp>()->bulb.get(), held.transform().find("Bulb")->object().getComponent<Glow>());
}

TEST_F(TemplateTest, ACopyMadeAfterAnOutsideTargetWentHasANoneReference) {
    // Fetched first because lanternTemplate() goes through the Keeper, which is about to be
    // destroyed. The template itself stays usable afterwards.
    const ObjectTemplate& lantern = lanternTemplate();
    game.object("Keeper").destroy();
    game.step();
    // The log is compared whole below, so it may hold only what making the late copy writes.
    game.log().clear();
    SceneObject& late = game.scene().instantiate(lantern, {0, 0, 0}, quat(1, 0, 0, 0));
    const Lamp& lamp = *late.getComponent<Lamp>();
    EXPECT_FALSE(lamp.keeper);
    EXPECT_TRUE(lamp.bulb) << "its own references still resolve";
    EXPECT_EQ(lamp.creates, 1);
    EXPECT_EQ(game.log().lines(),
              std::vector<std::string>{R"(Lanterns.json: #Lantern:Lantern: Lamp.keeper: no object at "@Keeper")"});
}

TEST_F(TemplateTest, AnObjectWrittenAsACopyTakesItsOwnNameKeysComponentsAndChildren) {
    SceneObject& porch = game.object("Porch");
    EXPECT_EQ(game.scene().find("Lantern"), nullptr) << "the copy's own name replaced the template's";
    expectNear(porch.transform().position(), {3, 0, 0});
    EXPECT_EQ(porch.tag(), "PorchLight");
    // The template's child comes first, and the one the copy adds follows it.
    EXPECT_EQ(childNames(porch), (std::vector<std::string>{"Bulb", "Moth"}));
    // Stops the test here if the count is wrong, because entries 0 and 1 are indexed next.
    ASSERT_EQ(porch.components().size(), 2u);
    const auto* lamp = dynamic_cast<const Lamp*>(porch.components()[0].get());
    ASSERT_NE(lamp, nullptr) << "the template's components come first";
    EXPECT_NE(dynamic_cast<const Glow*>(porch.components()[1].get()), nullptr);
    EXPECT_FLOAT_EQ(lamp->brightness, 2.0f);
    EXPECT_EQ(lamp->bulb.get(), game.object("Porch/Bulb").getComponent<Glow>());
    EXPECT_EQ(lamp->creates, 1);
}

}  // namespace
}  // namespace lurk
