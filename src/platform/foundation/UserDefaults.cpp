/*
 * Reads and writes preferences through a QSettings INI file, with registered defaults consulted
 * for keys the file lacks. The typed getters all go through objectForKey, then convert: texts by
 * lenient parsing, other values mostly by QVariant. Writes go to QSettings under the mutex and are
 * announced by the changed signal once it is released. The shared instance can be pointed at
 * another file while references to it stay valid.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/NumberParsing.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Only the first character after blanks, one sign and leading zeros decides: " -01" stops at "1"
// and is true, while "0.5" stops at "." and "000" runs out, so both are false.
bool textIsTrue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return i < text.size() && QStringView(u"YyTt123456789").contains(text[i]);
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

} // namespace

UserDefaults::UserDefaults(const QString& filePath)
{
    openFile(filePath);
}

UserDefaults& UserDefaults::standardUserDefaults()
{
    // The path matters only on the first call, which constructs the object.
    static UserDefaults shared(domainFile(applicationDomain));
    return shared;
}

void UserDefaults::setStandardUserDefaultsFile(const QString& filePath)
{
    UserDefaults& shared = standardUserDefaults();
    // Covers both the new file and the cleared defaults, so no other thread sees one without the
    // other.
    QMutexLocker locker(&shared.m_mutex);
    shared.openFile(filePath);
    shared.m_registeredDefaults.clear();
}

QString UserDefaults::configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString UserDefaults::domainFile(const QString& domain, const QString& folder)
{
    return QDir(folder).filePath(domain + QStringLiteral(".conf"));
}

bool UserDefaults::moveDomain(const QString& oldDomain, const QString& newDomain, const QString& folder)
{
    const QString oldFile = domainFile(oldDomain, folder);
    const QString newFile = domainFile(newDomain, folder);
    // An existing new file wins, so preferences already saved under the new domain are not
    // replaced.
    if (!QFile::exists(oldFile) || QFile::exists(newFile))
        return false;
    return QFile::rename(oldFile, newFile);
}

QString UserDefaults::filePath() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings->fileName();
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    QMutexLocker locker(&m_mutex);
    // Only the in-memory layer changes, so no changed signal is sent.
    m_registeredDefaults.insert(defaults);
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker locker(&m_mutex);
    const QVariant value = m_settings->value(key);
    // A registered default is returned with the type it was registered with, which is why the
    // getters check for text before converting.
    return value.isValid() ? value : m_registeredDefaults.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return isText(value) ? textIsTrue(value.toString()) : value.toBool();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isText(value))
        return NumberParsing::leadingInt64(value.toString());
    // Floating-point values are cut towards zero, as a cast does (QVariant would round them).
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return static_cast<qint64>(value.toDouble());
    return value.toLongLong();
}

float UserDefaults::floatForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return isText(value) ? NumberParsing::leadingFloat(value.toString()) : value.toFloat();
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return isText(value) ? NumberParsing::leadingDouble(value.toString()) : value.toDouble();
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.isValid() ? value.toString() : QString();
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    // removeObjectForKey takes the mutex and emits the signal itself, so this branch must run
    // before the lock below and return at once.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    {
        QMutexLocker locker(&m_mutex);
        m_settings->setValue(key, value);
    }
    // Emitted after the lock's block ends: the mutex is not recursive, so a directly connected
    // slot that reads a preference would otherwise deadlock.
    emit changed(key);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    {
        QMutexLocker locker(&m_mutex);
        m_settings->remove(key);
    }
    emit changed(key);
}

bool UserDefaults::synchronize()
{
    QMutexLocker locker(&m_mutex);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void UserDefaults::openFile(const QString& filePath)
{
    // Takes no lock itself: callers other than the constructor must hold m_mutex. Destroying the
    // replaced QSettings writes its pending changes to the old file.
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}
