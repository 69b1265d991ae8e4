#pragma once

#include "fooddatabases/OVFoodDatabaseFileBuilder.h"
#include "fooddatabases/OVShippedStoreBuilder.h"

#include <QString>
#include <QStringList>

// The command line of the store builder:
//   orvella_store_builder --us-foods <folder> --countries <file> --activity-types <file>
//                         [--brand-foods <file> [--brand-website <address>]] --output <file> [--verbose] [--check]
//                         [--export-names <folder>]
// or, for a food-database file of one national table:
//   orvella_store_builder (--swiss-foods | --canadian-foods | --german-foods) <folder> --output <file> [--verbose]
class StoreBuilderOptions
{
public:
    enum class Outcome
    {
        Build,             // every option needed is there
        BuildFoodDatabase, // a food-database file: foodDatabaseTable() from foodDatabaseFolder()
        ShowHelp,          // --help: message() holds the usage
        Invalid,           // message() says what is wrong, followed by the usage
    };

    // `arguments` includes the program name first, as QCoreApplication::arguments() gives it.
    Outcome parse(const QStringList& arguments);

    const QString& message() const { return m_message; }
    const OVShippedStoreBuilder::Inputs& inputs() const { return m_inputs; }
    const QString& outputPath() const { return m_outputPath; }
    OVFoodDatabaseFileBuilder::Table foodDatabaseTable() const { return m_foodDatabaseTable; }
    const QString& foodDatabaseFolder() const { return m_foodDatabaseFolder; }
    // Whether the builder's log lines are shown.
    bool verbose() const { return m_verbose; }
    // Where the English food and portion name files of the built store go; empty for none.
    const QString& exportFolder() const { return m_exportFolder; }

private:
    QString m_message;
    OVShippedStoreBuilder::Inputs m_inputs;
    QString m_outputPath;
    OVFoodDatabaseFileBuilder::Table m_foodDatabaseTable = OVFoodDatabaseFileBuilder::Table::Swiss;
    QString m_foodDatabaseFolder;
    bool m_verbose = false;
    QString m_exportFolder;
};
