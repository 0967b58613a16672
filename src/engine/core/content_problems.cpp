/*
 * Collects problems and sends each one of three ways: to an outer collector, to a callback, or
 * into lines_ as finished text. On the way add puts its own field_ before the place, so nested
 * collectors build the full path from the inside out. The count rises at each level passed, but
 * lines are kept only at the end of a chain without a callback, so text and throwIfAny have an
 * effect only there.
 */
#include "engine/core/content_problems.h"

#include <cmath>
#include <limits>

#include "platform/content_error.h"
#include "platform/registry.h"

namespace lurk {

std::string placeIn(const std::string& where, const std::string& part) {
    if (where.empty() || part.empty()) {
        return where + part;
    }
    return part.front() == '[' ? where + part : where + "." + part;
}

std::string contentProblemLine(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& message) {
    std::string line = file + ": ";
    if (!object.empty()) line += object + ": ";
    if (!field.empty()) line += field + ": ";
    return line + message;
}

bool finiteFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    // Read as a double so that a value too large for a float is noticed before the cast: 1e39 is
    // refused, as a float ends near 3.4e38.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

ContentProblems::ContentProblems(std::string file, std::string object, std::string field)
    : file_(std::move(file)), object_(std::move(object)), field_(std::move(field)) {}

// Keeps a pointer to `outer`, which must outlive this collector.
ContentProblems::ContentProblems(ContentProblems& outer, std::string where)
    : field_(std::move(where)), outer_(&outer) {}

ContentProblems::ContentProblems(ContentReader& reader)
    : tell_([&reader](const std::string& where, const std::string& message) {
          if (where.empty()) {
              return reader.error(message);
          }
          // The place is on the reader's path just while the error is told; left there, it would
          // appear in later errors too.
          reader.pushName(where);
          reader.error(message);
          reader.popName();
      }) {}

ContentProblems::ContentProblems(Tell tell) : tell_(std::move(tell)) {}

void ContentProblems::add(const std::string& where, const std::string& message) {
    ++count_;
    const std::string place = placeIn(field_, where);
    if (outer_) {
        outer_->add(place, message);
    } else if (tell_) {
        tell_(place, message);
    } else {
        lines_.push_back(contentProblemLine(file_, object_, place, message));
    }
}

void ContentProblems::expected(const std::string& where, const std::string& what, const nlohmann::json& got) {
    add(where, "expected " + what + ", got " + describeJson(got));
}

void ContentProblems::onlyKeys(const nlohmann::json& j, const std::string& where,
                               const std::vector<const char*>& keys) {
    std::string list;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The first key is tested before the last, so one key gives "a", two give "a or b" and
        // three give "a, b or c".
        list += i == 0 ? "" : i + 1 == keys.size() ? " or " : ", ";
        list += keys[i];
    }
    // `j` must be an object: for an array, items() gives the indexes as keys, and those would be
    // reported as unknown.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) {
            known = known || key == k;
        }
        if (!known) {
            add(placeIn(where, key), "unknown key (expected " + list + ")");
        }
    }
}

std::string ContentProblems::text() const {
    std::string all;
    for (const std::string& line : lines_) {
        // The break goes before each line but the first, so the text does not end in one.
        all += (all.empty() ? "" : "\n") + line;
    }
    return all;
}

void ContentProblems::throwIfAny() const {
    if (!lines_.empty()) {
        throw ContentError(text());
    }
}

}  // namespace lurk
