/*
 * Connects a scene object to the save file. At creation it registers with the level's
 * SaveGameManager; after that, GetElement writes its record and restore applies one. The object's
 * type selects who does the work: items are handled here from their transform, while doors,
 * puzzles, locks and trigger events pass the record to their own component. Switchables carry
 * nothing beyond their id.
 */
#include "game/ObjectSaveID.h"

#include <array>

#include "game/SaveGameManager.h"
#include "platform/scene.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/SaveRecord.h"
#include "world/TriggerEvents.h"

namespace lurk {

namespace {

// The order must follow the values of ObjectType: the position of a name is cast to the type, and
// the array's size is the limit for a valid type in GetElement.
constexpr std::array<const char*, 6> kTypeNames{"item", "door", "switchable", "puzzle", "locks", "triggerEvent"};

// An item's record, after its "id": where it lies. An item has no component of its own to save.
constexpr SaveRecordNames<6> kItemRecord{"x", "y", "z", "rx", "ry", "rz"};

void writeItemRecord(const Transform& transform, xml::Node& record) {
    SaveRecordWriter write(record, kItemRecord);
    // The two points fill the six names in order, position first and angles second.
    // restoreItemRecord must read them in the same order, or the angles would land in the
    // position.
    write.point(transform.position());
    write.point(transform.eulerAngles());
}

bool restoreItemRecord(Transform& transform, const xml::Node& record, std::string& problem) {
    SaveRecordReader read(record, kItemRecord);
    const vec3 position = read.point();
    const vec3 angles = read.point();
    // Both points are read before this check and applied after it, so a damaged record cannot move
    // the object without also turning it.
    if (!read.complete(problem)) return false;
    transform.setPosition(position);
    transform.setEulerAngles(angles);
    return true;
}

// A kind whose component the object lacks has nothing to write or restore.
template <class Saved>
void writeRecordOf(const SceneObject& object, xml::Node& record) {
    if (const Saved* saved = object.getComponent<Saved>()) saved->writeRecord(record);
}

template <class Saved>
bool restoreRecordOf(const SceneObject& object, const xml::Node& record, std::string& problem) {
    // A missing component counts as success, matching the writer, which adds no attributes in that
    // case. Only a component that rejects its record makes this fail.
    Saved* saved = object.getComponent<Saved>();
    return !saved || saved->restoreRecord(record, problem);
}

}  // namespace

// Content may give the type by name or by number: "puzzle" and 3 both yield ObjectType::puzzle.
// Anything else is reported to the reader and leaves out unchanged.
void FieldCodec<ObjectType>::read(const Json& j, ObjectType& out, ContentReader& r) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (j == kTypeNames[i] || (j.is_number() && j == i)) {
            out = static_cast<ObjectType>(i);
            return;
        }
    }
    r.expected("\"item\", \"door\", \"switchable\", \"puzzle\", \"locks\" or \"triggerEvent\"", j);
}

void ObjectSaveID::describe(Describe<ObjectSaveID>& d) {
    d.field("objectID", &ObjectSaveID::objectID).field("objectType", &ObjectSaveID::objectType);
}

void ObjectSaveID::onCreate() {
    saveManager = scene().findComponent<SaveGameManager>();
    // Without a manager in the scene the object works as usual but is never registered for saving.
    if (saveManager) saveManager->add(*this);
}

xml::Node ObjectSaveID::GetElement(xml::Node records) const {
    // An unknown type is turned away before anything is appended, so no empty record is left
    // behind in the file.
    if (static_cast<size_t>(objectType) >= kTypeNames.size()) return {};

    // A kind whose component is missing from the object writes the "id" alone, as a switchable.
    xml::Node record = records.append_child("instance");
    record.append_attribute("id").set_value(objectID);
    switch (objectType) {
        case ObjectType::item: writeItemRecord(transform(), record); break;
        case ObjectType::door: writeRecordOf<Door>(object(), record); break;
        case ObjectType::switchable: break;
        case ObjectType::puzzle: writeRecordOf<PuzzleBlock>(object(), record); break;
        case ObjectType::locks: writeRecordOf<Lock>(object(), record); break;
        case ObjectType::triggerEvent: writeRecordOf<TriggerEvents>(object(), record); break;
    }
    return record;
}

bool ObjectSaveID::restore(const xml::Node& record, std::string& problem) {
    switch (objectType) {
        case ObjectType::item: return restoreItemRecord(transform(), record, problem);
        case ObjectType::door: return restoreRecordOf<Door>(object(), record, problem);
        case ObjectType::puzzle: return restoreRecordOf<PuzzleBlock>(object(), record, problem);
        case ObjectType::locks: return restoreRecordOf<Lock>(object(), record, problem);
        case ObjectType::triggerEvent: return restoreRecordOf<TriggerEvents>(object(), record, problem);
        default: return true;  // a switchable: being found is all there is
    }
}

}  // namespace lurk
