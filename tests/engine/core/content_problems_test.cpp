/*
 * Collects mistakes found in content and checks how each is worded and located. A ContentProblems
 * can stand alone with a file name, or be built on another one to report about a part of its
 * content. In the second case the lines go to the outer object while both keep count, and
 * throwIfAny turns what was gathered into one ContentError.
 */
#include "engine/core/content_problems.h"

#include <gtest/gtest.h>

#include "platform/content_error.h"

namespace lurk {
namespace {

TEST(ContentProblemsTest, EachLineNamesTheFileTheObjectAndTheField) {
    struct Case {
        const char* object;
        const char* field;
        const char* where;
        const char* line;
    };
    // The file, the object and the field path are joined by a colon and a space, and empty parts
    // leave no separator behind. Within the path, field and where are joined by a dot.
    const Case cases[] = {
        {"", "", "", "clips/Door.json: the message"},
        {"", "", "curves[1].keys", "clips/Door.json: curves[1].keys: the message"},
        {"", "generate", "layers[0]", "clips/Door.json: generate.layers[0]: the message"},
        {"", "generate", "", "clips/Door.json: generate: the message"},
        {"", "layers", "[2]", "clips/Door.json: layers[2]: the message"},  // an index joins without a dot
        {"(scene)", "settings.render", "fog.density",
         "clips/Door.json: (scene): settings.render.fog.density: the message"},
    };
    for (const Case& c : cases) {
        ContentProblems problems("clips/Door.json", c.object, c.field);
        problems.add(c.where, "the message");
        ASSERT_EQ(problems.lines().size(), 1u);
        EXPECT_EQ(problems.lines()[0], c.line);
    }
}

TEST(ContentProblemsTest, ProblemsInsideOtherContentTakeItsPlaceAndCountInBoth) {
    ContentProblems controller("animators/Stalker.json");
    controller.add("layers", "no layers (expected at least one)");
    ContentProblems clip(controller, "clips[1]");
    clip.expected("curves[0].path", "a path", nlohmann::json(3));
    // Both misspelt keys are reported, curvs before lenght although the text has them the other
    // way round: nlohmann::json keeps the keys of an object sorted.
    clip.onlyKeys(nlohmann::json::parse(R"({"length": 1, "lenght": 1, "curvs": []})"), "",
                  {"length", "loop", "curves"});

    // One from expected() and two from onlyKeys(). The outer count below adds the problem it was
    // given directly, which makes 4.
    EXPECT_EQ(clip.count(), 3);
    EXPECT_TRUE(clip.lines().empty());  // the lines are the outer one's
    EXPECT_EQ(controller.count(), 4);
    EXPECT_EQ(controller.text(),
              "animators/Stalker.json: layers: no layers (expected at least one)\n"
              "animators/Stalker.json: clips[1].curves[0].path: expected a path, got 3\n"
              "animators/Stalker.json: clips[1].curvs: unknown key (expected length, loop or curves)\n"
              "animators/Stalker.json: clips[1].lenght: unknown key (expected length, loop or curves)");
    // Caught by hand and not with EXPECT_THROW, so that the message can be compared with the full
    // text.
    try {
        controller.throwIfAny();
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.what(), controller.text());
    }
    EXPECT_NO_THROW(ContentProblems("clean.json").throwIfAny());
}

}  // namespace
}  // namespace lurk
