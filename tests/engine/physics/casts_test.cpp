/*
 * Checks ray, line, sphere and overlap queries against a small scene whose distances can be worked
 * out by hand. The fixture loads the lane and runs one frame, then a test queries that engine's
 * physics, in some cases changes a layer, a setting, a collider or a position, and queries again.
 * A box is centred on its object and is 1 m across before scaling, so a hit lies half a metre
 * before an unscaled box's position. The settings tests build their own engines, because they
 * check what loading a scene does to the physics.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Along +Z from the origin: a trigger zone, a box on "Ignore Raycast", a near and a far box.
// Higher up, a small cube off to the side of the ray's line.
constexpr const char* kLane = R"({
  "objects": [
    { "name": "Zone", "position": [0, 0, 2], "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
    { "name": "Hidden", "layer": 2, "position": [0, 0, 3], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Near", "position": [0, 0, 5], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Far", "position": [0, 0, 10], "scale": [2, 2, 2], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Pebble", "position": [0.6, 10, 4], "components": [ { "type": "SphereCollider", "radius": 0.05 } ] }
  ]
})";

// GoogleTest builds a new fixture for each test, so a layer, setting or position changed by one
// test does not carry over into the next.
class CastsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kLane);
        game.step();
    }
    Physics& physics() { return game.engine().physics(); }
    // Keeps the order of the hits, so comparing the result with a plain list also checks the
    // sorting by distance.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.object().name());
        return out;
    }
    TestEngine game;
};

TEST_F(CastsTest, RayFindsTheFirstHitAndAllHitsNearestFirst) {
    // The direction is 7 long, yet the distance below is 1.5 and not 1.5 / 7: distances are in
    // world units, whatever the length passed in.
    const auto first = physics().raycast(vec3(0), vec3(0, 0, 7));  // any length of direction
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object().name(), "Zone");
    EXPECT_NEAR(first->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(first->point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(first->normal.z, -1.0f, 1e-3f);

    const auto all = physics().raycastAll(vec3(0), kForward);
    EXPECT_EQ(names(all), (std::vector<std::string>{"Zone", "Near", "Far"}));
    // The lines below index into the hits, so a wrong count has to end the test here.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(all[2].distance, 9.0f, 1e-3f);  // scaled to 2 m across

    // The third argument limits the reach: 4.0 gets to Zone's face at 1.5 but not to Near's at
    // 4.5, and 1.0 reaches neither.
    EXPECT_EQ(names(physics().raycastAll(vec3(0), kForward, 4.0f)), (std::vector<std::string>{"Zone"}));
    EXPECT_FALSE(physics().raycast(vec3(0), kForward, 1.0f));
    // A direction of zero length gives no hit rather than an error.
    EXPECT_FALSE(physics().raycast(vec3(0), vec3(0)));
}

TEST_F(CastsTest, LayerMaskPicksLayersAndTheDefaultLeavesOutIgnoreRaycast) {
    // A mask holds one bit per layer number, so the layer has to be shifted into place and not
    // passed as it is.
    const LayerMask onlyIgnoreRaycast{1u << kIgnoreRaycastLayer};
    EXPECT_EQ(names(physics().raycastAll(vec3(0), kForward, 20.0f, LayerMask::everything())),
              (std::vector<std::string>{"Zone", "Hidden", "Near", "Far"}));
    EXPECT_EQ(names(physics().raycastAll(vec3(0), kForward, 20.0f, onlyIgnoreRaycast)), (std::vector<std::string>{"Hidden"}));
    EXPECT_TRUE(physics().raycastAll(vec3(0), kForward, 20.0f, LayerMask::nothing()).empty());
    // The layer counts from the next query on, with no frame between. Near now drops out of the
    // default mask just as Hidden does.
    game.object("Near").setLayer(kIgnoreRaycastLayer);
    EXPECT_EQ(names(physics().raycastAll(vec3(0), kForward)), (std::vector<std::string>{"Zone", "Far"}));
}

// Triggers::Default follows the physics-wide setting, while Ignore and Hit override it. The last
// two cases set the setting against the argument to show that the argument wins.
TEST_F(CastsTest, TriggersAreSeenAsTheCastAndTheSettingSay) {
    struct Case {
        Triggers triggers;
        bool queriesHitTriggers;
        const char* first;
    };
    for (const Case& c : {Case{Triggers::Default, true, "Zone"}, Case{Triggers::Default, false, "Near"},
                          Case{Triggers::Ignore, true, "Near"}, Case{Triggers::Hit, false, "Zone"}}) {
        SCOPED_TRACE(std::string(c.first) + (c.queriesHitTriggers ? " with triggers on" : " with triggers off"));
        // The setting stays on the engine from one case to the next, so each case sets it anew.
        physics().setQueriesHitTriggers(c.queriesHitTriggers);
        const auto ray = physics().raycast(vec3(0), kForward, 100.0f, kDefaultRaycastLayers, c.triggers);
        ASSERT_TRUE(ray);
        EXPECT_EQ(ray->object().name(), c.first);
        const auto sphere = physics().sphereCast(vec3(0), 0.2f, kForward, 100.0f, kDefaultRaycastLayers, c.triggers);
        ASSERT_TRUE(sphere);
        EXPECT_EQ(sphere->object().name(), c.first);
        // The sphere spans z = 1.9 to 2.1, well inside Zone (1.5 to 2.5) and clear of Hidden,
        // which starts at 2.5. Even with the mask open to every layer, the count is therefore 1 or
        // 0 by the trigger rule alone.
        const auto overlap = physics().overlapSphere(vec3(0, 0, 2), 0.1f, LayerMask::everything(), c.triggers);
        EXPECT_EQ(overlap.size(), std::string(c.first) == "Zone" ? 1u : 0u);
    }
}

TEST_F(CastsTest, LinecastStopsAtItsEnd) {
    // This line ends half a metre before Zone's face at z = 1.5.
    EXPECT_FALSE(physics().linecast(vec3(0), vec3(0, 0, 1)));
    // The end point is Near's centre, so its face at 4.5 is still within the line. Triggers are
    // ignored, or Zone would be the first hit.
    const auto toNear = physics().linecast(vec3(0), vec3(0, 0, 5), kDefaultRaycastLayers, Triggers::Ignore);
    ASSERT_TRUE(toNear);
    EXPECT_EQ(toNear->object().name(), "Near");
    // Coming from z = 20, the line meets the back of Far: centre 10 plus half of its 2 m gives 11,
    // and the normal points back at the start, along +Z.
    const auto backwards = physics().linecast(vec3(0, 0, 20), vec3(0), kDefaultRaycastLayers, Triggers::Ignore);
    ASSERT_TRUE(backwards);
    EXPECT_EQ(backwards->object().name(), "Far");
    EXPECT_NEAR(backwards->point.z, 11.0f, 1e-3f);
    EXPECT_NEAR(backwards->normal.z, 1.0f, 1e-3f);
}

TEST_F(CastsTest, SphereCastHitsWhatAThinRayMisses) {
    const vec3 high(0, 10, 0);
    // Pebble spans x = 0.55 to 0.65 at this height, so a ray along x = 0 passes it by. A sphere of
    // radius 0.7 reaches far enough across to touch it.
    EXPECT_FALSE(physics().raycast(high, kForward));
    const auto hit = physics().sphereCast(high, 0.7f, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Pebble");
    // The centres are 0.75 apart then: 0.6 across, 0.45 along.
    EXPECT_NEAR(hit->distance, 4.0f - 0.45f, 0.01f);
    // The contact lies on Pebble's surface, 0.05 from its centre towards the cast sphere. The
    // sideways share of that is 0.6 / 0.75 = 0.8, so x is 0.6 - 0.04 = 0.56.
    EXPECT_NEAR(hit->point.x, 0.6f - 0.05f * 0.6f / 0.75f, 0.01f);
}

TEST_F(CastsTest, ACastFromInsideABoxSeesOnlyWhatLiesBeyond) {
    // The start is Near's own centre. Near is not reported, and Zone lies behind the start.
    const auto ray = physics().raycast(vec3(0, 0, 5), kForward);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->object().name(), "Far");
    // The sphere overlaps Near from the outset, and that is passed over in the same way as for the
    // ray.
    const auto sphere = physics().sphereCast(vec3(0, 0, 5), 0.2f, kForward);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->object().name(), "Far");
    // An overlap test is the way to ask what is there.
    const auto inside = physics().overlapSphere(vec3(0, 0, 5), 0.1f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->object().name(), "Near");
}

TEST_F(CastsTest, DisabledAndMovedCollidersAreSeenAsTheyAreNow) {
    // No frame runs between this and the cast, so switching a collider off must reach the queries
    // at once.
    game.component<BoxCollider>("Near").setEnabled(false);
    // Ignoring triggers keeps Zone, which stands in front, from being the answer.
    auto hit = physics().raycast(vec3(0), kForward, 100.0f, kDefaultRaycastLayers, Triggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Far");
    game.component<BoxCollider>("Near").setEnabled(true);
    game.object("Near").transform().setPosition(vec3(0, 0, 7));  // no step between: the cast sees it
    hit = physics().raycast(vec3(0), kForward, 100.0f, kDefaultRaycastLayers, Triggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Near");
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    // The bounds follow the move without a frame too. Extents are half sizes, hence 0.5 for a box
    // 1 m across.
    const Bounds bounds = game.component<BoxCollider>("Near").bounds();
    EXPECT_NEAR(bounds.center.z, 7.0f, 1e-3f);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-3f);
}

TEST(CastSettingsTest, SceneSettingsTurnTriggersOffForDefaultCasts) {
    TestEngine game;
    game.loadText(R"({"settings": {"physics": {"queriesHitTriggers": false}},
                      "objects": [{"name": "Zone", "position": [0, 0, 2],
                                   "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    EXPECT_FALSE(game.engine().physics().queriesHitTriggers());
    EXPECT_FALSE(game.engine().physics().raycast(vec3(0), kForward));
    // An explicit Triggers::Hit still finds the zone, which shows that the empty result above came
    // from the setting and not from a missing collider.
    EXPECT_TRUE(game.engine().physics().raycast(vec3(0), kForward, 10.0f, kDefaultRaycastLayers, Triggers::Hit));
    game.loadText(R"({"objects": []})");
    EXPECT_TRUE(game.engine().physics().queriesHitTriggers());  // each scene starts from its own settings
}

// A bad physics setting does not stop the load: it leaves a line in the log, and the setting keeps
// its default of true.
TEST(CastSettingsTest, ABadSettingIsLoggedWithItsPlaceAndTheSceneStillPlays) {
    const struct {
        const char* physics;
        const char* logged;
    } cases[] = {
        {"[]", "Fixture.json: (scene): settings.physics: expected an object, got a list"},
        {R"({"queriesHitTriggers": "no"})",
         "Fixture.json: (scene): settings.physics.queriesHitTriggers: expected true or false, got \"no\""},
        {R"({"hitTriggers": false})",
         "Fixture.json: (scene): settings.physics.hitTriggers: unknown setting (expected queriesHitTriggers)"},
    };
    for (const auto& c : cases) {
        // A new engine for each case keeps the log free of lines from the case before.
        TestEngine game;
        // The text is pasted in as raw JSON, which lets a case replace the whole settings object,
        // as the list does.
        game.loadText(std::string(R"({"settings": {"physics": )") + c.physics + R"(}, "objects": []})");
        EXPECT_TRUE(game.engine().physics().queriesHitTriggers()) << c.physics;
        EXPECT_NE(std::find(game.log().lines().begin(), game.log().lines().end(), c.logged), game.log().lines().end())
            << c.physics;
    }
}

}  // namespace
}  // namespace lurk
