#pragma once
// The item records: which hand position holds each item id. Looked up in list order; the first
// record with an id wins.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace lurk {

// One item's record (a plain record in the database's list).
struct Database {
    std::string name;
    int id = 0;
    const ObjectTemplate* itemPrefab = nullptr;
    int handPosID = 0;  // index into the inventory's hand positions
};

template <>
struct FieldCodec<Database> {
    static void read(const Json& j, Database& out, ContentReader& r);
};

class ItemsDatabase : public Component {
public:
    static void describe(Describe<ItemsDatabase>& d);
    std::vector<Database> Items;  // content
};

}  // namespace lurk
