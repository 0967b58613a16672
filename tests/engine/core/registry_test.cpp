/*
 * Checks that the registry refuses a name already taken, by another type or the same one, and that
 * a refusal leaves the first entry working for lookups and scene loads.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/registry.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

class Candle : public Component {
public:
    static void describe(Describe<Candle>& d) { d.field("height", &Candle::height); }
    float height = 1.0f;
};

class Torch : public Component {};

TEST(RegistryTest, ASecondTypeUnderATakenNameIsRefusedAndTheFirstStays) {
    TestEngine game;
    Registry& registry = game.engine().registry();
    registry.add<Candle>("Candle");
    EXPECT_THROW(registry.addPlain<Torch>("Candle"), std::logic_error);
    EXPECT_THROW(registry.add<Candle>("Candle"), std::logic_error);

    const TypeInfo* candle = registry.find("Candle");
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(registry.find(typeid(Candle)), candle);
    // The refused type leaves no entry behind under its C++ type either.
    EXPECT_EQ(registry.find(typeid(Torch)), nullptr);
    // The height differs from the default 1, which proves that Candle's own description was used.
    game.loadText(R"({"objects": [{"name": "Table", "components": [{"type": "Candle", "height": 2}]}]})");
    EXPECT_FLOAT_EQ(game.component<Candle>("Table").height, 2.0f);
    EXPECT_EQ(game.component<Candle>("Table").type(), candle);
}

}  // namespace
}  // namespace lurk
