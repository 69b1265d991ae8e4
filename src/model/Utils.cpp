#include "model/Utils.h"

#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/services/HardwareAddress.h"

#include <QUuid>

#include <cmath>

QString Utils::stringWithUUID()
{
    // Upper-cased as bytes: the UUID text is ASCII, and QString's Unicode case mapping is many times slower.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper());
}

QString Utils::urlencode(const QString& text)
{
    QString encoded = text;
    encoded.replace(QLatin1String("%"), QLatin1String("%25"));
    // A form decoder reads a bare "+" as a space: "a+b@example.org" would reach the service as another address.
    encoded.replace(QLatin1String("+"), QLatin1String("%2B"));
    encoded.replace(QLatin1String("&"), QLatin1String("%26"));
    encoded.replace(QLatin1String("?"), QLatin1String("%3F"));
    encoded.replace(QLatin1String("/"), QLatin1String("%2F"));
    return encoded;
}

QString Utils::getEntityIdString(const QVariant& number)
{
    const double value =
        number.typeId() == QMetaType::QString ? NumberParsing::leadingDouble(number.toString()) : number.toDouble();
    return QString::number(static_cast<qint64>(std::llround(value)));
}

QString Utils::getInstallationCode()
{
    if (const std::optional<QString> code = OVSettings::getString(installationCodeKey))
        return *code;
    const QString code = stringWithUUID();
    OVSettings::putString(installationCodeKey, code, OVStoreStack::shared().managedObjectContext());
    return code;
}

QString Utils::getMACAddr()
{
    const QString address = HardwareAddress::primaryAddress();
    Log::debug(lcModel, QStringLiteral("MAC address: %1").arg(address.isNull() ? QStringLiteral("(null)") : address));
    return address;
}
