/*
 * Puts a byte buffer on disk and returns its path, aborting the program if that fails; the folder
 * is made on first use.
 */
#include "FuzzFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

QString FuzzFile::folder()
{
    static const QTemporaryDir temporary;
    if (!temporary.isValid())
        std::abort(); // no input can be handed over: every run would test nothing
    return temporary.path();
}

QString FuzzFile::write(const std::uint8_t* data, std::size_t size, const QString& fileName)
{
    const QString path = QDir(folder()).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    // The QFile destructor closes the file on return, so buffered bytes are flushed before the
    // caller reads.
    return path;
}
