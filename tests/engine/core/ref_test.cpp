/*
 * Pins when destroyed objects and components really go: a reference holds until the end of the
 * frame, then reads as none, and the destroy hook runs once however often destruction was asked
 * for. Probes named in JSON scenes trigger destruction from inside a frame or from another's
 * destroy hook, and log their own end. The tests take references before stepping, then check those
 * references, the log and the scene's object count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/registry.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Notes its disable and destroy hooks in the engine's log. One can destroy an object in its first
// frame and report whether its reference still held for the rest of that frame.
class DestroyProbe : public Component {
public:
    static void describe(Describe<DestroyProbe>& d) {
        d.field("label", &DestroyProbe::label)
            .field("destroyInFrame", &DestroyProbe::destroyInFrame)
            .field("alsoDestroy", &DestroyProbe::alsoDestroy);
    }
    std::string label;
    Ref<SceneObject> destroyInFrame;
    Ref<SceneObject> alsoDestroy;  // destroyed from this one's onDestroy
    bool heldAfterDestroy = false;
    bool heldInLateFrame = false;

    // Acts once: done_ is set before anything is destroyed, and a probe without a target does
    // nothing.
    void onFrame() override {
        if (!destroyInFrame || done_) {
            return;
        }
        done_ = true;
        // Its component, then the object twice: still one destruction each.
        if (auto* probe = destroyInFrame->getComponent<DestroyProbe>()) {
            probe->destroy();
        }
        destroyInFrame->destroy();
        destroyInFrame->destroy();
        // Read straight after the calls; destruction is only queued, so this is still true.
        heldAfterDestroy = static_cast<bool>(destroyInFrame);
    }
    void onLateFrame() override {
        // Looks only in the first late frame. In later frames the reference reads as none and
        // would overwrite the result with false.
        if (done_ && !lateChecked_) {
            heldInLateFrame = static_cast<bool>(destroyInFrame);
        }
        lateChecked_ = true;
    }
    void onDisable() override { log().write(label + " disable"); }
    void onDestroy() override {
        log().write(label + " destroy");
        // This runs while the frame's destructions are being carried out, so the new request has
        // to be picked up in that same pass.
        if (alsoDestroy) {
            alsoDestroy->destroy();
        }
    }

private:
    bool done_ = false;
    bool lateChecked_ = false;
};

class RefTest : public ::testing::Test {
protected:
    RefTest() { game.engine().registry().add<DestroyProbe>("DestroyProbe"); }
    // Counts whole lines that match exactly, so "Victim destroy" does not count "Victim disable".
    long linesWith(const std::string& line) {
        const auto& lines = game.log().lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    TestEngine game;
};

TEST_F(RefTest, ADestroyedObjectAndEverythingOnItReadAsNoneOnlyAfterTheFrame) {
    game.loadText(R"({"objects": [
        {"name": "Killer", "components": [{"type": "DestroyProbe", "label": "Killer", "destroyInFrame": "@Victim"}]},
        {"name": "Victim", "components": [{"type": "DestroyProbe", "label": "Victim", "alsoDestroy": "@Partner"}],
         "children": [{"name": "Limb", "components": [{"type": "DestroyProbe", "label": "Limb"}]}]},
        {"name": "Partner"},
        {"name": "Bystander", "components": [{"type": "DestroyProbe", "label": "Bystander"}]}]})");
    // These references are taken while the objects exist, one for each kind of thing that goes
    // with the victim: object, child, component and transform.
    const Ref<SceneObject> victim = &game.object("Victim");
    const Ref<SceneObject> limb = &game.object("Victim/Limb");
    const Ref<DestroyProbe> limbProbe = &game.component<DestroyProbe>("Victim/Limb");
    const Ref<Transform> limbTransform = &game.object("Victim/Limb").transform();
    const Ref<SceneObject> partner = &game.object("Partner");
    const Ref<DestroyProbe> bystander = &game.component<DestroyProbe>("Bystander");
    const size_t objectsBefore = game.scene().objectCount();

    game.step();
    const auto& killer = game.component<DestroyProbe>("Killer");
    EXPECT_TRUE(killer.heldAfterDestroy);
    EXPECT_TRUE(killer.heldInLateFrame);
    EXPECT_FALSE(victim);
    EXPECT_FALSE(limb);
    EXPECT_FALSE(limbProbe);
    EXPECT_FALSE(limbTransform);
    EXPECT_FALSE(partner) << "destroyed from an onDestroy at the end of the same frame";
    EXPECT_TRUE(bystander);
    // Victim, its child Limb and Partner are gone, which leaves 2 of the 5 objects.
    EXPECT_EQ(game.scene().objectCount(), objectsBefore - 3);
    EXPECT_EQ(game.scene().find("Victim"), nullptr);
    // Victim's component was destroyed directly and through its object twice, yet each hook ran
    // once.
    for (const char* line : {"Victim disable", "Victim destroy", "Limb disable", "Limb destroy"}) {
        EXPECT_EQ(linesWith(line), 1) << line;
    }
    EXPECT_EQ(linesWith("Bystander destroy"), 0);
    // Further frames must not run the hook again.
    game.step(2);
    EXPECT_EQ(linesWith("Victim destroy"), 1);
}

TEST_F(RefTest, ADestroyedComponentGoesAloneAtTheEndOfTheFrame) {
    game.loadText(R"({"objects": [{"name": "Lamp", "components": [
        {"type": "DestroyProbe", "label": "first"}, {"type": "DestroyProbe", "label": "second"}]}]})");
    SceneObject& lamp = game.object("Lamp");
    const Ref<DestroyProbe> first = lamp.getComponents<DestroyProbe>().at(0);
    const Ref<DestroyProbe> second = lamp.getComponents<DestroyProbe>().at(1);
    // Asked for outside a frame, destruction still waits for the end of the next step.
    first->destroy();
    EXPECT_TRUE(first);
    EXPECT_EQ(linesWith("first destroy"), 0);
    game.step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // The one left is "second", so the transform is not counted in this list.
    EXPECT_EQ(lamp.components().size(), 1u);
    EXPECT_EQ(linesWith("first disable"), 1);
    EXPECT_EQ(linesWith("first destroy"), 1);
    EXPECT_EQ(linesWith("second destroy"), 0);
}

TEST_F(RefTest, AChildMovedOutOfADestroyedParentInTheSameFrameStillGoes) {
    game.loadText(R"({"objects": [
        {"name": "Enemy", "children": [{"name": "Torch", "components": [{"type": "DestroyProbe", "label": "Torch"}]}]},
        {"name": "Floor"}]})");
    const Ref<SceneObject> torch = &game.object("Enemy/Torch");
    game.object("Enemy").destroy();
    // destroy() has already settled the fate of the whole subtree, so a new parent does not rescue
    // the child. Torch can still be used here because the frame has not ended.
    torch->transform().setParent(&game.object("Floor").transform());
    game.step();
    EXPECT_FALSE(torch);
    EXPECT_EQ(linesWith("Torch destroy"), 1);
    // Of Enemy, Torch and Floor, only Floor remains.
    EXPECT_EQ(game.scene().objectCount(), 1u);
}

TEST_F(RefTest, ReplacingTheSceneDestroysEveryCreatedComponentOnce) {
    game.loadText(R"({"objects": [
        {"name": "On", "components": [{"type": "DestroyProbe", "label": "On"}]},
        {"name": "Off", "active": false, "components": [{"type": "DestroyProbe", "label": "Off"}]}]})");
    const Ref<SceneObject> on = &game.object("On");
    game.step();
    // Replacing the scene runs the destroy hooks without a further step. The log belongs to the
    // test engine, so lines from the old scene can still be counted.
    game.loadText(R"({"objects": [{"name": "Next"}]})", "Next.json");
    EXPECT_FALSE(on);
    EXPECT_EQ(linesWith("On destroy"), 1);
    EXPECT_EQ(linesWith("Off destroy"), 0) << "never created, so never destroyed";
}

}  // namespace
}  // namespace lurk
