#pragma once

#include <QList>
#include <QString>

#include <optional>

// A food-name or portion-name translation file: UTF-8 lines of a code, "##" and a text, separated by line feeds.
class OVTranslationFile
{
public:
    struct Line
    {
        QStringList parts; // the pieces between "##"
        bool usable() const { return parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty(); }
        QString code() const { return parts.value(0); }
        QString text() const { return parts.value(1); }
    };

    // "FoodNames" or "FoodPortionNames" of a localisation: below folder/<localisation>/ when a folder is given,
    // else among the application's resources.
    static QString path(const QString& name, const QString& localization, const QString& folder);
    // Every line, the empty piece after the final line feed included; nullopt when the file cannot be read.
    static std::optional<QList<Line>> read(const QString& path);
};
