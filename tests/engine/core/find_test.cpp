/*
 * Looks objects and components up in one fixture scene in several ways: by name or path, by tag,
 * and by component type across the scene, down through children or up through parents. The rule
 * tested throughout is which lookups pass over switched-off objects and which still see them.
 * Results are turned into paths or labels, with \"none\" for null, so that a failure shows what
 * was found instead of a pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The label tells which object a found component sits on.
class Marker : public Component {
public:
    static void describe(Describe<Marker>& d) { d.field("label", &Marker::label); }
    std::string label;
};

// House.json: a house with an open door, a switched-off door with a handle, a room whose door has
// a knob; a switched-off shed; and a second root also named House, with an attic.
class FindTest : public ::testing::Test {
protected:
    FindTest() {
        // Has to come before the fixture is loaded, since the scene names this type.
        game.engine().registry().add<Marker>("Marker");
        game.loadFixture("core/House.json");
    }
    static std::string pathOf(const SceneObject* o) { return o ? o->transform().path() : "none"; }
    static std::vector<std::string> pathsOf(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> paths;
        for (const SceneObject* o : objects) {
            paths.push_back(pathOf(o));
        }
        return paths;
    }
    static std::string labelOf(const Marker* m) { return m ? m->label : "none"; }
    // The first root, picked by position because a second root has the same name.
    SceneObject& house() { return *game.scene().roots().front(); }
    TestEngine game;
};

TEST_F(FindTest, SceneFindsByNameAndPathSeeActiveObjectsOnly) {
    const struct {
        const char* query;
        const char* found;
    } cases[] = {
        {"House", "House"},
        {"House/Door1", "House/Door1"},
        {"House/Room/Door3/Knob", "House/Room/Door3/Knob"},
        {"Door3", "House/Room/Door3"},  // a plain name is looked for everywhere
        {"House/Attic", "House/Attic"},  // the second root of that name
        {"Attic", "House/Attic"},
        {"House/Door2", "none"},  // switched off
        {"House/Door2/Handle", "none"},
        {"Handle", "none"},
        {"Shed", "none"},
        {"Shed/Door4", "none"},
        {"Door4", "none"},
        {"Nope", "none"},
        {"House/Nope", "none"},
        {"Door1/House", "none"},
        {"", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathOf(game.scene().find(c.query)), c.found) << c.query;
    }
}

// Starting from a transform, the path is relative and leaves out the parent's own name. This is
// the way to reach an object that is switched off, which a scene-wide find does not return.
TEST_F(FindTest, AChildLookupFromAKnownParentSeesSwitchedOffObjects) {
    const Transform* handle = house().transform().find("Door2/Handle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->path(), "House/Door2/Handle");
    ASSERT_NE(game.scene().roots().at(1)->transform().find("Door4"), nullptr);
    // The scene-wide find above reaches House/Attic by trying both roots of that name. A lookup
    // from the first root stays below that root.
    EXPECT_EQ(house().transform().find("Attic"), nullptr) << "another root's child";
    EXPECT_EQ(house().transform().find("Door1/Nope"), nullptr);
}

TEST_F(FindTest, TagFindsSeeActiveObjectsOnly) {
    EXPECT_EQ(pathOf(game.scene().findWithTag("Door")), "House/Door1");
    EXPECT_EQ(pathsOf(game.scene().findAllWithTag("Door")),
              (std::vector<std::string>{"House/Door1", "House/Room/Door3"}));
    EXPECT_EQ(pathsOf(game.scene().findAllWithTag("Building")), (std::vector<std::string>{"House"}));
    EXPECT_EQ(game.scene().findWithTag("Nope"), nullptr);

    game.object("House/Door2").setActive(true);
    game.object("House/Door1").destroy();  // gone for finds at once, though it lives to the frame's end
    // Switching Door2 on also brings in its handle, which has the same tag and was hidden only by
    // its parent. The results come in scene order, a parent before its children.
    EXPECT_EQ(pathsOf(game.scene().findAllWithTag("Door")),
              (std::vector<std::string>{"House/Door2", "House/Door2/Handle", "House/Room/Door3"}));
    EXPECT_EQ(game.scene().find("House/Door1"), nullptr);
}

TEST_F(FindTest, ComponentFindsInChildrenAndParents) {
    SceneObject& door2 = game.object("House/Door2");
    SceneObject& room = game.object("House/Room");
    SceneObject& door3 = game.object("House/Room/Door3");
    SceneObject& knob = game.object("House/Room/Door3/Knob");

    EXPECT_EQ(labelOf(house().getComponentInChildren<Marker>()), "house");  // its own comes first
    // Neither the room nor its door has a marker, so the search goes down two levels to the knob.
    EXPECT_EQ(labelOf(room.getComponentInChildren<Marker>()), "knob");
    // The object the search starts from is itself switched off, so even its own marker is passed
    // over. The true argument below includes it.
    EXPECT_EQ(labelOf(door2.getComponentInChildren<Marker>()), "none");  // switched off
    EXPECT_EQ(labelOf(door2.getComponentInChildren<Marker>(true)), "door2");
    // The upward search starts at the object itself and then climbs: Door3 and the room have no
    // marker, so the house answers. The knob has its own and stops there.
    EXPECT_EQ(labelOf(door3.getComponentInParent<Marker>()), "house");
    EXPECT_EQ(labelOf(knob.getComponentInParent<Marker>()), "knob");

    std::vector<std::string> active;
    for (const Marker* m : game.scene().findComponents<Marker>()) {
        active.push_back(m->label);
    }
    // door2 is left out because its object is switched off. The single find below gives the first
    // of the same order.
    EXPECT_EQ(active, (std::vector<std::string>{"house", "door1", "knob"}));
    EXPECT_EQ(labelOf(game.scene().findComponent<Marker>()), "house");
}

}  // namespace
}  // namespace lurk
