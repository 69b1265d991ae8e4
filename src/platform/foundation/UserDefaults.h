#pragma once

#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The user's preferences: an INI file read and written through QSettings, over a layer of registered defaults
// that is never written to the file. Values read back from the file are texts; the typed getters convert them.
// Keys must not contain "/" (QSettings reads it as a group separator). Safe to use from any thread.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // The file name (without ".conf") of the application's preferences in the XDG config folder.
    static inline const QString applicationDomain = QStringLiteral("de.brenwick.Orvella");

    explicit UserDefaults(const QString& filePath);

    // The application's preferences: applicationDomain in configFolder(), or the file set for testing.
    static UserDefaults& standardUserDefaults();
    // Points the shared instance at `filePath` and forgets its registered defaults; connections to it stay.
    static void setStandardUserDefaultsFile(const QString& filePath);

    // The XDG config folder (~/.config) and the preferences file of a domain in it.
    static QString configFolder();
    static QString domainFile(const QString& domain, const QString& folder = configFolder());
    // Renames the preferences file of `oldDomain` to that of `newDomain`, once: only when the old one exists and
    // the new one does not; call it before the shared instance is first used. True when a file was moved.
    static bool moveDomain(const QString& oldDomain, const QString& newDomain, const QString& folder = configFolder());

    QString filePath() const;

    // Merged into the registered defaults; keys already registered take the new values.
    void registerDefaults(const QVariantMap& defaults);

    // The value set in the file, else the registered default, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    // Texts read as numbers leniently ("12.5" -> 12); a text is true when, after blanks, a sign and zeros, it
    // starts with Y, y, T, t or a digit 1-9 ("true", "YES", "1").
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // A null text when there is no value.
    QString stringForKey(const QString& key) const;

    // An invalid value removes the key.
    void setValue(const QString& key, const QVariant& value);
    void removeObjectForKey(const QString& key);
    // Writes pending changes to the file and reads changes made by others; false when the file cannot be written.
    bool synchronize();

signals:
    // After every write or removal of the key, on the writing thread.
    void changed(const QString& key);

private:
    void openFile(const QString& filePath);

    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registeredDefaults;
};
