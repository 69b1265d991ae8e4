#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

class OVDietXhtmlExporter;

// Everything the day report shows, asked for by the exporter while it assembles the page: the date (asked
// first), the chart image, the page's other texts, the nutrients, and the sections (meals) with their foods.
// A dictionary gives the texts of one template's keys; a null text counts as empty.
class OVDietXhtmlExporterDataSource
{
public:
    using Dictionary = QMap<QString, QString>;

    virtual ~OVDietXhtmlExporterDataSource() = default;

    virtual QString dateForDietXhtmlExporter(OVDietXhtmlExporter& exporter) = 0;
    virtual QUrl chartImageUrlForDietXhtmlExporter(OVDietXhtmlExporter& exporter) = 0;
    // The text of a key of the page template ("energy-goal"); none for a key the source does not know.
    virtual std::optional<QString> dietXhtmlExporter(OVDietXhtmlExporter& exporter, const QString& key) = 0;
    virtual int numberOfNutrientsForDietXhtmlExporter(OVDietXhtmlExporter& exporter) = 0;
    virtual Dictionary dictionaryRepresentationForNutrient(OVDietXhtmlExporter& exporter, int nutrient) = 0;
    virtual int numberOfSectionsForDietXhtmlExporter(OVDietXhtmlExporter& exporter) = 0;
    virtual Dictionary dictionaryRepresentationForSection(OVDietXhtmlExporter& exporter, int section) = 0;
    virtual int numberOfFoodsInSection(OVDietXhtmlExporter& exporter, int section) = 0;
    virtual Dictionary dictionaryRepresentationForFood(OVDietXhtmlExporter& exporter, int food, int section) = 0;
};
