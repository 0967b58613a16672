/*
 * Fills an item record from a JSON object, handing each value to the codec for its field's type. A
 * key that is absent leaves its field untouched, so a fresh record without handPosID stays at 0.
 */
#include "world/ItemsDatabase.h"

namespace lurk {

void FieldCodec<Database>::read(const Json& j, Database& out, ContentReader& r) {
    if (!j.is_object()) return r.expected("an item record {\"name\", \"id\", \"itemPrefab\", \"handPosID\"}", j);
    for (const auto& [key, value] : j.items()) {
        r.pushName(key);
        if (key == "name") {
            FieldCodec<std::string>::read(value, out.name, r);
        } else if (key == "id") {
            FieldCodec<int>::read(value, out.id, r);
        } else if (key == "itemPrefab") {
            FieldCodec<const ObjectTemplate*>::read(value, out.itemPrefab, r);
        } else if (key == "handPosID") {
            FieldCodec<int>::read(value, out.handPosID, r);
        } else {
            // An unknown key is reported under its own pushed name, and the loop goes on to the
            // remaining keys.
            r.error("unknown key (expected name, id, itemPrefab or handPosID)");
        }
        r.popName();
    }
}

void ItemsDatabase::describe(Describe<ItemsDatabase>& d) { d.field("Items", &ItemsDatabase::Items); }

}  // namespace lurk
