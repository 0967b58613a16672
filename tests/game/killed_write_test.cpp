// A save and a preferences write killed (SIGKILL) at random moments, 100 times each: the file is
// always the earlier one or the new one, whole, and what the killed write left beside it is gone
// at the next start of the game.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "game/SaveGameManager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "register_game.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 100;

// The temporaries of writes of `file` in its folder.
std::vector<std::string> temporariesOf(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

int threadsOfThisProcess() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// Tells when a temporary of `file` is created in its folder.
class TemporaryCreations {
public:
    explicit TemporaryCreations(const fs::path& file)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), prefix_(file.filename().string() + ".tmp-") {
        if (fd_ < 0 || ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_CREATE) < 0) {
            throw std::runtime_error("inotify");
        }
    }
    ~TemporaryCreations() { ::close(fd_); }

    // Waits up to a few seconds for the next one, looking without pause so as to see it at once;
    // false if none came.
    bool awaitNext() {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            if (takeEvents()) return true;
        }
        return false;
    }
    // Forgets the creations seen so far.
    void drain() { takeEvents(); }

private:
    // Reads every event queued; true if one was the creation of a temporary.
    bool takeEvents() {
        bool created = false;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string_view(event->name).starts_with(prefix_)) created = true;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return created;
    }

    int fd_;
    std::string prefix_;
};

void spinFor(std::chrono::microseconds span) {
    const Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) {
    }
}

// Kills writers at random moments. Each kill forks a child that runs `writeBoth` (one write of the
// one content, then one of the other) for ever. Half the kills come at any moment, a random time
// within a round of two writes; the other half a random few microseconds after the child creates
// a temporary, so that they reach inside the write itself even where writing is fast (a tmpfs).
// After each kill `check` looks at what the child left.
class RandomKills {
public:
    RandomKills(const fs::path& file, std::function<void()> writeBoth) : file_(file), writeBoth_(std::move(writeBoth)) {
        const Clock::time_point start = Clock::now();
        writeBoth_();
        round_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    }

    // Returns how many kills left a temporary file, that is landed inside a write.
    int run(const std::function<void()>& check) {
        // A child of a process with other threads may find a lock taken that no thread of its own
        // will ever release.
        EXPECT_EQ(threadsOfThisProcess(), 1);
        TemporaryCreations creations(file_);
        std::mt19937 random(12);
        std::uniform_int_distribution<long> anyMoment(0, round_.count());
        std::uniform_int_distribution<long> intoTheWrite(0, 10);
        int midWrite = 0;
        int midWriteAtAnyMoment = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            const bool atAnyMoment = kill % 2 == 0;
            creations.drain();
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;) writeBoth_();
            }
            if (atAnyMoment) {
                std::this_thread::sleep_for(std::chrono::microseconds(anyMoment(random)));
            } else {
                EXPECT_TRUE(creations.awaitNext()) << "kill " << kill;
                spinFor(std::chrono::microseconds(intoTheWrite(random)));
            }
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

            if (!temporariesOf(file_).empty()) {
                ++midWrite;
                midWriteAtAnyMoment += atAnyMoment ? 1 : 0;
            }
            check();
            EXPECT_EQ(temporariesOf(file_), std::vector<std::string>{}) << "kill " << kill;
        }
        std::printf("%d of %d kills landed inside a write of %s (%d of the %d at any moment of a round of two "
                    "writes, which took %ld us)\n",
                    midWrite, kKills, file_.filename().c_str(), midWriteAtAnyMoment, kKills / 2,
                    static_cast<long>(round_.count()));
        return midWrite;
    }

private:
    fs::path file_;
    std::function<void()> writeBoth_;
    std::chrono::microseconds round_{};
};

// The game started again on a data directory: the engine reads the preferences, and the level's
// save manager is created.
struct NextStart {
    explicit NextStart(const fs::path& dataDirectory) : engine(options(dataDirectory)) {
        registerGameTypes(engine.registry());
        engine.loadSceneText(R"({ "objects": [ { "name": "Saves", "components": [ { "type": "SaveGameManager" } ] } ] })",
                             "NextStart.json");
    }
    static EngineOptions options(const fs::path& dataDirectory) {
        EngineOptions options;
        options.contentRoot = sourceDir() / "content";
        options.dataDirectory = dataDirectory;
        return options;
    }
    Engine engine;
};

bool isEither(const std::string& bytes, const std::string (&known)[2]) { return bytes == known[0] || bytes == known[1]; }

TEST(KilledWriteTest, ASaveKilledAtAnyMomentLeavesTheEarlierOrTheNewFileWhole) {
    // A level of 1000 saved items, no game controller (a save then stays in the level); the two
    // contents place the items apart.
    std::string level = R"({ "objects": [ { "name": "Saves", "components": [ { "type": "SaveGameManager" } ] })";
    constexpr int kItems = 1000;
    for (int i = 1; i <= kItems; ++i) {
        level += R"(, { "name": "I)" + std::to_string(i) + R"(", "components": [ { "type": "ObjectSaveID", "objectID": )" +
                 std::to_string(i) + R"(, "objectType": "item" } ] })";
    }
    level += "] }";
    TestEngine game;
    game.loadText(level);
    game.step(1);
    SaveGameManager& saves = game.component<SaveGameManager>("Saves");
    std::vector<Transform*> items;
    for (int i = 1; i <= kItems; ++i) items.push_back(&game.object("I" + std::to_string(i)).transform());
    const fs::path file = game.dataDirectory / "save.xml";
    std::string known[2];
    const auto save = [&](int which) {
        for (size_t i = 0; i < items.size(); ++i) items[i]->setPosition({static_cast<float>(i) + 0.5f * which, 1, 2});
        saves.Save();
    };
    for (int which : {0, 1}) {
        save(which);
        known[which] = readBytes(file);
    }
    ASSERT_NE(known[0], known[1]);

    RandomKills kills(file, [&] {
        save(0);
        save(1);
    });
    const int midWrite = kills.run([&] {
        EXPECT_TRUE(isEither(readBytes(file), known));
        NextStart next(game.dataDirectory);
        EXPECT_TRUE(SaveGameManager::offersAGame(file.string()));
    });
    EXPECT_GE(midWrite, kKills / 4);
    RecordProperty("kills_inside_a_write", midWrite);
}

TEST(KilledWriteTest, APreferencesWriteKilledAtAnyMomentLeavesTheEarlierOrTheNewFileWhole) {
    TestEngine game;  // for its data directory only
    const fs::path file = game.dataDirectory / "prefs.json";
    const std::string values[2] = {std::string(64 << 10, 'a'), std::string(64 << 10, 'b')};
    Prefs prefs(file);
    std::string known[2];
    const auto write = [&](int which) {
        prefs.setString("Notes", values[which]);
        prefs.setInt("Lives", which + 1);
        prefs.save();
    };
    for (int which : {0, 1}) {
        write(which);
        known[which] = readBytes(file);
    }

    RandomKills kills(file, [&] {
        write(0);
        write(1);
    });
    const int midWrite = kills.run([&] {
        EXPECT_TRUE(isEither(readBytes(file), known));
        NextStart next(game.dataDirectory);
        EXPECT_EQ(next.engine.prefs().loadProblem(), "");
        const int which = next.engine.prefs().getInt("Lives") - 1;
        ASSERT_TRUE(which == 0 || which == 1);
        EXPECT_EQ(next.engine.prefs().getString("Notes"), values[which]);
    });
    EXPECT_GE(midWrite, kKills / 4);
    RecordProperty("kills_inside_a_write", midWrite);
}

}  // namespace
}  // namespace lurk
