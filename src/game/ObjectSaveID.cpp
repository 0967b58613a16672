#include "game/ObjectSaveID.h"

#include <array>
#include <string_view>

#include "game/SaveGameManager.h"
#include "platform/scene.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/SaveText.h"
#include "world/TriggerEvents.h"

namespace lurk {

namespace {

constexpr std::array<const char*, 6> kTypeNames{"item", "door", "switchable", "puzzle", "locks", "triggerEvent"};

void writeNumber(xml::Node& record, const char* name, float value) {
    record.append_attribute(name).set_value(saveText(value).c_str());
}

void writePoint(xml::Node& record, const char* x, const char* y, const char* z, const vec3& value) {
    writeNumber(record, x, value.x);
    writeNumber(record, y, value.y);
    writeNumber(record, z, value.z);
}

// The attributes each kind reads, in the order it writes them after "id".
constexpr std::array<std::string_view, 6> kItemAttributes{"x", "y", "z", "rx", "ry", "rz"};
constexpr std::array<std::string_view, 3> kDoorAttributes{"locked", "state", "locks"};
constexpr std::array<std::string_view, 4> kPuzzleAttributes{"x", "y", "z", "puzzleID"};
constexpr std::array<std::string_view, 7> kLockAttributes{"x", "y", "z", "rx", "ry", "rz", "lockState"};
constexpr std::array<std::string_view, 1> kTriggerAttributes{"state"};

// Reads a record's values for the names a kind reads, in that order: each read takes the next
// name. The values are found in one walk over the record's attributes, where the first of each
// name counts, as in a look-up by name. After the first value that is missing or does not parse,
// the rest are not read and problem() names it.
template <size_t N>
class RecordReader {
public:
    RecordReader(const xml::Node& record, const std::array<std::string_view, N>& names) : names_(names) {
        size_t expected = 0;  // a record written by the game has the names in order, so that one is tried first
        size_t missing = N;
        for (xml::Attribute attribute = record.first_attribute(); missing > 0; attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            if (*name == '\0') break;  // past the last: only an attribute that is none has the empty name
            const size_t i = expected < N && isSaveName(name, names[expected]) ? expected : indexOf(name);
            if (i == N) continue;  // "id", or a name the kind does not read
            if (!values_[i]) {
                values_[i] = attribute.value();
                --missing;
            }
            expected = i + 1;
        }
    }

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    int integer() { return read<int>("a whole number", parseSaveInt); }
    float number() { return read<float>("a number", parseSaveFloat); }
    bool truth() { return read<bool>("\"true\" or \"false\"", parseSaveBool); }
    vec3 point() {
        vec3 value;
        value.x = number();
        value.y = number();
        value.z = number();
        return value;
    }

private:
    size_t indexOf(const char* name) const {
        size_t i = 0;
        while (i < N && !isSaveName(name, names_[i])) ++i;
        return i;
    }

    template <class T, class Parse>
    T read(const char* expected, Parse parse) {
        T value{};
        const size_t i = next_++;
        if (!ok()) return value;
        if (!values_[i]) {
            problem_.append("no \"").append(names_[i]).append("\"");
        } else if (!parse(values_[i], value)) {
            problem_.append("\"").append(names_[i]).append("\" is not ").append(expected);
        }
        return value;
    }

    const std::array<std::string_view, N>& names_;
    std::array<const char*, N> values_{};  // null: the record has no such attribute
    size_t next_ = 0;
    std::string problem_;
};

template <size_t N>
bool fail(const RecordReader<N>& read, std::string& problem) {
    problem = read.problem();
    return false;
}

}  // namespace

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
    if (saveManager) saveManager->add(*this);
}

xml::Node ObjectSaveID::GetElement(xml::Node records) const {
    if (static_cast<size_t>(objectType) >= kTypeNames.size()) return {};

    // A kind whose component is missing from the object writes the "id" alone, as a switchable.
    xml::Node record = records.append_child("instance");
    record.append_attribute("id").set_value(objectID);
    const SceneObject& o = object();
    switch (objectType) {
        case ObjectType::item:
            writePoint(record, "x", "y", "z", transform().position());
            writePoint(record, "rx", "ry", "rz", transform().eulerAngles());
            break;
        case ObjectType::door:
            if (const Door* door = o.getComponent<Door>()) {
                record.append_attribute("locked").set_value(door->locked);
                record.append_attribute("state").set_value(door->state);
                record.append_attribute("locks").set_value(door->locksCount);
            }
            break;
        case ObjectType::switchable:
            break;
        case ObjectType::puzzle:
            if (const PuzzleBlock* block = o.getComponent<PuzzleBlock>()) {
                writePoint(record, "x", "y", "z", transform().position());
                record.append_attribute("puzzleID").set_value(block->ID);
            }
            break;
        case ObjectType::locks:
            if (const Lock* lock = o.getComponent<Lock>()) {
                writePoint(record, "x", "y", "z", transform().position());
                writePoint(record, "rx", "ry", "rz", transform().eulerAngles());
                record.append_attribute("lockState").set_value(lock->isOpen);
            }
            break;
        case ObjectType::triggerEvent:
            if (const TriggerEvents* trigger = o.getComponent<TriggerEvents>()) {
                record.append_attribute("state").set_value(trigger->activated);
            }
            break;
    }
    return record;
}

bool ObjectSaveID::restore(const xml::Node& record, std::string& problem) {
    const SceneObject& o = object();
    switch (objectType) {
        case ObjectType::item: {
            RecordReader read(record, kItemAttributes);
            const vec3 position = read.point();
            const vec3 angles = read.point();
            if (!read.ok()) return fail(read, problem);
            transform().setPosition(position);
            transform().setEulerAngles(angles);
            break;
        }
        case ObjectType::door:
            if (Door* door = o.getComponent<Door>()) {
                RecordReader read(record, kDoorAttributes);
                const bool locked = read.truth();
                const int state = read.integer();
                const int locks = read.integer();
                if (!read.ok()) return fail(read, problem);
                door->locked = locked;
                door->state = state;
                door->locksCount = locks;
                door->LoadState();
            }
            break;
        case ObjectType::puzzle:
            if (PuzzleBlock* block = o.getComponent<PuzzleBlock>()) {
                RecordReader read(record, kPuzzleAttributes);
                const vec3 position = read.point();
                const int slot = read.integer();
                if (!read.ok()) return fail(read, problem);
                transform().setPosition(position);
                block->ID = slot;
            }
            break;
        case ObjectType::locks:
            if (Lock* lock = o.getComponent<Lock>()) {
                RecordReader read(record, kLockAttributes);
                const vec3 position = read.point();
                const vec3 angles = read.point();
                const bool open = read.truth();
                if (!read.ok()) return fail(read, problem);
                transform().setPosition(position);
                transform().setEulerAngles(angles);
                lock->isOpen = open;
                lock->LoadState();
            }
            break;
        case ObjectType::triggerEvent:
            if (TriggerEvents* trigger = o.getComponent<TriggerEvents>()) {
                RecordReader read(record, kTriggerAttributes);
                const bool activated = read.truth();
                if (!read.ok()) return fail(read, problem);
                trigger->activated = activated;
                trigger->LoadState();
            }
            break;
        default:
            break;  // a switchable, or a kind whose component is missing: being found is all there is
    }
    return true;
}

}  // namespace lurk
