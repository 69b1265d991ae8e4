/*
 * Turns the command line into one outcome and the values that go with it. parse() declares the
 * options, lets QCommandLineParser split the arguments, and then makes its own checks, returning
 * at the first that settles the outcome. A national table option selects the food-database mode;
 * otherwise the options of the shipped store are required. The caller looks at the outcome first,
 * since it decides which accessors hold something useful.
 */
#include "StoreBuilderOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QPair>

// Results are written straight into the members and nothing is cleared first, so values from an
// earlier call on the same object would remain. Use a new object for each command line.
StoreBuilderOptions::Outcome StoreBuilderOptions::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the store that Orvella ships with and copies on its first "
                                                    "start."));
    // The option is kept because parse(), unlike process(), does not show the help and exit by
    // itself; isSet(help) is asked further down.
    const QCommandLineOption help = parser.addHelpOption();
    // QCommandLineParser has no notion of a required option, so the descriptions mark only the
    // optional ones and the checks at the end of this method enforce the rest.
    const QCommandLineOption usFoods(QStringLiteral("us-foods"), QStringLiteral("Folder of the six US food files."),
                                     QStringLiteral("folder"));
    const QCommandLineOption countries(QStringLiteral("countries"), QStringLiteral("Country list, one name per line."),
                                       QStringLiteral("file"));
    const QCommandLineOption activityTypes(QStringLiteral("activity-types"), QStringLiteral("Activity-type list."),
                                           QStringLiteral("file"));
    const QCommandLineOption brandFoods(
        QStringLiteral("brand-foods"), QStringLiteral("List of the brand's foods (optional)."), QStringLiteral("file"));
    const QCommandLineOption brandWebsite(QStringLiteral("brand-website"),
                                          QStringLiteral("Web address of the brand's company (optional)."),
                                          QStringLiteral("address"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("The store file to write."),
                                    QStringLiteral("file"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Show the builder's log."));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Show what the built store holds: US foods without portions, "
                                                  "every food's country and database, the meals."));
    // Each option is paired with the table it selects. The loops below register, detect and
    // compare options from this list, so a further table needs only a new row in this method.
    const QList<QPair<QCommandLineOption, OVFoodDatabaseFileBuilder::Table>> nationalTables{
        {QCommandLineOption(QStringLiteral("swiss-foods"),
                            QStringLiteral("Folder of the Swiss food composition table: writes a food-database file of "
                                           "it alone."),
                            QStringLiteral("folder")),
         OVFoodDatabaseFileBuilder::Table::Swiss},
        {QCommandLineOption(QStringLiteral("canadian-foods"),
                            QStringLiteral("Folder of the Canadian Nutrient File: writes a food-database file of it "
                                           "alone."),
                            QStringLiteral("folder")),
         OVFoodDatabaseFileBuilder::Table::Canadian},
        {QCommandLineOption(QStringLiteral("german-foods"),
                            QStringLiteral("Folder of the German federal food code: writes a food-database file of it "
                                           "alone."),
                            QStringLiteral("folder")),
         OVFoodDatabaseFileBuilder::Table::German},
    };
    const QCommandLineOption exportNames(QStringLiteral("export-names"),
                                         QStringLiteral("Folder for the English food and portion name files."),
                                         QStringLiteral("folder"));
    parser.addOptions(
        {usFoods, countries, activityTypes, brandFoods, brandWebsite, output, verbose, check, exportNames});
    for (const auto& [option, table] : nationalTables)
        parser.addOption(option);

    // parse() reports an unknown option or a missing value by returning false, where process()
    // would end the program. This leaves the output stream and the exit code to the caller.
    if (!parser.parse(arguments)) {
        m_message = parser.errorText() + u'\n' + parser.helpText();
        return Outcome::Invalid;
    }
    // Help is handled before the required options are checked, so "--help" alone shows the usage
    // instead of a list of missing options. A parse error still comes first: "--help" with an
    // unknown option is Invalid.
    if (parser.isSet(help)) {
        m_message = parser.helpText();
        return Outcome::ShowHelp;
    }
    // No argument may stand alone. This also catches a path with an unquoted space: "--output my
    // store" sets the output to "my" and leaves "store" here.
    if (!parser.positionalArguments().isEmpty()) {
        m_message = QStringLiteral("Unexpected arguments: %1\n").arg(parser.positionalArguments().join(u' ')) +
                    parser.helpText();
        return Outcome::Invalid;
    }
    // The output path and the log switch belong to both modes, so they are read before the modes
    // part.
    m_outputPath = parser.value(output);
    m_verbose = parser.isSet(verbose);
    QStringList nationalOptions;
    // With several national options the last in the list would stay in the members, but the check
    // below then returns Invalid.
    for (const auto& [option, table] : nationalTables) {
        if (parser.isSet(option)) {
            nationalOptions.append(QStringLiteral("--") + option.names().constFirst());
            m_foodDatabaseTable = table;
            m_foodDatabaseFolder = parser.value(option);
        }
    }
    if (!nationalOptions.isEmpty()) {
        // A single national option is no conflict, so the list starts empty and only shipped-store
        // options can fill it. With two or more, all of them are named: "--swiss-foods a
        // --german-foods b --check" reports "--swiss-foods, --german-foods, --check".
        QStringList conflicting = nationalOptions.size() > 1 ? nationalOptions : QStringList();
        // --output and --verbose are left out of this list because they are valid in both modes.
        for (const QCommandLineOption& shippedOnly :
             {usFoods, countries, activityTypes, brandFoods, brandWebsite, check, exportNames}) {
            if (parser.isSet(shippedOnly))
                conflicting.append(QStringLiteral("--") + shippedOnly.names().constFirst());
        }
        if (!conflicting.isEmpty()) {
            m_message = QStringLiteral("A food-database file is built from one table alone; remove: %1\n")
                            .arg(conflicting.join(QStringLiteral(", "))) +
                        parser.helpText();
            return Outcome::Invalid;
        }
        // value() is empty both when the option is absent and when it was given an empty value, so
        // both count as missing.
        if (m_outputPath.isEmpty()) {
            m_message = QStringLiteral("Missing options: --output\n") + parser.helpText();
            return Outcome::Invalid;
        }
        // --export-names was refused above, so the export folder has not been set by this call and
        // main() has no names to export.
        return Outcome::BuildFoodDatabase;
    }
    // All missing options are collected before returning, so the user sees them in one message. An
    // empty value counts as missing here too.
    QStringList missing;
    for (const QCommandLineOption& required : {usFoods, countries, activityTypes, output}) {
        if (parser.value(required).isEmpty())
            missing.append(QStringLiteral("--") + required.names().constFirst());
    }
    if (!missing.isEmpty()) {
        m_message = QStringLiteral("Missing options: %1\n").arg(missing.join(QStringLiteral(", "))) + parser.helpText();
        return Outcome::Invalid;
    }
    // Designated initialisers must follow the order in which Inputs declares its members. The
    // brand options were not checked above, and an absent one gives an empty string.
    m_inputs = {.usFoodFolder = parser.value(usFoods),
                .countryListPath = parser.value(countries),
                .activityTypeListPath = parser.value(activityTypes),
                .brandFoodListPath = parser.value(brandFoods),
                .brandWebsite = parser.value(brandWebsite),
                .diagnostics = parser.isSet(check)};
    // This stays empty when the option is absent, which main() takes as no export.
    m_exportFolder = parser.value(exportNames);
    return Outcome::Build;
}
