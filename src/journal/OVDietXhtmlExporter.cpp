/*
 * Fills HTML templates with a day's diet data from the data source and keeps the finished page in
 * m_xhtml. reloadData loads the templates, then has the nutrients and sections assembled, with
 * food rows placed inside their section, and puts both into the page. Each step replaces markers
 * in a copy of a template. Plain values are HTML-escaped before they go in, while assembled markup
 * is inserted as it is. The data source must be set before reloadData is called.
 */
#include "journal/OVDietXhtmlExporter.h"

#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int nutrientsPerGroup = 9;

// A marker has exactly one space on each side of the key; a template that spaces it otherwise is
// not filled in.
QString marker(const QString& key)
{
    return QStringLiteral("<% ") + key + QStringLiteral(" %>");
}

} // namespace

OVDietXhtmlExporter::OVDietXhtmlExporter(QString templateBundlePath)
    : m_templateBundlePath(std::move(templateBundlePath))
{}

bool OVDietXhtmlExporter::reloadData()
{
    OV_ASSERT(m_dataSource != nullptr, QStringLiteral("The day report has no data source."));
    // Cleared before the templates are loaded, so a failed reload leaves an empty page and not
    // that of an earlier load.
    m_xhtml.clear();
    const std::optional<Templates> templates = loadTemplates();
    if (!templates)
        return false;
    QString page = templates->diet;
    // The date first: asking for it makes the data source gather the day.
    insertString(m_dataSource->dateForDietXhtmlExporter(*this).toHtmlEscaped(), page, QStringLiteral("date"));
    // The URL is percent-encoded first and HTML-escaped second, so an ampersand in its query ends
    // up as an entity.
    insertString(m_dataSource->chartImageUrlForDietXhtmlExporter(*this).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                 page, QStringLiteral("chart-image-url"));
    // Without an energy goal the marker is replaced by empty text, so it does not show on the
    // page.
    const QString energyGoalKey = QStringLiteral("energy-goal");
    insertString(m_dataSource->dietXhtmlExporter(*this, energyGoalKey).value_or(QString()).toHtmlEscaped(), page,
                 energyGoalKey);
    // The sequences go in after the page's own values, so the date, image and goal markers are not
    // filled inside the nutrient, section or food templates.
    insertString(assembledNutrients(*templates), page, QStringLiteral("sequence-of-nutrients"));
    insertString(assembledSections(*templates), page, QStringLiteral("sequence-of-sections"));
    m_xhtml = page;
    return true;
}

QString OVDietXhtmlExporter::assembledNutrients(const Templates& templates)
{
    QString nutrients;
    const int count = m_dataSource->numberOfNutrientsForDietXhtmlExporter(*this);
    for (int index = 0; index < count; ++index) {
        // Each nutrient needs a fresh copy, since filling it in uses up the markers.
        QString nutrient = templates.nutrient;
        insertStringsFromDictionary(m_dataSource->dictionaryRepresentationForNutrient(*this, index), nutrient);
        nutrients += nutrient;
        // A separator follows the nutrients at index 8, 17 and so on. Eight nutrients get none;
        // exactly nine get one after the last.
        if (index % nutrientsPerGroup == nutrientsPerGroup - 1)
            nutrients += templates.nutrientsSeparator;
    }
    return nutrients;
}

QString OVDietXhtmlExporter::assembledSections(const Templates& templates)
{
    QString sections;
    const int sectionCount = m_dataSource->numberOfSectionsForDietXhtmlExporter(*this);
    for (int sectionIndex = 0; sectionIndex < sectionCount; ++sectionIndex) {
        QString foods;
        const int foodCount = m_dataSource->numberOfFoodsInSection(*this, sectionIndex);
        for (int foodIndex = 0; foodIndex < foodCount; ++foodIndex) {
            QString food = templates.food;
            insertStringsFromDictionary(m_dataSource->dictionaryRepresentationForFood(*this, foodIndex, sectionIndex),
                                        food);
            foods += food;
        }
        QString section = templates.section;
        insertStringsFromDictionary(m_dataSource->dictionaryRepresentationForSection(*this, sectionIndex), section);
        // The rows go in after the section's own values. The other way round, a section key would
        // also be replaced inside the food rows.
        insertString(foods, section, QStringLiteral("sequence-of-foods"));
        sections += section;
    }
    return sections;
}

// Replaces every occurrence of the marker, in any case; a key without a marker in the template
// changes nothing. The value is inserted as it stands, so callers escape plain text first.
void OVDietXhtmlExporter::insertString(const QString& value, QString& templateText, const QString& key)
{
    OV_ASSERT(!key.isEmpty(), QStringLiteral("Precondition faild."));
    templateText.replace(marker(key), value, Qt::CaseInsensitive);
}

// The data source supplies plain text, as any markup in it would be shown literally. Escaping also
// turns a value's angle brackets into entities, so an inserted value cannot form a marker that a
// later entry would fill. Markers without an entry in the dictionary stay in the text.
void OVDietXhtmlExporter::insertStringsFromDictionary(const OVDietXhtmlExporterDataSource::Dictionary& dictionary,
                                                      QString& templateText)
{
    for (auto entry = dictionary.cbegin(); entry != dictionary.cend(); ++entry)
        insertString(entry.value().toHtmlEscaped(), templateText, entry.key());
}

// All or nothing: the first template that fails to load ends the loop, so the caller never works
// with a partial set.
std::optional<OVDietXhtmlExporter::Templates> OVDietXhtmlExporter::loadTemplates() const
{
    Templates templates;
    const std::pair<const char*, QString*> parts[] = {{"Diet", &templates.diet},
                                                      {"Nutrient", &templates.nutrient},
                                                      {"NutrientsSeparator", &templates.nutrientsSeparator},
                                                      {"Section", &templates.section},
                                                      {"Food", &templates.food}};
    // Here text points at a member of templates, so the assignment fills that member.
    for (const auto& [name, text] : parts) {
        std::optional<QString> loaded = loadTemplateNamed(QString::fromLatin1(name));
        if (!loaded)
            return std::nullopt;
        *text = std::move(*loaded);
    }
    return templates;
}

std::optional<QString> OVDietXhtmlExporter::loadTemplateNamed(const QString& templateName) const
{
    // The path is worked out anew for each template. Each check below logs its own message, so the
    // log tells a missing bundle, a path that is no folder and a missing file apart.
    const QString bundlePath = templateBundlePath();
    if (bundlePath.isEmpty()) {
        Log::warning(lcJournal, QStringLiteral("ERROR --- Default print template '%1.%2' not found in main "
                                               "application bundle.")
                                    .arg(templateBundleName, templateBundleType));
        return std::nullopt;
    }
    if (!QFileInfo(bundlePath).isDir()) {
        Log::warning(lcJournal,
                     QStringLiteral("ERROR --- Loading print template bundle with path '%1' failed.").arg(bundlePath));
        return std::nullopt;
    }
    const QString path = QDir(bundlePath).filePath(templateName + QStringLiteral(".html"));
    if (!QFileInfo(path).isFile()) {
        Log::warning(
            lcJournal,
            QStringLiteral("ERROR --- Path for template named '%1' not found in default print template bundle.")
                .arg(templateName));
        return std::nullopt;
    }
    QFile file(path);
    std::optional<QString> text;
    if (file.open(QIODevice::ReadOnly))
        text = TextDecoding::decodeUtf8(file.readAll());
    // Still unset when the file could not be opened or its bytes gave no decoded text; one message
    // covers both.
    if (!text)
        Log::warning(
            lcJournal,
            QStringLiteral("Loading print template named '%1' from path '%2' failed.").arg(templateName, path));
    return text;
}

QString OVDietXhtmlExporter::templateBundlePath() const
{
    // A path given to the constructor wins even when it is empty; loading then fails instead of
    // falling back to the application's resources.
    return m_templateBundlePath ? *m_templateBundlePath
                                : Resources::pathForResource(templateBundleName, templateBundleType);
}
