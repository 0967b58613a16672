#pragma once
// Bad content: the message names the file, the object path and the field, and what was expected.

#include <stdexcept>
#include <string>

namespace lurk {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lurk
