#pragma once
// A saved object's record in the save file: one element whose attributes, after its "id", hold
// the values its component saves. A component names its attributes once, in a list in the order
// it writes them; its write and its restore both take that list and walk it one value at a time,
// so the two always agree on the names and their order.

#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/xml.h"
#include "world/SaveText.h"

namespace lurk {

// A record's attribute names, in the order they are written. They are string literals: the
// writer hands each view's data to the XML writer as a terminated text.
template <size_t N>
using SaveRecordNames = std::array<std::string_view, N>;

// Appends one attribute to a record for each value, taking the next of its names.
class SaveRecordWriter {
public:
    SaveRecordWriter(xml::Node& record, std::span<const std::string_view> names) : record_(record), names_(names) {}

    void integer(int value) { record_.append_attribute(nextName()).set_value(value); }
    void number(float value) { record_.append_attribute(nextName()).set_value(saveText(value).c_str()); }
    void truth(bool value) { record_.append_attribute(nextName()).set_value(value); }
    void point(const vec3& value) {
        number(value.x);
        number(value.y);
        number(value.z);
    }

private:
    const char* nextName() {
        assert(next_ < names_.size() && "a record writes no more values than it has names");
        return names_[next_++].data();
    }

    xml::Node& record_;
    std::span<const std::string_view> names_;
    size_t next_ = 0;
};

// Reads a record's values for its names, in that order: each read takes the next name. The values
// are found in one walk over the record's attributes, where the first of each name counts, as in
// a look-up by name. After the first value that is missing or does not parse, the rest are not
// read, and complete() says which it was.
template <size_t N>
class SaveRecordReader {
public:
    SaveRecordReader(const xml::Node& record, const SaveRecordNames<N>& names) : names_(names) {
        size_t expected = 0;  // a record written by the game has the names in order, so that one is tried first
        size_t missing = N;
        for (xml::Attribute attribute = record.first_attribute(); missing > 0; attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            if (*name == '\0') break;  // past the last: only an attribute that is none has the empty name
            const size_t i = expected < N && isSaveName(name, names_[expected]) ? expected : indexOf(name);
            if (i == N) continue;  // "id", or a name the record does not read
            if (!values_[i]) {
                values_[i] = attribute.value();
                --missing;
            }
            expected = i + 1;
        }
    }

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

    // True when every value read so far was there and parsed; otherwise false, and `problem`
    // names the first that was not.
    bool complete(std::string& problem) const {
        if (problem_.empty()) return true;
        problem = problem_;
        return false;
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
        assert(next_ < N && "a record reads no more values than it has names");
        const size_t i = next_++;
        if (!problem_.empty()) return value;
        if (!values_[i]) {
            problem_.append("no \"").append(names_[i]).append("\"");
        } else if (!parse(values_[i], value)) {
            problem_.append("\"").append(names_[i]).append("\" is not ").append(expected);
        }
        return value;
    }

    const SaveRecordNames<N>& names_;
    std::array<const char*, N> values_{};  // null: the record has no such attribute
    size_t next_ = 0;
    std::string problem_;
};

}  // namespace lurk
