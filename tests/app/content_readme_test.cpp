#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/registry.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Level makers learn the components from content/README.md; every registered type and each of
// its fields must be named there, so a new field cannot go undocumented.
TEST(ContentReadmeTest, NamesEveryRegisteredTypeAndField) {
    std::ifstream in(sourceDir() / "content" / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    ASSERT_FALSE(readme.empty());

    TestEngine game;
    const Registry& registry = game.engine().registry();
    for (const std::string& name : registry.typeNames()) {
        EXPECT_NE(readme.find("**" + name + "**"), std::string::npos) << "type " << name;
        for (const FieldInfo& field : registry.find(name)->fields) {
            EXPECT_NE(readme.find("`" + field.name + "`"), std::string::npos) << name << "." << field.name;
        }
    }
}

}  // namespace
}  // namespace lurk
