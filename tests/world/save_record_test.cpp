#include <gtest/gtest.h>

#include <string>

#include "platform/xml.h"
#include "world/SaveRecord.h"

namespace lurk {
namespace {

constexpr SaveRecordNames<3> kNames{"a", "b", "c"};

struct RecordCase {
    const char* name;
    const char* attributes;  // of one <instance />
    const char* problem;     // empty: a, b and c read as 1, 2 and 3
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class SaveRecordReaderTest : public ::testing::TestWithParam<RecordCase> {};

// The game writes the names in order, and the reader tries that order first; a record edited by
// hand may have them in any order, twice, or among others, and is read as a look-up by name reads it.
TEST_P(SaveRecordReaderTest, FindsEachNameWhereverItStandsAndNamesTheFirstValueThatFails) {
    const RecordCase& c = GetParam();
    xml::Document document;
    ASSERT_TRUE(document.load_string((std::string("<instance ") + c.attributes + " />").c_str()));

    SaveRecordReader read(document.first_child(), kNames);
    const int a = read.integer();
    const int b = read.integer();
    const int cValue = read.integer();
    std::string problem;
    EXPECT_EQ(read.complete(problem), *c.problem == '\0');
    EXPECT_EQ(problem, c.problem);
    if (problem.empty()) {
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 2);
        EXPECT_EQ(cValue, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, SaveRecordReaderTest,
    ::testing::Values(RecordCase{"AsWritten", R"(id="7" a="1" b="2" c="3")", ""},
                      RecordCase{"AnyOrder", R"(c="3" a="1" id="7" b="2")", ""},
                      RecordCase{"FirstOfANameCounts", R"(a="1" b="2" a="9" c="3" b="9")", ""},
                      RecordCase{"OtherNamesAreSkipped", R"(a="1" aa="9" B="9" b="2" x="9" c="3")", ""},
                      RecordCase{"Missing", R"(a="1" c="3")", "no \"b\""},
                      RecordCase{"OnlyTheFirstFailureIsNamed", R"(a="1" b="two" c="3.5")", "\"b\" is not a whole number"},
                      RecordCase{"Empty", "", "no \"a\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lurk
