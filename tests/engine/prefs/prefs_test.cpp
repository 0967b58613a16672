/*
 * Exercises the Prefs key-value store through real files. A store reads its file when constructed,
 * gathers changes in memory and puts them on disk at save(), so the tests set values, save, and
 * open a second store on the same path to see what was really written. Two signals run through
 * them: loadProblem() tells how reading went, and hasUnsavedChanges() tells whether memory is
 * ahead of the disk. Later tests damage the file, block its directory, cut a write short and push
 * against the size limit, checking that neither the old file nor the pending changes are lost.
 */
#include "platform/prefs.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lurk {
namespace {

namespace fs = std::filesystem;

// Binary mode and the explicit length put the bytes down exactly as given, NULs included, and
// trunc replaces what was there. The stream closes on return, so a store opened next sees the
// whole file.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives bare file names, not paths, and does not look into subdirectories. A test that compares
// the whole list therefore also catches a stray temporary file.
std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted to be comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Comparing bits is stricter than ==, which takes -0.0 and 0.0 for equal and would miss a lost
// sign.
uint32_t bitsOf(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Each test gets a directory of its own, so files moved aside in one test can't change the names
// or listings another expects.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the XXXXXX, so it needs a writable buffer; afterwards
        // pattern holds the path of the new directory.
        std::string pattern = (fs::temp_directory_path() / "lurk-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // With an error code remove_all doesn't throw, so a failed cleanup doesn't fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
    // Does not exist when a test starts; a test that needs contents writes them first.
    fs::path file_;
};

TEST_F(PrefsTest, RoundTripsEveryKindThroughTheFile) {
    // Values where a text format tends to slip: the sign of zero, the smallest and largest
    // magnitudes, and the infinities, which JSON numbers can't express. 16777217 is 2^24 + 1,
    // which a float can't hold, so that literal is already 16777216.
    const std::vector<float> floats = {
        0.1f, -0.0f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        7.038531e-26f,  // its shortest text, read as a double, rounds to a neighbouring float
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // The length is given because construction from a plain literal would stop at the NUL and
    // leave just "a".
    const std::string withNul("a\0b", 3);
    {
        // This store lives only in the inner block, so what is read further down can come only
        // from the file.
        Prefs prefs(file_);
        EXPECT_EQ(prefs.loadProblem(), "");
        prefs.setInt("Game Type", 2);
        prefs.setInt("min", std::numeric_limits<int>::min());
        prefs.setInt("max", std::numeric_limits<int>::max());
        prefs.setString("SceneName", "MainMenu");
        prefs.setString("quoted", "say \"hi\"\n\tüñí 👻");
        prefs.setString("nul", withNul);
        prefs.setString("empty", "");
        prefs.setFloat("Volume", 0.8f);
        prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (size_t i = 0; i < floats.size(); ++i) {
            prefs.setFloat("f" + std::to_string(i), floats[i]);
        }
        // Random bit patterns reach exponents and fractions nobody would list by hand. The seed is
        // fixed, so the reading loop can produce the same 2000 values again without storing them.
        // A NaN becomes 0 because that loop compares bits, while a NaN is only expected to stay
        // some NaN.
        std::mt19937 bits(7);
        for (int i = 0; i < 2000; ++i) {
            float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
            prefs.setFloat("r" + std::to_string(i), std::isnan(value) ? 0.0f : value);
        }
        EXPECT_TRUE(prefs.hasUnsavedChanges());
        ASSERT_TRUE(prefs.save());
        EXPECT_FALSE(prefs.hasUnsavedChanges());
    }

    // The documented format.
    const auto document = nlohmann::json::parse(readBytes(file_));
    // Each value is an object with one member named after its kind, which is how an int and a
    // float of the same value stay apart in the file.
    EXPECT_EQ(document["Game Type"], nlohmann::json({{"int", 2}}));
    EXPECT_EQ(document["SceneName"], nlohmann::json({{"string", "MainMenu"}}));
    // The number is parsed as a double and then narrowed, which can land a step away from the
    // float, so this check allows a small difference. The exact bits are checked through the store
    // below.
    EXPECT_FLOAT_EQ(document["Volume"]["float"].get<float>(), 0.8f);

    Prefs again(file_);
    EXPECT_EQ(again.loadProblem(), "");
    EXPECT_FALSE(again.hasUnsavedChanges());
    EXPECT_EQ(again.getInt("Game Type"), 2);
    EXPECT_EQ(again.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.getString("SceneName"), "MainMenu");
    EXPECT_EQ(again.getString("quoted"), "say \"hi\"\n\tüñí 👻");
    EXPECT_EQ(again.getString("nul"), withNul);
    // A stored empty string is a value, not an absent key: has() is true and the fallback isn't
    // used.
    EXPECT_TRUE(again.has("empty"));
    EXPECT_EQ(again.getString("empty", "fallback"), "");
    EXPECT_EQ(bitsOf(again.getFloat("Volume")), bitsOf(0.8f));
    EXPECT_TRUE(std::isnan(again.getFloat("nan")));
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bitsOf(again.getFloat("f" + std::to_string(i))), bitsOf(floats[i])) << floats[i];
    }
    // Same seed and same NaN replacement as in the writing loop; change one and the other must
    // follow.
    std::mt19937 bits(7);
    for (int i = 0; i < 2000; ++i) {
        float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        value = std::isnan(value) ? 0.0f : value;
        ASSERT_EQ(bitsOf(again.getFloat("r" + std::to_string(i))), bitsOf(value)) << value;
    }
}

// Getters don't convert between kinds. With the int 3 stored under "Lives", getFloat("Lives",
// 2.5f) gives 2.5 and not 3.0. A key holds one value of one kind, so setting another kind drops
// the old value.
TEST_F(PrefsTest, AnotherKindOrAMissingKeyReadsAsTheDefault) {
    Prefs prefs;
    prefs.setInt("Lives", 3);
    EXPECT_EQ(prefs.getFloat("Lives", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getFloat("Lives"), 0.0f);
    EXPECT_EQ(prefs.getString("Lives", "none"), "none");
    EXPECT_EQ(prefs.getString("Lives"), "");
    EXPECT_EQ(prefs.getInt("lives", 7), 7);  // keys are case-sensitive
    EXPECT_FALSE(prefs.has("lives"));

    prefs.setFloat("Lives", 1.5f);  // another kind replaces the value
    EXPECT_TRUE(prefs.has("Lives"));
    EXPECT_EQ(prefs.getInt("Lives", -1), -1);
    EXPECT_EQ(prefs.getFloat("Lives"), 1.5f);
    prefs.setString("Lives", "three");
    EXPECT_EQ(prefs.getFloat("Lives", 9.0f), 9.0f);
    EXPECT_EQ(prefs.getString("Lives"), "three");
}

// The store has to compare floats by more than ==. A NaN never equals itself, so == would report a
// change each time the same NaN is set, and -0 equals 0, so == would lose the new sign.
TEST_F(PrefsTest, OnlyAChangedValueOrKindIsAChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Prefs&)> set;
        bool changes;
    };
    const Case cases[] = {
        {"the same int", [](Prefs& p) { p.setInt("Lives", 3); }, false},
        {"another int", [](Prefs& p) { p.setInt("Lives", 4); }, true},
        {"the same string", [](Prefs& p) { p.setString("Name", "a"); }, false},
        {"another string", [](Prefs& p) { p.setString("Name", "b"); }, true},
        {"the same NaN", [nan](Prefs& p) { p.setFloat("Odd", nan); }, false},
        {"-0 for 0", [](Prefs& p) { p.setFloat("Volume", -0.0f); }, true},
        {"a float for an int", [](Prefs& p) { p.setFloat("Lives", 3.0f); }, true},
        {"a new key", [](Prefs& p) { p.setInt("New", 0); }, true},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, saved once its starting values are in, so the flag is clear
        // before the one set under test. It has no path, yet save() succeeds and clears the flag.
        Prefs prefs;
        prefs.setInt("Lives", 3);
        prefs.setString("Name", "a");
        prefs.setFloat("Volume", 0.0f);
        prefs.setFloat("Odd", nan);
        ASSERT_TRUE(prefs.save());
        c.set(prefs);
        EXPECT_EQ(prefs.hasUnsavedChanges(), c.changes) << c.what;
    }
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        Prefs prefs(file_);
        prefs.setInt("a", 1);
        prefs.setInt("b", 2);
        prefs.setString("c", "x");
        // Deleted before the first save, so the reopened store must not find "a" while "b" is
        // still there.
        prefs.deleteKey("a");
        EXPECT_FALSE(prefs.has("a"));
        EXPECT_TRUE(prefs.has("b"));
        ASSERT_TRUE(prefs.save());
    }
    Prefs prefs(file_);
    EXPECT_FALSE(prefs.has("a"));
    EXPECT_EQ(prefs.getInt("b"), 2);
    prefs.deleteAll();
    EXPECT_FALSE(prefs.has("b"));
    EXPECT_FALSE(prefs.has("c"));
    ASSERT_TRUE(prefs.save());
    // Emptying the store leaves nothing on disk that the next load would take for damage.
    Prefs emptied(file_);
    EXPECT_EQ(emptied.loadProblem(), "");
    EXPECT_FALSE(emptied.has("b"));
    EXPECT_FALSE(emptied.has("c"));
}

TEST_F(PrefsTest, NothingStoredNothingWritten) {
    // The "data" directory doesn't exist yet, which lets the test tell a save that wrote nothing
    // from one that wrote.
    const fs::path file = dir_ / "data" / "prefs.json";
    Prefs prefs(file);
    EXPECT_EQ(prefs.loadProblem(), "");  // a missing file is not a problem
    EXPECT_EQ(prefs.getInt("Lives", 3), 3);
    prefs.deleteKey("Lives");  // deleting what is not there changes nothing
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    // With no changes save() reports success without touching the disk, so not even the directory
    // appears.
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(dir_ / "data"));

    prefs.setInt("Lives", 3);
    ASSERT_TRUE(prefs.save());  // creates the data directory
    const std::string written = readBytes(file);
    Prefs again(file);
    again.setInt("Lives", 3);  // the same value is no change
    EXPECT_FALSE(again.hasUnsavedChanges());
    // Only the finished file remains: saving leaves no temporary beside it.
    EXPECT_EQ(entriesOf(dir_ / "data"), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, InvalidUtf8IsSavedAsReplacementCharacters) {
    Prefs prefs(file_);
    // The byte 0xff can't occur in UTF-8. The save goes through with U+FFFD in its place, which
    // takes three bytes (EF BF BD), so the three bytes set here read back as five.
    prefs.setString("name", "ok\xff");
    ASSERT_TRUE(prefs.save());
    Prefs again(file_);
    EXPECT_EQ(again.loadProblem(), "");
    EXPECT_EQ(again.getString("name"), "ok\xEF\xBF\xBD");
}

// The contents are a std::string rather than a C string so that the binary case can carry its NUL
// bytes.
struct DamagedCase {
    const char* what;
    std::string bytes;
};

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // One bad entry condemns the whole file: the truncated case has a well-formed Volume, but that
    // isn't kept either. 4294967296 is 2^32, past a 32-bit int, and 1e39 is past the largest
    // float, about 3.4e38. An empty file counts as damaged, unlike a missing one.
    const std::vector<DamagedCase> cases = {
        {"not JSON", "Volume = 1.0\n"},
        {"truncated JSON", R"({"Volume": {"float": 1.0}, "Lives": {"int": 3)"},
        {"wrong shape", R"([{"Volume": 1.0}])"},
        {"bare values", R"({"Volume": 1.0})"},
        {"wrong value kind", R"({"Volume": {"int": "loud"}})"},
        {"int out of range", R"({"Lives": {"int": 4294967296}})"},
        {"float out of range", R"({"Volume": {"float": 1e39}})"},
        {"unknown kind", R"({"Volume": {"double": 1.0}})"},
        {"two kinds", R"({"Volume": {"float": 1.0, "int": 1}})"},
        {"empty", ""},
        {"binary bytes", std::string("\x00\xff\xfe{\x01\"\x80\n\x00", 9)},
    };
    for (const DamagedCase& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        // The case before left a prefs.json.damaged behind. If it stayed, this case's file would
        // be moved to another name and the checks below would read the earlier bytes.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeBytes(file_, damaged.bytes);

        Prefs prefs(file_);
        EXPECT_FALSE(prefs.has("Volume"));
        EXPECT_FALSE(prefs.has("Lives"));
        EXPECT_FALSE(prefs.hasUnsavedChanges());
        EXPECT_NE(prefs.loadProblem().find(file_.string()), std::string::npos)
            << prefs.loadProblem();
        // The message stays on one line even where the damaged bytes contain line breaks.
        EXPECT_EQ(prefs.loadProblem().find('\n'), std::string::npos);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged"), damaged.bytes);

        prefs.setInt("Lives", 3);
        ASSERT_TRUE(prefs.save());
        Prefs again(file_);
        EXPECT_EQ(again.loadProblem(), "");
        EXPECT_EQ(again.getInt("Lives"), 3);
        // Saving new settings doesn't touch the copy moved aside.
        EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged"), damaged.bytes);
        EXPECT_EQ(entriesOf(dir_), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));
    }
}

TEST_F(PrefsTest, ProblemMessageSaysWhatWasWrong) {
    writeBytes(file_, R"({"Volume": {"int": "loud"}})");
    Prefs prefs(file_);
    EXPECT_EQ(prefs.loadProblem(), file_.string() +
                                       ": key \"Volume\": \"int\": expected a whole number in the "
                                       "32-bit range; moved aside to prefs.json.damaged");
}

// The move happens while the store is constructed, so the path is free again for each new file.
// The names then run .damaged, .damaged.1, .damaged.2, and no earlier copy is overwritten.
TEST_F(PrefsTest, ASecondDamagedFileNeverReplacesTheFirst) {
    writeBytes(file_, "first");
    Prefs first(file_);
    EXPECT_NE(first.loadProblem(), "");
    writeBytes(file_, "second");
    Prefs second(file_);
    EXPECT_NE(second.loadProblem().find("prefs.json.damaged.1"), std::string::npos)
        << second.loadProblem();
    writeBytes(file_, "third");
    Prefs third(file_);
    EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged"), "first");
    EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged.1"), "second");
    EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged.2"), "third");
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeMovedAsideIsNeverReplaced) {
    // "<name>.damaged" is longer than a file name may be, so the move aside fails.
    const fs::path file = dir_ / std::string(250, 'p');
    // The name of 250 characters fits the usual limit of 255 bytes, but with the 8 of ".damaged"
    // it comes to 258.
    writeBytes(file, "damaged");
    Prefs prefs(file);
    EXPECT_NE(prefs.loadProblem().find("could not move it aside"), std::string::npos)
        << prefs.loadProblem();
    prefs.setInt("Lives", 3);
    // The damaged file is still at the path and is the only copy, so save() fails rather than
    // write over it. The new value stays in memory, marked unsaved.
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(readBytes(file), "damaged");
}

// A directory is treated like a damaged file: it is moved with its contents, and the path is then
// free for a real file.
TEST_F(PrefsTest, ADirectoryAtThePathIsMovedAside) {
    fs::create_directories(file_ / "inside");
    Prefs prefs(file_);
    EXPECT_NE(prefs.loadProblem(), "");
    EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json.damaged" / "inside"));
    prefs.setInt("Lives", 3);
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file_).getInt("Lives"), 3);
}

TEST_F(PrefsTest, SaveIntoADirectoryUnderAFileFailsAndKeepsTheChanges) {
    const fs::path blocker = dir_ / "blocker";
    writeBytes(blocker, "not a directory");
    // A parent of this path is a plain file, so the directories can't be created. Loading sees
    // only that there is no prefs file, which is no problem; the trouble first shows at save().
    Prefs prefs(blocker / "data" / "prefs.json");
    EXPECT_EQ(prefs.loadProblem(), "");
    prefs.setInt("Lives", 3);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(prefs.getInt("Lives"), 3);
    EXPECT_EQ(readBytes(blocker), "not a directory");
}

// The engine saves at the end of every frame that has unsaved changes, so a data folder that
// cannot be written fails every frame: the log hears of it once a failing spell.
TEST_F(PrefsTest, AFailingSaveIsLoggedOnceUntilASaveSucceeds) {
    const fs::path blocker = dir_ / "blocker";
    writeBytes(blocker, "not a directory");
    EngineOptions options;
    options.dataDirectory = blocker / "data";
    Engine engine(options);
    // Counts over the whole log, so the numbers add up: 1 after the first failing spell, 2 after
    // the second.
    const auto failures = [&] {
        return std::count_if(engine.log().lines().begin(), engine.log().lines().end(), [](const std::string& line) {
            return line.find("prefs.json: cannot be written") != std::string::npos;
        });
    };
    engine.prefs().setInt("Lives", 3);
    engine.run(10, 0.02);
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(engine.prefs().hasUnsavedChanges());

    fs::remove(blocker);
    // No value is set here. The change from the first spell is still marked unsaved, and that
    // alone makes this frame write it.
    engine.run(1, 0.02);
    EXPECT_FALSE(engine.prefs().hasUnsavedChanges());
    EXPECT_EQ(Prefs(blocker / "data" / "prefs.json").getInt("Lives"), 3);

    // Starts a second failing spell with a plain file where the directory was. The value must
    // really change, from 3 to 2, or there would be nothing to save and so nothing to fail.
    fs::remove_all(blocker / "data");
    writeBytes(blocker / "data", "in the way again");
    engine.prefs().setInt("Lives", 2);
    engine.run(10, 0.02);
    EXPECT_EQ(failures(), 2);
}

TEST_F(PrefsTest, AWriteThatFailsHalfwayLeavesTheEarlierFileWhole) {
    Prefs prefs(file_);
    prefs.setString("SceneName", "Level1");
    ASSERT_TRUE(prefs.save());
    const std::string earlier = readBytes(file_);

    prefs.setString("SceneName", std::string(100000, 'x'));
    // Files may grow to 1000 bytes only: the write fails partway (EFBIG, not the signal).
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, since an unprivileged
    // process could not raise it again afterwards.
    rlimit small = saved;
    small.rlim_cur = 1000;
    // SIGXFSZ ends the process by default, so it has to be ignored before the limit drops.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit covers the whole process: a failed
    // assertion here could return with the limit still in force and break later tests.
    const bool saved100k = prefs.save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved100k);
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(readBytes(file_), earlier);
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"prefs.json"});  // no temporary left

    // The failed save lost nothing in memory, so trying again without setting the value anew is
    // enough.
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file_).getString("SceneName"), std::string(100000, 'x'));
}

// The reader refuses a file past the store's limit, so the store never lets the file grow past
// it. A small limit keeps the files of these tests small; the game's store holds 16 MiB.
constexpr std::size_t kLimit = 64 << 10;

TEST_F(PrefsTest, ASetThatWouldTakeTheFilePastTheLimitIsRefusedAndTheKeyKeepsItsValue) {
    std::vector<std::string> reports;
    Prefs prefs(file_, kLimit);
    // The callback holds a reference to reports, which is declared before the store and so
    // outlives it.
    prefs.setProblemReport([&](const std::string& line) { reports.push_back(line); });
    prefs.setInt("Lives", 3);
    prefs.setString("Notes", std::string(1000, 'x'));
    ASSERT_TRUE(prefs.save());
    // Notes grown to make the file exactly as large as it may be: written, and read back.
    const std::string atLimit(1000 + kLimit - fs::file_size(file_), 'x');
    // Each further x adds one byte to the file, so the room left is added to the 1000 already
    // there. Were the file 1100 bytes, that would be 1000 + 65536 - 1100 = 65436 characters, plus
    // the same 100 bytes around them.
    prefs.setString("Notes", atLimit);
    ASSERT_TRUE(prefs.save());
    ASSERT_EQ(fs::file_size(file_), kLimit);
    EXPECT_EQ(Prefs(file_, kLimit).getString("Notes"), atLimit);
    const std::string written = readBytes(file_);

    struct Case {
        const char* what;
        std::function<void()> set;
        const char* key;
        const char* after;  // what the report says of the key
    };
    // With the file exactly full, a single extra byte is too much. What counts is the written
    // text, not the length of the value: a quote is written as two bytes, so half as many
    // characters plus one already overflow.
    const Case refused[] = {
        {"one byte more", [&] { prefs.setString("Notes", atLimit + "x"); }, "Notes", "keeps its earlier value"},
        {"fewer bytes, each escaped to two",
         [&] { prefs.setString("Notes", std::string(atLimit.size() / 2 + 1, '"')); }, "Notes", "keeps its earlier value"},
        {"an int with one more digit", [&] { prefs.setInt("Lives", 30); }, "Lives", "keeps its earlier value"},
        {"a float for an int", [&] { prefs.setFloat("Lives", 3.5f); }, "Lives", "keeps its earlier value"},
        {"a new key", [&] { prefs.setInt("New", 0); }, "New", "stays unset"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        reports.clear();
        c.set();
        c.set();  // refused again: told once
        // A refused set isn't a change, so it leaves nothing waiting to be saved.
        EXPECT_FALSE(prefs.hasUnsavedChanges());
        EXPECT_EQ(prefs.getInt("Lives"), 3);
        EXPECT_EQ(prefs.getString("Notes"), atLimit);
        EXPECT_FALSE(prefs.has("New"));
        EXPECT_EQ(reports, std::vector<std::string>{file_.string() + ": key \"" + c.key +
                                                    "\" not set: the file would be larger than 64 KiB, the most "
                                                    "it may hold; the key " + c.after});
        prefs.setInt("Other", 1);  // refused too, so the next case's key is told of afresh
    }
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(readBytes(file_), written);

    // What fits is taken: a value of the same length, and a new key once room is made.
    prefs.setInt("Lives", 4);
    // Frees nearly the whole file, so the key refused above now fits.
    prefs.deleteKey("Notes");
    prefs.setInt("New", 0);
    ASSERT_TRUE(prefs.save());
    Prefs again(file_, kLimit);
    EXPECT_EQ(again.getInt("Lives"), 4);
    EXPECT_EQ(again.getInt("New", -1), 0);
    EXPECT_FALSE(again.has("Notes"));
}

// Written tightly by hand, a file may fit the limit that the store's own spacing would take past
// it: the store reads it, but does not write it back until it fits.
TEST_F(PrefsTest, AFileReadInThatWouldBeWrittenPastTheLimitIsWrittenOnlyOnceItFits) {
    std::string text = R"({"tiny":{"int":1},"big":{"string":")" + std::string(8000, 'x') + "\"}";
    // Fills the file with small entries until the next would not fit, the extra 1 being kept for
    // the closing brace. The text ends within 71 bytes of the limit, and spacing added to some 800
    // entries is far more than that.
    for (int i = 0;; ++i) {
        const std::string entry = ",\"k" + std::to_string(i) + R"(":{"string":")" + std::string(50, 'x') + "\"}";
        if (text.size() + entry.size() + 1 > kLimit) break;
        text += entry;
    }
    text += "}";
    writeBytes(file_, text);
    std::vector<std::string> reports;
    Prefs prefs(file_, kLimit);
    prefs.setProblemReport([&](const std::string& line) { reports.push_back(line); });
    EXPECT_EQ(prefs.loadProblem(), "");
    EXPECT_EQ(prefs.getInt("tiny"), 1);

    // Deleting is accepted even though the result is still too large to write. It makes the change
    // that save() then has to refuse, leaving the file as it was.
    prefs.deleteKey("tiny");
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(readBytes(file_), text);
    EXPECT_EQ(reports, std::vector<std::string>{file_.string() + ": would be larger than 64 KiB; the settings are "
                                                "kept for this run and written as soon as it can be"});

    // Takes away over 8000 bytes, enough to make up for the spacing, so the pending changes can
    // now be written.
    prefs.deleteKey("big");
    ASSERT_TRUE(prefs.save());
    EXPECT_LE(fs::file_size(file_), kLimit);
    Prefs again(file_, kLimit);
    EXPECT_EQ(again.loadProblem(), "");
    EXPECT_EQ(again.getString("k0").size(), 50u);
}

}  // namespace
}  // namespace lurk
