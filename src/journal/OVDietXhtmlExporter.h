#pragma once

#include "journal/OVDietXhtmlExporterDataSource.h"

#include <QString>

#include <optional>

// Assembles the day report, an XHTML page, from the five HTML templates of a template bundle (a folder): "Diet"
// (the page), "Nutrient" (one nutrient's total), "NutrientsSeparator" (after every ninth nutrient), "Section"
// (one meal) and "Food" (one consumed food). A template names a key k as the marker "<% k %>"; every marker of a
// key is replaced, whatever the case of its letters. Texts of the data source go into the page escaped as XHTML
// text; the assembled nutrients, foods and sections as they are.
class OVDietXhtmlExporter
{
public:
    static inline const QString templateBundleName = QStringLiteral("Default");
    static inline const QString templateBundleType = QStringLiteral("dietprinttemplate");

    // With the application's template bundle "Default.dietprinttemplate".
    OVDietXhtmlExporter() = default;
    // With the templates of that bundle folder.
    explicit OVDietXhtmlExporter(QString templateBundlePath);

    OVDietXhtmlExporterDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(OVDietXhtmlExporterDataSource* dataSource) { m_dataSource = dataSource; }

    // Assembles the page into xhtml(). False, with an empty page, when a template cannot be loaded (logged).
    bool reloadData();
    // The page of the last reloadData().
    const QString& xhtml() const { return m_xhtml; }

private:
    struct Templates
    {
        QString diet;
        QString nutrient;
        QString nutrientsSeparator;
        QString section;
        QString food;
    };

    std::optional<Templates> loadTemplates() const;
    std::optional<QString> loadTemplateNamed(const QString& templateName) const;
    QString templateBundlePath() const;
    QString assembledNutrients(const Templates& templates);
    QString assembledSections(const Templates& templates);

    // Replaces every marker of the key by the value as it is; a null value by the empty text.
    static void insertString(const QString& value, QString& templateText, const QString& key);
    // Each value escaped.
    static void insertStringsFromDictionary(const OVDietXhtmlExporterDataSource::Dictionary& dictionary,
                                            QString& templateText);

    std::optional<QString> m_templateBundlePath;
    OVDietXhtmlExporterDataSource* m_dataSource = nullptr;
    QString m_xhtml;
};
