#include "game/ObjectSaveID.h"

#include <array>
#include <charconv>
#include <cmath>

#include "game/SaveGameManager.h"
#include "platform/scene.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/TriggerEvents.h"

namespace lurk {

namespace {

constexpr std::array<const char*, 6> kTypeNames{"item", "door", "switchable", "puzzle", "locks", "triggerEvent"};

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) return false;
    }
    return true;
}

void writeNumber(xml::Node& record, const char* name, float value) {
    record.append_attribute(name).set_value(saveText(value).c_str());
}

void writePoint(xml::Node& record, const char* x, const char* y, const char* z, const vec3& value) {
    writeNumber(record, x, value.x);
    writeNumber(record, y, value.y);
    writeNumber(record, z, value.z);
}

// Reads a record's attributes by name; after the first that is missing or does not parse, the
// rest are not read and problem() names it.
class RecordReader {
public:
    explicit RecordReader(const xml::Node& record) : record_(record) {}

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    int integer(const char* name) { return read<int>(name, "a whole number", parseSaveInt); }
    float number(const char* name) { return read<float>(name, "a number", parseSaveFloat); }
    bool truth(const char* name) { return read<bool>(name, "\"true\" or \"false\"", parseSaveBool); }
    vec3 point(const char* x, const char* y, const char* z) {
        vec3 value;
        value.x = number(x);
        value.y = number(y);
        value.z = number(z);
        return value;
    }

private:
    template <class T, class Parse>
    T read(const char* name, const char* expected, Parse parse) {
        T value{};
        if (!ok()) return value;
        const xml::Attribute attribute = record_.attribute(name);
        if (!attribute) {
            problem_ = std::string("no \"") + name + "\"";
        } else if (!parse(attribute.value(), value)) {
            problem_ = std::string("\"") + name + "\" is not " + expected;
        }
        return value;
    }

    xml::Node record_;
    std::string problem_;
};

}  // namespace

std::string saveText(float value) {
    // A value that is not a finite number could not be read back, so it is written as 0; so is
    // -0, which nothing placed in the world tells from 0.
    if (!std::isfinite(value) || value == 0.0f) value = 0.0f;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool parseSaveInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseSaveFloat(std::string_view text, float& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool parseSaveBool(std::string_view text, bool& out) {
    if (equalsIgnoringCase(text, "true")) {
        out = true;
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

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
    RecordReader read(record);
    const SceneObject& o = object();
    switch (objectType) {
        case ObjectType::item: {
            const vec3 position = read.point("x", "y", "z");
            const vec3 angles = read.point("rx", "ry", "rz");
            if (!read.ok()) break;
            transform().setPosition(position);
            transform().setEulerAngles(angles);
            break;
        }
        case ObjectType::door:
            if (Door* door = o.getComponent<Door>()) {
                const bool locked = read.truth("locked");
                const int state = read.integer("state");
                const int locks = read.integer("locks");
                if (!read.ok()) break;
                door->locked = locked;
                door->state = state;
                door->locksCount = locks;
                door->LoadState();
            }
            break;
        case ObjectType::puzzle:
            if (PuzzleBlock* block = o.getComponent<PuzzleBlock>()) {
                const vec3 position = read.point("x", "y", "z");
                const int slot = read.integer("puzzleID");
                if (!read.ok()) break;
                transform().setPosition(position);
                block->ID = slot;
            }
            break;
        case ObjectType::locks:
            if (Lock* lock = o.getComponent<Lock>()) {
                const vec3 position = read.point("x", "y", "z");
                const vec3 angles = read.point("rx", "ry", "rz");
                const bool open = read.truth("lockState");
                if (!read.ok()) break;
                transform().setPosition(position);
                transform().setEulerAngles(angles);
                lock->isOpen = open;
                lock->LoadState();
            }
            break;
        case ObjectType::triggerEvent:
            if (TriggerEvents* trigger = o.getComponent<TriggerEvents>()) {
                const bool activated = read.truth("state");
                if (!read.ok()) break;
                trigger->activated = activated;
                trigger->LoadState();
            }
            break;
        default:
            break;  // a switchable, or a kind whose component is missing: being found is all there is
    }
    problem = read.problem();
    return read.ok();
}

}  // namespace lurk
