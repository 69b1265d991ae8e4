#pragma once

#include <QString>

class Error;

namespace store {
class ObjectContext;
}

// Fills the activity types from a list: the resource "ActivityTypes" of type "csv", UTF-8 text with ";" between
// the fields, a header line, then one line per type with its name and its energy use per kilogram of body weight
// and hour. The first type gets id 2, each further one the next id; every type is a default type. A store that
// already holds an activity type (a default one or the user's own) gets none. Neither change logging nor undo
// records the import; the caller saves.
class OVActivityTypesImporter
{
public:
    // True when the list was read (also when it holds no data line) or the store already holds a type; false,
    // logged and with nothing inserted, when the list cannot be read.
    static bool importActivityTypesIntoContext(store::ObjectContext* context);
    // The same with the list at `path`; *error (when given) says why the list could not be read.
    static bool importActivityTypesIntoContext(store::ObjectContext* context, const QString& path,
                                               Error* error = nullptr);
};
