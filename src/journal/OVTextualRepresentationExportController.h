#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Error;
class OVConsumedFood;
class OVNutrientDescription;
class OVUser;

namespace store {
class ObjectContext;
}

// Exports the whole food journal of the current user as comma-separated text: asks where to save it (starting in
// the folder of the last export, at first among the user's documents), then writes one line per consumed food, of every
// day, in the order of day and sequence number, under a header line. A file that cannot be written is reported.
class OVTextualRepresentationExportController : public QObject
{
    Q_OBJECT

public:
    static inline const QString lastExportFolderKey = QStringLiteral("OVCSVExportFolder");
    static inline const QString fileType = QStringLiteral("csv");

    struct Sources
    {
        store::ObjectContext* context = nullptr;
        std::function<OVUser*()> currentUser;
        // The nutrient columns, in order.
        std::function<QList<OVNutrientDescription*>()> nutrientDescriptions;
        // The window the save panel and errors belong to.
        std::function<QObject*()> window;
    };

    explicit OVTextualRepresentationExportController(Sources sources, QObject* parent = nullptr);

    // The menu action.
    void exportJournal();
    // The panel's answer: a path writes the file, an empty one (cancelled) nothing.
    void savePanelDidEnd(const QString& path);

    // The user's consumed foods by day, then sequence number.
    QList<OVConsumedFood*> consumedFoodsOfUser(OVUser* user) const;
    // Writes the text atomically in UTF-8.
    static bool writeText(const QString& text, const QString& path, Error* error);

private:
    Sources m_sources;
};
