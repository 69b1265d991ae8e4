#pragma once

#include <QByteArray>
#include <QVariantList>

#include <optional>

// A list of plain values (texts, numbers, truth values, addresses, and lists and maps of them) as bytes, for the
// clipboard. Reading checks the bytes before Qt's stream reads them: Qt makes room for a list as long as its count
// says before it reads an element, so a damaged or hostile count would ask for gigabytes.
class VariantArchive
{
public:
    static QByteArray archive(const QVariantList& values);
    // Nothing when the bytes are not such a list.
    static std::optional<QVariantList> unarchive(const QByteArray& bytes);
};
