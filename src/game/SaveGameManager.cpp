#include "game/SaveGameManager.h"

#include <filesystem>

#include "game/GameControll.h"
#include "game/ObjectSaveID.h"
#include "game/PreferenceKeys.h"
#include "game/SaveRecordIndex.h"
#include "platform/app.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/whole_file.h"
#include "world/SaveText.h"

namespace lurk {

namespace {

// The text of a record's "id", or null when it has none: the first attribute, as every record is
// written, or else the first of that name. An attribute that is none has the empty name.
const char* idOf(const xml::Node& record) {
    const xml::Attribute first = record.first_attribute();
    if (isSaveName(first.name(), "id")) return first.value();
    const xml::Attribute id = record.attribute("id");
    return id ? id.value() : nullptr;
}

// A save holds a record for each object that keeps its state: a few kilobytes for a level. A
// file far beyond that is not one of ours, and reading it all would only exhaust memory.
constexpr std::size_t kLargestSaveFile = 16u << 20;

// Reads and parses the save file through the reader every file of the game comes in by: only a
// regular file is read, so a FIFO at the path is refused instead of hanging the load, and one
// larger than kLargestSaveFile is refused unread. The document parses `bytes` in place, so they
// must outlive it. Unreadable: `problem` says why.
FileRead parseSaveFile(const std::string& path, std::string& bytes, xml::Document& document, std::string& problem) {
    const FileRead outcome = readWholeFile(path, bytes, problem, kLargestSaveFile);
    if (outcome != FileRead::Read) return outcome;
    // Ended with a zero, as pugixml's own file loader ends what it reads, so that a problem at the
    // end of the file is placed at its length.
    bytes.push_back('\0');
    const xml::ParseResult parsed = document.load_buffer_inplace(bytes.data(), bytes.size());
    if (!parsed) {
        problem = std::string("cannot be read as XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return FileRead::Unreadable;
    }
    return FileRead::Read;
}

}  // namespace

void SaveGameManager::describe(Describe<SaveGameManager>& d) {
    d.method("Save", &SaveGameManager::Save).method("Load", &SaveGameManager::Load);
}

void SaveGameManager::onCreate() {
    gameControll = object().getComponent<GameControll>();
    path = pathIn(app().dataDirectory());
    // What a save killed before its rename left beside the file.
    if (!path.empty()) removeLeftoverTemporaries(path);
}

std::string SaveGameManager::pathIn(const std::filesystem::path& dataDirectory) {
    // An engine with no data directory keeps nothing on disk, so it has no save file either.
    return dataDirectory.empty() ? std::string() : dataDirectory.string() + "/save.xml";
}

bool SaveGameManager::offersAGame(const std::string& path) {
    if (path.empty()) return false;
    std::string bytes, problem;
    xml::Document document;
    if (parseSaveFile(path, bytes, document, problem) != FileRead::Read) return false;
    for (xml::Node child = document.child("gen").first_child(); child; child = child.next_sibling()) {
        int lives = 0;
        if (isSaveName(child.name(), "lifes")) return parseSaveInt(child.child_value(), lives);
    }
    return false;
}

void SaveGameManager::onFirstFrame() {
    if (!has(prefs(), keys::LoadGame) || read(prefs(), keys::LoadGame) != 1) return;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    if (loadSaveFile()) log().write("GameLoaded!");
}

void SaveGameManager::add(ObjectSaveID& saved) {
    // Destroyed objects leave holes that read as none; they are swept out whenever the list
    // would otherwise grow.
    if (objectsToSave.size() == objectsToSave.capacity()) {
        std::erase_if(objectsToSave, [](const Ref<ObjectSaveID>& entry) { return !entry; });
    }
    objectsToSave.emplace_back(&saved);
}

void SaveGameManager::Save() {
    xml::Document document;
    xml::Node root = document.append_child("gen");
    for (const Ref<ObjectSaveID>& saved : objectsToSave) {
        // An object destroyed this frame (an item just used up) is already gone from the level.
        if (saved && !saved->isDestroyPending()) saved->GetElement(root);
    }
    root.append_child("lifes").text().set(gameControll ? gameControll->lifeCount : 0);

    if (path.empty() || !xml::saveFile(document, path, xml::formatDefault | xml::formatNoDeclaration)) {
        // Leaving now would pass the level off as saved; the player stays and the earlier save is kept.
        log().write("Save failed: " + (path.empty() ? std::string("no data directory") : path + " could not be written") +
                    "; the earlier save file is kept");
        return;
    }
    log().write(path);
    if (gameControll) gameControll->MainMenuExit(1);
}

void SaveGameManager::Load() { loadSaveFile(); }

bool SaveGameManager::loadSaveFile() {
    std::string bytes, problem;
    xml::Document document;
    const FileRead outcome = path.empty() ? FileRead::Absent : parseSaveFile(path, bytes, document, problem);
    if (outcome == FileRead::Absent) {
        log().write("Save file not found!");
        return false;
    }
    if (outcome == FileRead::Read) restore(document, problem);
    if (!problem.empty()) {
        log().write("Save file " + path + ": " + problem + "; the load stopped there");
        return false;
    }
    return true;
}

bool SaveGameManager::restore(const xml::Document& document, std::string& problem) {
    const xml::Node root = document.child("gen");
    if (!root) {
        problem = "no root element \"gen\"";
        return false;
    }

    // One pass over the root's children finds the first "lifes" and indexes the records by "id"
    // (the first record with an id wins); the steps below then fail in the order they are taken.
    xml::Node lifes;
    SaveRecordIndex records(objectsToSave.size());
    std::string badRecord;
    int place = 0;
    for (xml::Node child = root.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        if (!lifes && isSaveName(name, "lifes")) {
            lifes = child;
        } else if (badRecord.empty() && isSaveName(name, "instance")) {
            const char* id = idOf(child);
            int value = 0;
            if (id && parseSaveInt(id, value)) {
                records.add(value, child);
            } else {
                badRecord = "instance " + std::to_string(place) + ": " + (id ? "\"id\" is not a whole number" : "no \"id\"");
            }
            ++place;
        }
    }

    int lives = 0;
    if (!lifes || !parseSaveInt(lifes.child_value(), lives)) {
        problem = lifes ? "\"lifes\" is not a whole number" : "no \"lifes\"";
        return false;
    }
    if (lives < 1) {
        // A continued game starts with a life to play: the death sequence counts down from one.
        log().write("Save file " + path + ": \"lifes\" is " + std::to_string(lives) + "; taken as 1");
        lives = 1;
    }
    if (gameControll) gameControll->lifeCount = lives;
    log().write(std::to_string(lives));
    if (!badRecord.empty()) {
        problem = badRecord;
        return false;
    }

    // The list as it stands: what a restore brings to life is not part of this load. Nothing is
    // freed before the frame ends, so an object destroyed here stays valid for the walk.
    std::vector<ObjectSaveID*> saved;
    saved.reserve(objectsToSave.size());
    for (const Ref<ObjectSaveID>& entry : objectsToSave) {
        if (entry) saved.push_back(entry.get());
    }
    for (size_t i = 0; i < saved.size(); ++i) {
        // A level of many saved objects outgrows the caches, and each restore begins by waiting on
        // its object's memory: asking for the next objects' memory a step ahead overlaps the waits.
        // (In a function of their own, the compiler drops these hints as a call without effect.)
        if (i + 2 < saved.size()) __builtin_prefetch(saved[i + 2]);
        if (i + 1 < saved.size()) {
            const SceneObject& next = saved[i + 1]->object();
            __builtin_prefetch(&next.transform());
            __builtin_prefetch(&next.components());
        }
        ObjectSaveID* object = saved[i];
        const xml::Node* record = records.find(object->objectID);
        if (!record) {
            object->object().destroy();  // used up or removed before the save
            continue;
        }
        std::string why;
        if (!object->restore(*record, why)) {
            problem = "instance id " + std::to_string(object->objectID) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace lurk
