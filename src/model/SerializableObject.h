#pragma once

#include "model/OVAccountPreference.h"

#include <memory>
#include <variant>

class Change;

namespace store {
class ManagedObject;
}

// What the serializers turn into JSON forms and back: a record of the store, a synchronised preference or a
// change of the log. std::monostate is "nothing" (no object, or a kind without a serializer).
using SerializableObject =
    std::variant<std::monostate, store::ManagedObject*, OVAccountPreference, std::shared_ptr<Change>>;
