/*
 * Runs scripted pointer input against two overlapping buttons and checks which of them counts as
 * clicked. A click shows only through its effect: the button's onClick switches its marker object
 * off, so a marker that is still active means no click. The table pairs a script with the expected
 * result for Back and Front, and each row runs in its own engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Two buttons on a 1280 x 720 screen: Back spans x 440..840, y 310..410; Front, written after it,
// covers its right half (x 640..840). Each click switches a marker off.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Panel",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "name": "Back",
          "components": [ { "type": "RectTransform", "sizeDelta": [400, 100] },
                          { "type": "Button", "onClick": [ { "target": "@BackClicked", "call": "SetActive", "arg": false } ] } ] },
        { "name": "Front",
          "components": [ { "type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [200, 100] },
                          { "type": "Button", "onClick": [ { "target": "@FrontClicked", "call": "SetActive", "arg": false } ] } ] } ] },
    { "name": "BackClicked" },
    { "name": "FrontClicked" }
  ]
})";

TEST(ButtonPointerTest, ClicksTheTopButtonPressedAndReleasedInside) {
    struct Case {
        const char* what;
        const char* script;
        bool back, front;  // clicked
        // "back" makes the Back button not interactable and "panel" switches off the parent of
        // both buttons; the other rows use the scene as loaded.
        const char* setup = "";
    };
    // Points are measured from the bottom left. 500 360 lies in Back alone, 700 360 in both
    // buttons, where Front must win, and 100 100 in neither.
    const Case cases[] = {
        {"press and release inside", "0.00 pointer down 500 360\n0.04 pointer up\n", true, false},
        {"the top one of two", "0.00 pointer down 700 360\n0.04 pointer up\n", false, true},
        {"pressed outside", "0.00 pointer down 100 100\n0.06 pointer move 500 360\n0.12 pointer up\n", false, false},
        {"dragged out before release", "0.00 pointer down 500 360\n0.06 pointer move 100 100\n0.12 pointer up\n",
         false, false},
        {"held, never released", "0.00 pointer down 500 360\n", false, false},
        {"not interactable", "0.00 pointer down 500 360\n0.04 pointer up\n", false, false, "back"},
        {"its panel switched off", "0.00 pointer down 500 360\n0.04 pointer up\n", false, false, "panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker stays off once clicked, so reusing an engine would carry one row's click into
        // the next.
        TestEngine game;
        game.loadText(kScene);
        // The conversion to std::string makes == compare the text; on two char pointers it would
        // compare addresses.
        if (std::string(c.setup) == "back") game.component<Button>("Back").interactable = false;
        if (std::string(c.setup) == "panel") game.object("Panel").setActive(false);
        game.script(c.script);
        // Runs past the last scripted event, at 0.12 s, so that a late or wrong click would still
        // be seen.
        game.runFor(0.2);
        EXPECT_EQ(!game.object("BackClicked").activeSelf(), c.back);
        EXPECT_EQ(!game.object("FrontClicked").activeSelf(), c.front);
    }
}

}  // namespace
}  // namespace lurk
