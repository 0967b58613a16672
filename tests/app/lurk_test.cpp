/*
 * Runs the built executable as a separate process and judges it by its exit status and by what it
 * prints to standard output and standard error. The fixture gives each test an empty scratch
 * directory, and its `lurk` helper starts the program, waits for it and hands back an Outcome. The
 * tests cover scripted headless runs, the messages for bad scenes and bad arguments, and the
 * `check` command over content directories. Several are tables of cases that share one loop, with
 * the case's input put in the trace so that a failure shows which one broke. Inputs come from the
 * source tree, or are written into the scratch directory just before the run that reads them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// POSIX leaves it to the program to declare this variable; it is the null-terminated list of this
// process's own environment entries.
extern char** environ;

namespace lurk {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = LURK_SOURCE_DIR;
// Built from kSource, so it must stay below it: globals of one file are initialised in the order
// they are written.
const fs::path kFixtureContent = kSource / "tests" / "scenes" / "app" / "content";

// What one run of the executable left behind. The default status of -1 also stands for a process
// that could not be started, so no expected status can match it by accident.
struct Outcome {
    int status = -1;  // the exit status; -1 if the process did not exit by itself
    std::string out;
    std::string err;
};

// The whole file as a string. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// argv and envp for posix_spawn: pointers into `strings`, then a null.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
    // The pointers are valid only while `strings` lives and is not changed: growing the vector may
    // move its short strings, and their characters with them.
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    // posix_spawn takes no count; the null is how it finds the end of the list.
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the built executable with no shell between (paths may hold spaces), its output caught in
// files of `scratch` and its data directory defaulting to one there.
class LurkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test's name
        // does the same for tests within one process.
        scratch = fs::temp_directory_path() /
                  ("lurk-app-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a run that ended before TearDown may have left a
        // directory of the same name.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Starts the executable with `args`, blocks until it ends and returns its status and both
    // outputs. May be called several times in a test: the output files are cut to nothing on each
    // call, while the data directory under `scratch` keeps what earlier calls put there.
    Outcome lurk(const std::vector<std::string>& args) {
        const std::string outFile = (scratch / "stdout").string(), errFile = (scratch / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These opens happen in the child, on its descriptors 1 and 2, so the test's own output is
        // left alone.
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        // By convention the first argument is the program's own name; the caller's arguments
        // follow it.
        std::vector<std::string> argStrings{LURK_BINARY};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        // The test's own value comes first and the inherited one is filtered out below, so the
        // child sees a single XDG_DATA_HOME.
        std::vector<std::string> envStrings{"XDG_DATA_HOME=" + (scratch / "data").string()};
        // No display either: the game itself must find none and say so.
        for (char** e = environ; *e; ++e) {
            // The "=" is part of each prefix compared, so a variable whose name merely begins the
            // same way, such as DISPLAY_MODE, is still passed on.
            const std::string_view entry(*e);
            if (!entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("DISPLAY=") &&
                !entry.starts_with("WAYLAND_DISPLAY=") && !entry.starts_with("SDL_VIDEODRIVER=")) {
                envStrings.emplace_back(*e);
            }
        }

        pid_t pid = 0;
        // The two pointer vectors are temporaries, which live to the end of this full expression
        // and so through the call. The strings they point into are the locals above. A failure
        // comes back as the return value, not through errno.
        const int spawned = posix_spawn(&pid, LURK_BINARY, &actions, nullptr, cStrings(argStrings).data(),
                                        cStrings(envStrings).data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome outcome;
        // With no child there is nothing to wait for or read; the test is marked failed and the
        // caller gets the default Outcome.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << LURK_BINARY;
            return outcome;
        }
        int status = 0;
        // Must come before the files are read: only once the child has ended is its output
        // complete.
        waitpid(pid, &status, 0);
        // WEXITSTATUS has a meaning only after a normal exit; a child ended by a signal gives -1.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = readFile(outFile);
        outcome.err = readFile(errFile);
        return outcome;
    }

    fs::path scratch;
};

// The fixture's intro respawns 3 s after its first frame (frame 151 at 0.02 s) and asks its fade
// screen for a clip it lacks, so the log shows whether the run reached that moment.
TEST_F(LurkTest, RunStepsTheFramesAskedForAndPrintsTheLog) {
    // The two logs to tell apart: `ad` alone when the run ends before the respawn, `respawned`
    // when it gets there.
    const std::string ad = "ShowContAds\n";
    const std::string respawned = ad + "ClipPlayer on Fade: no clip \"FadeOut\"\n";
    const std::string pauseScript = (kSource / "tests" / "scenes" / "app" / "pause.input").string();
    struct Case {
        std::vector<std::string> timing;
        std::string log;
    };
    // The first frame is at time 0, so the 3 s moment falls on frame 3 / dt + 1: 151 at the
    // default 0.02 s and 61 at 0.05 s. Each pair of cases stops one frame short of it and then on
    // it. 3.02 s is 151 frames of 0.02 s. Looping every 4 s for 8 s plays the intro twice, so its
    // log is expected twice.
    const Case cases[] = {
        {{"--frames", "150"}, ad},
        {{"--frames", "151"}, respawned},
        {{"--seconds", "3.02"}, respawned},
        {{"--dt", "0.05", "--frames", "60"}, ad},
        {{"--dt", "0.05", "--frames", "61"}, respawned},
        {{"--frames", "400", "--input", pauseScript}, ad},  // paused at 1 s, so the intro never ends
        // Each loop loads the scene again and replays the script: the pause comes again at 5 s.
        {{"--seconds", "8", "--loop", "4"}, respawned + respawned},
        {{"--seconds", "8", "--loop", "4", "--input", pauseScript}, ad + ad},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"run", "Intro", "--content", kFixtureContent.string()};
        args.insert(args.end(), c.timing.begin(), c.timing.end());
        const Outcome run = lurk(args);
        SCOPED_TRACE(testing::PrintToString(c.timing));
        EXPECT_EQ(run.status, 0) << run.err;
        // Compared whole, so an extra line fails as well as a missing one.
        EXPECT_EQ(run.out, c.log);
    }
    // None of the cases passes --data-dir, so the directory comes from the XDG_DATA_HOME set by
    // the helper.
    EXPECT_TRUE(fs::is_directory(scratch / "data" / "lurk"));  // the default data directory is made
}

// 330 s is five and a half minutes of game time, in steps of 0.25 s to keep the frames down to
// 1320. Reports are due at minutes 1 and 5 and at none between.
TEST_F(LurkTest, TheMemoryReportComesAtItsMinutes) {
    const Outcome run = lurk({"run", "Intro", "--content", kFixtureContent.string(), "--dt", "0.25", "--seconds", "330",
                              "--memory-report"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.err);
    std::vector<std::string> minutes;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("lurk: memory at ")) continue;
        // The prefix is 16 characters long, so searching from there skips the colon after "lurk"
        // and finds the one after the minute, leaving for example "lurk: memory at 5 min".
        minutes.push_back(line.substr(0, line.find(':', 16)));
        EXPECT_NE(line.find(" MiB "), std::string::npos) << line;
    }
    EXPECT_EQ(minutes, (std::vector<std::string>{"lurk: memory at 1 min", "lurk: memory at 5 min"}));
}

TEST_F(LurkTest, AScriptedRunIsTheSameEveryTime) {
    const fs::path fixtures = kSource / "tests" / "scenes" / "app";
    const std::vector<std::string> demo{"run", (fixtures / "Spine.json").string(), "--seconds", "12",
                                        "--content", (kSource / "content").string(),
                                        "--input", (fixtures / "spine.input").string()};
    const Outcome first = lurk(demo);
    const Outcome second = lurk(demo);
    EXPECT_EQ(first.status, 0) << first.err;
    // Two empty logs would also be equal; this shows that the scene really ran.
    EXPECT_NE(first.out.find("ShowContAds\n"), std::string::npos) << first.out;
    EXPECT_EQ(first.out, second.out);
}

// Each scene has one mistake, and the message must lead to it: file, path of the object through
// its parents (Lamp/Bulb), then component, field and list index where there is one.
TEST_F(LurkTest, ABrokenSceneNamesTheFileTheObjectAndTheField) {
    struct Case {
        std::string scene;
        std::string problem;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "Door", "components": [{"type": "Dor"}]}]})",
         R"(Broken.json: Door: components[0].type: unknown component type "Dor")"},
        {R"({"objects": [{"name": "Lamp", "children": [{"name": "Bulb",
              "components": [{"type": "AudioSource", "volum": 1}]}]}]})",
         "Broken.json: Lamp/Bulb: AudioSource.volum: no such field (AudioSource has "},
        {R"({"objects": [{"name": "Player", "components": [{"type": "PlayerController", "mouseSensetivity": "fast"}]}]})",
         R"(Broken.json: Player: PlayerController.mouseSensetivity: expected a number, got "fast")"},
        {R"({"objects": [{"name": "GameController", "components": [{"type": "GameControll", "pausePanel": "@Canvas/Pause"}]}]})",
         R"(Broken.json: GameController: GameControll.pausePanel: no object at "@Canvas/Pause")"},
        {R"({"objects": [{"name": "Exit", "components": [{"type": "Button",
              "onClick": [{"target": "@Exit", "call": "GameControll.Quit"}]}]}]})",
         R"(Broken.json: Exit: Button.onClick[0]: unknown operation "GameControll.Quit")"},
        {R"({"objects": [{"name": "Eyes", "components": [{"type": "ClipPlayer", "clips": ["clip:Blink"]}]}]})",
         "Broken.json: Eyes: ClipPlayer.clips[0]: no asset clips/Blink.json"},
        {R"({"objects": [ {"name": )", "Broken.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        const fs::path file = scratch / "Broken.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the executable opens it. Each case overwrites the last one's file.
        std::ofstream(file) << c.scene;
        const Outcome run = lurk({"run", file.string(), "--frames", "1", "--content", kFixtureContent.string()});
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(run.status, 1);
        // Searched for, not compared whole, as some cases give only the start of a message, such
        // as the one that goes on to list the component's fields.
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");  // nothing of the scene ran
    }
}

// In this table status 2 goes with a command line that is itself wrong, and status 1 with one that
// reads well but fails on what it meets: no display, or a scene, script or directory that is
// missing or bad.
TEST_F(LurkTest, RefusesWhatItCannotDoWithAClearMessage) {
    const fs::path badScript = scratch / "bad.input";
    std::ofstream(badScript) << "1.0 press Pause\n2.0 jump\n";
    const fs::path folderScene = scratch / "Folder.json";
    // A directory that bears a scene file's name, which must be told apart from a missing file.
    fs::create_directory(folderScene);
    const fs::path misspelt = scratch / "misspelt.input";
    std::ofstream(misspelt) << "0.5 hold Use\n0.5 hold Nope\n";
    const std::string content = kFixtureContent.string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--content", content}, 1, "the game needs a display; without one, try the headless demo:\n  lurk run House --seconds 90"},
        {{"--screenshot", "menu.png"}, 2, "--screenshot menu.png needs --after SECONDS next"},
        {{"--screenshot", "menu.png", "--stats"}, 2, "--screenshot menu.png needs --after SECONDS next"},
        {{"--width", "10"}, 2, "--width expects 64 to 16384 pixels, got 10"},
        {{"--quit-after", "soon"}, 2, "--quit-after expects a number of seconds, got \"soon\""},
        {{"--shadows", "soft"}, 2, "--shadows expects on or off, got soft"},
        {{"--dt", "0.5"}, 2, "--dt expects a frame time from 0.001 to 0.333 seconds, got 0.5"},
        {{"--fly"}, 2, "unknown option --fly for the game"},
        {{"fly"}, 2, "unknown command \"fly\""},
        {{"run"}, 2, "run needs a scene"},
        {{"run", "Intro", "--frames", "ten"}, 2, "--frames expects a number of frames, got \"ten\""},
        {{"run", "Intro", "--frames", "1", "--seconds", "1"}, 2, "--frames or --seconds, not both"},
        {{"run", "Intro", "--dt", "0"}, 2, "--dt expects a frame time from 0.001 to 0.333 seconds, got 0"},
        {{"run", "Intro", "--dt", "1e-9", "--seconds", "1"}, 2, "--dt expects a frame time from 0.001"},
        {{"run", "Intro", "--dt", "0.5"}, 2, "--dt expects a frame time from 0.001 to 0.333 seconds, got 0.5"},
        {{"run", "Intro", "--loop", "0"}, 2, "--loop expects a time above 0 seconds, got 0"},
        {{"run", "Intro", "--loop", "0.001"}, 2, "--loop expects at least one frame's time (0.02 seconds), got 0.001"},
        {{"run", "Intro", "--data-dir", ""}, 2, "--data-dir expects a file or directory name, got an empty one"},
        {{"run", "Intro", "--input", ""}, 2, "--input expects a file or directory name, got an empty one"},
        {{"--data-dir", ""}, 2, "--data-dir expects a file or directory name, got an empty one"},
        {{"run", "Intro", "--seed"}, 2, "--seed needs a value"},
        {{"run", "Intro", "--record", "x"}, 2, "unknown option --record"},
        {{"check", "a", "b"}, 2, "check takes one content directory"},
        {{"run", "Nowhere", "--content", content}, 1, "no scene \"Nowhere\" in "},
        {{"run", "Intro", "--content", (scratch / "none").string()}, 1, "no content directory"},
        {{"run", "Intro", "--content", content, "--input", (scratch / "none.input").string()}, 1,
         "cannot read input script"},
        {{"run", folderScene.string(), "--frames", "1"}, 1, "Folder.json: is a folder, not a file"},
        {{"run", "Intro", "--content", content, "--input", badScript.string()}, 1, "bad.input: line 2: unknown verb"},
        {{"run", "Intro", "--content", content, "--input", misspelt.string()}, 1,
         "misspelt.input: line 2: unknown button 'Nope' (the controls' buttons are Crouch, Drop, Fire, Help, "
         "Interact, Pause, Unhide, Use; keys are key:<key>, pad buttons pad:<button>)"},
    };
    for (const Case& c : cases) {
        const Outcome run = lurk(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Refusals go to standard error alone; standard output stays free for the log of a run.
        EXPECT_EQ(run.out, "");
    }
    // Help that was asked for is a success, so it has status 0 and is printed to standard output.
    const Outcome help = lurk({"run", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("lurk run SCENE"), std::string::npos);
}

// One pass must report the problems of scenes, clips and models together instead of stopping at
// the first.
TEST_F(LurkTest, CheckListsEveryProblemOfAContentDirectory) {
    const Outcome check = lurk({"check", kFixtureContent.string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("scenes/Broken.json: Canvas/Pause: Button.onClick[0]: no object at \"@GameController\""),
              std::string::npos)
        << check.err;
    EXPECT_NE(check.err.find("warning: scenes/Extra.json: not listed in scenes/index.json"), std::string::npos);
    // A clip file that breaks the clip reader is reported against its file, not thrown.
    EXPECT_NE(check.err.find("clips/BadLoop.json: "), std::string::npos);
    // Intro has nothing wrong with it, so its name must not appear in the report.
    EXPECT_EQ(check.err.find("Intro"), std::string::npos);
    EXPECT_NE(check.err.find("models/Old.glb: is glTF version 1; only version 2 is read"), std::string::npos)
        << check.err;
    // The three problems are the broken scene, the clip and the old model. The unlisted scene is
    // only a warning and is left out of the count.
    EXPECT_NE(check.err.find("3 scenes, 2 clips, 1 sound, 0 animators, 1 model checked: 3 problems"), std::string::npos)
        << check.err;
    EXPECT_EQ(check.out, "");
}

// Builds a small content directory whose one scene has four bad names, then checks it again with
// one settings file after another. The name problems must be reported each time, whatever state
// the settings are in.
TEST_F(LurkTest, CheckReadsTheSettingsAndRefusesFileNamesThatArePaths) {
    const fs::path content = scratch / "content";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "index.json") << R"({"scenes": ["Names"]})";
    // The object Fine holds names that must be accepted: a "builtin:" texture, a folder with a
    // slash, and a space inside a name.
    std::ofstream(content / "scenes" / "Names.json") << R"({"objects": [
        {"name": "Wall", "components": [{"type": "MeshRenderer",
            "material": {"texture": "/etc/passwd", "textures": {"Detail": "walls/../../../x"}}}]},
        {"name": "Fine", "components": [{"type": "MeshRenderer",
            "material": {"texture": "builtin:noise", "textures": {"Detail": "walls/old brick_2"}}},
            {"type": "Image", "sprite": "icons/key"}]},
        {"name": "Icon", "components": [{"type": "Image", "sprite": "C:\\Windows\\x"}]},
        {"name": "Subtitle", "components": [{"type": "TriggerBox2", "textFont": "../../fonts/x"}]}
    ]})";
    // These are raw strings, so the doubled backslashes are really in the message: it quotes the
    // name in its JSON form, not as the single backslashes it stands for.
    const std::string names[] = {
        R"(scenes/Names.json: Wall: MeshRenderer.material.texture: "/etc/passwd" is not a texture name)",
        R"(scenes/Names.json: Wall: MeshRenderer.material.textures.Detail: "walls/../../../x" is not a texture name)",
        R"(scenes/Names.json: Icon: Image.sprite: "C:\\Windows\\x" is not a texture name)",
        R"(scenes/Names.json: Subtitle: TriggerBox2.textFont: "../../fonts/x" is not a font name)",
    };
    struct Case {
        std::string settings;
        std::string line;  // expected in the report; empty: no line about the settings
    };
    // The cut-off text `{"layers": ` is 11 bytes long, so the parser runs out at byte 12. 1e999 is
    // valid JSON but beyond the range of a double. 40 is outside the layer range of 0 to 31, while
    // the 8 of the first case is within it.
    const Case cases[] = {
        {R"({"layers": {"Enemies": 8}, "ads": {"termsUrl": "https://example.com/terms"}})", ""},
        {R"({"layers": )", "settings.json: not valid JSON (at byte 12)"},
        {R"({"layers": {"Enemies": 1e999}})", "settings.json: holds a number too large to read"},
        {R"({"layers": {"Enemies": 40}})", "settings.json: layers.Enemies: expected a layer number from 0 to 31, got 40"},
        {R"({"ads": {"termsUrl": 7}})", "settings.json: ads.termsUrl: expected a string, got 7"},
        {R"(["layers"])", "settings.json: expected an object"},
        {R"({"layer": {"Enemies": 8}})", "warning: settings.json: layer: unknown key (expected layers or ads)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        std::ofstream(content / "settings.json") << c.settings;
        const Outcome check = lurk({"check", content.string()});
        // Stays 1 even for good settings, because the four bad names are in the scene on each
        // pass; the settings are judged by the report's text alone.
        EXPECT_EQ(check.status, 1);
        for (const std::string& name : names) EXPECT_NE(check.err.find(name), std::string::npos) << check.err;
        EXPECT_EQ(check.err.find("Fine"), std::string::npos) << check.err;
        // Needs its own branch: searching for an empty string always succeeds, so the other check
        // would pass without testing anything.
        if (c.line.empty()) {
            EXPECT_EQ(check.err.find("settings.json"), std::string::npos) << check.err;
        } else {
            EXPECT_NE(check.err.find(c.line), std::string::npos) << check.err;
        }
    }
}

// The counterpart of the failing check: with no problems the status is 0 and the summary moves to
// standard output, ending in OK.
TEST_F(LurkTest, CheckReadsEveryModelAndTheScenesThatPlayTheirClips) {
    const Outcome check = lurk({"check", (kSource / "tests" / "scenes" / "model" / "content").string()});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("2 scenes, 1 clip, 0 sounds, 0 animators, 1 model checked: OK"), std::string::npos)
        << check.out;
}

TEST_F(LurkTest, CheckPassesTheGameContent) {
    const Outcome check = lurk({"check", (kSource / "content").string()});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("checked: OK"), std::string::npos);
    // Stricter than the status: warnings are written here too, so the game's own content must not
    // cause even one.
    EXPECT_EQ(check.err, "");
}

}  // namespace
}  // namespace lurk
