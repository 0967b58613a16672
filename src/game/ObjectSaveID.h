#pragma once
// A world object that takes part in the save file: its identity, its record kind, and the one
// record ("instance") it writes and reads back. It registers with the level's SaveGameManager
// when it is created; a destroyed object simply drops out of that list.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/xml.h"

namespace lurk {

class SaveGameManager;

// What a record holds, and which component on the same object writes it and restores from it
// (each saved component keeps its own record: writeRecord, restoreRecord).
enum class ObjectType : int32_t {
    item = 0,          // the transform: where the object lies
    door = 1,          // the Door's record
    switchable = 2,    // nothing: the record says only that the object is still there
    puzzle = 3,        // the PuzzleBlock's record
    locks = 4,         // the Lock's record
    triggerEvent = 5,  // the TriggerEvents' record
};

template <>
struct FieldCodec<ObjectType> {
    static void read(const Json& j, ObjectType& out, ContentReader& r);
};

class ObjectSaveID : public Component {
public:
    static void describe(Describe<ObjectSaveID>& d);

    int objectID = 0;                          // content: unique within the level
    ObjectType objectType = ObjectType::door;  // content
    Ref<SaveGameManager> saveManager;          // the level's, found at creation

    void onCreate() override;

    // Appends this object's record to `records` and returns it; none for a kind with no record.
    // An object that lacks the component its kind reads is saved as a switchable: only its
    // presence.
    xml::Node GetElement(xml::Node records) const;

    // Restores this object from its record (the kind is this object's, not the file's). Every
    // attribute the kind needs is read first: when one is missing or does not parse, nothing is
    // applied and `problem` says which. A kind whose component is missing restores nothing.
    bool restore(const xml::Node& record, std::string& problem);
};

}  // namespace lurk
