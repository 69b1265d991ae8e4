#pragma once

#include <QString>

namespace store {
class ObjectContext;
}

// Writes the English translation files of a store: "FoodNames.txt" (food code, "##", name) and
// "FoodPortionNames.txt" (portion code, "##", text), one record a line, as UTF-8. A tool of the store builder.
class OVDataExporter
{
public:
    OVDataExporter(store::ObjectContext* context, QString outputFolder);

    // False when the records cannot be fetched (nothing is written then) or the file cannot be written.
    bool exportFoodNames() const;
    bool exportFoodPortionNames() const;

private:
    bool write(const QString& fileName, const QString& text) const;

    store::ObjectContext* m_context;
    QString m_outputFolder;
};
