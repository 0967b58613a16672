// Every reader of a JSON file, fed the same damaged files: each says what is wrong in words,
// naming the file, and none lets an exception of the JSON library out or waits on a FIFO.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/ads/ads_settings.h"
#include "engine/app/window_settings.h"
#include "engine/core/json_file.h"
#include "engine/input/controls.h"
#include "engine/physics/layer_names.h"
#include "platform/assets.h"
#include "platform/content_error.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The readers report problems in different ways, and `read` turns each
// of them into a plain string so that one loop can check them all.
struct Reader {
    const char* name;
    const char* file;  // below the folder it reads from
    // The reader's problem with the file, "" for none.
    std::function<std::string(const fs::path& folder)> read;
    // A document of the right shape holding a value of the wrong type, and what the reader says.
    const char* wrongType;
    const char* wrongTypeProblem;
};

// Catches ContentError alone. An exception of any other type, such as one from the JSON library,
// passes through and fails the test.
std::string thrownBy(const std::function<void()>& read) {
    try {
        read();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// For the loaders that return false and keep the reason in Assets. Each call builds its own
// Assets, so nothing loaded from one damaged file carries over to the next.
std::string assetProblem(const fs::path& folder, const std::function<bool(Assets&)>& read) {
    Assets assets(folder);
    return read(assets) ? "" : assets.problem();
}

const Reader kReaders[] = {
    {"scene", "scenes/Fixture.json",
     [](const fs::path& folder) {
         // The temporary engine lives until the end of the full statement, so it is still there
         // while the scene loads.
         return thrownBy([&] { TestEngine(folder).engine().loadSceneFile(folder / "scenes" / "Fixture.json"); });
     },
     R"({"objects": {}})", "Fixture.json: (scene): objects: expected a list of objects"},
    {"scene list", "scenes/index.json",
     [](const fs::path& folder) { return thrownBy([&] { Scenes().readIndex(folder / "scenes"); }); },
     R"({"scenes": [7]})", "index.json: scenes[0]: expected a scene name"},
    {"layer names", "settings.json",
     [](const fs::path& folder) {
         std::string problem;
         LayerNames::read(folder, problem);
         return problem;
     },
     R"({"layers": {"Enemies": "eight"}})", "settings.json: layers.Enemies: expected a layer number from 0 to 31"},
    {"adverts", "settings.json",
     [](const fs::path& folder) {
         std::string problem;
         readAdsSettings(folder / "settings.json", problem);
         return problem;
     },
     R"({"ads": {"termsUrl": 7}})", "settings.json: ads.termsUrl: expected a string, got 7"},
    {"clip", "clips/Fixture.json",
     [](const fs::path& folder) { return assetProblem(folder, [](Assets& a) { return a.clip("Fixture"); }); },
     R"({"length": "long"})", "clips/Fixture.json: length: expected a length of 0 or more seconds"},
    {"animator", "animators/Fixture.json",
     [](const fs::path& folder) { return assetProblem(folder, [](Assets& a) { return a.animator("Fixture"); }); },
     R"({"layers": 3})", "animators/Fixture.json: layers: expected a list of layers"},
    {"sound", "sounds/Fixture.json",
     [](const fs::path& folder) { return assetProblem(folder, [](Assets& a) { return a.sound("Fixture"); }); },
     R"({"length": "long"})", R"(sounds/Fixture.json: expected {"length": seconds, ...})"},
    {"controls", "controls.json",
     [](const fs::path& folder) {
         std::vector<std::string> problems;
         // This reader can report several problems; the first is the one compared.
         readControls(folder / "controls.json", problems);
         return problems.empty() ? "" : problems.front();
     },
     R"({"Interact": "E"})", R"(controls.json: "Interact": expected a list of inputs)"},
    {"window", "window.json",
     [](const fs::path& folder) {
         std::string problem;
         readWindowSettings(folder / "window.json", problem);
         return problem;
     },
     R"({"width": 1e300})", R"(window.json: "width": expected a whole number of pixels)"},
    {"preferences", "prefs.json", [](const fs::path& folder) { return Prefs(folder / "prefs.json").loadProblem(); },
     R"({"Volume": {"int": "loud"}})", R"(prefs.json: key "Volume": "int": expected a whole number)"},
};

class JsonReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("lurk-json-readers-" + std::to_string(::getpid()));
        // Only clears the path; place() creates the folder when a test needs it.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // A fresh folder holding only `file`, made by `make`.
    fs::path place(const char* file, const std::function<void(const fs::path&)>& make) {
        // Clearing everything matters between cases: the path may still hold a folder or a FIFO
        // from the case before, and opening a FIFO for writing would block until something reads
        // it. It also drops files a reader has moved aside.
        fs::remove_all(folder);
        // Creates the subfolder too, such as "scenes" for "scenes/index.json"; for "prefs.json"
        // the parent is the folder itself.
        fs::create_directories((folder / file).parent_path());
        make(folder / file);
        return folder / file;
    }
    fs::path folder;
};

// Runs every reader against every kind of damage, then against its own document of a wrong type.
// The damage messages are the same for all readers, so only the file name in front differs.
TEST_F(JsonReadersTest, EveryReaderNamesTheFileAndSaysWhatIsWrongWithIt) {
    const auto text = [](std::string bytes) {
        // The bytes are captured by value, because the maker runs long after the argument of
        // `text` has gone.
        return [bytes](const fs::path& file) { std::ofstream(file, std::ios::binary) << bytes; };
    };
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // 1e999 is valid JSON but exceeds the largest double, about 1.8e308. The cut-off text is 6
    // bytes long, hence byte 7. The nested one opens 300 lists inside an object, 301 levels
    // against the 200 allowed. A plain open of the FIFO for reading would wait for a writer, so a
    // reader that did so would hang here.
    const Damage damages[] = {
        {"a number beyond a double", text(R"({"x": 1e999})"), "holds a number too large to read"},
        {"not JSON", text(R"({"x": )"), "not valid JSON (at byte 7)"},
        {"deep nesting", text(R"({"x": )" + std::string(300, '[') + std::string(300, ']') + "}"),
         "nests deeper than 200 levels"},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "is a folder, not a file"},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
    };
    for (const Reader& reader : kReaders) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(reader.name) + ", " + damage.what);
            place(reader.file, damage.make);
            const std::string problem = reader.read(folder);
            // Only the last part of the path is looked for: "scenes/Fixture.json" must give
            // "Fixture.json: is a folder, not a file", whatever the reader puts in front.
            EXPECT_NE(problem.find(fs::path(reader.file).filename().string() + ": " + damage.problem),
                      std::string::npos)
                << problem;
            // The JSON library begins its own messages with "[json.exception.", so this catches
            // one passed on unaltered.
            EXPECT_EQ(problem.find("json.exception"), std::string::npos) << problem;
        }
        SCOPED_TRACE(std::string(reader.name) + ", a wrong type");
        place(reader.file, text(reader.wrongType));
        const std::string problem = reader.read(folder);
        EXPECT_NE(problem.find(reader.wrongTypeProblem), std::string::npos) << problem;
    }
}

TEST_F(JsonReadersTest, AReadableDocumentComesBackWhole) {
    const std::string text = R"({"a": [1, 2.5, "three", null, true], "b": {"c": {}}})";
    nlohmann::json document;
    // Starts out filled to show that a successful parse empties it.
    std::string why = "stale";
    ASSERT_TRUE(parseJson(text, document, why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(document, nlohmann::json::parse(text));
    // As deep as allowed is still read; brackets inside strings do not count.
    const std::string deepest = std::string(kMaxJsonDepth, '[') + R"("[[[{{{")" + std::string(kMaxJsonDepth, ']');
    // The lists nest to exactly the limit. Were the six brackets in the string counted as well,
    // the text would go over it and be refused.
    EXPECT_TRUE(parseJson(deepest, document, why)) << why;

    // The maker does nothing, so the folder exists but the file does not. That gets a result of
    // its own and no problem text, so callers can tell a missing file from a damaged one.
    place("absent", [](const fs::path&) {});
    EXPECT_EQ(readJson(folder / "absent", document, why), FileRead::Absent);
    EXPECT_EQ(why, "");
}

}  // namespace
}  // namespace lurk
