/*
 * Picks one MAC address out of the computer's network interfaces and writes it in one fixed
 * spelling. The choice works on plain descriptions, which systemInterfaces() fills from Qt, so it
 * does not depend on live interfaces. Each address text is parsed to bytes and formatted again, so
 * capitals or dashes in the input do not show in the result.
 */
#include "platform/services/HardwareAddress.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int addressSize = 6;

bool isEthernetLike(QNetworkInterface::InterfaceType type)
{
    return type == QNetworkInterface::Ethernet || type == QNetworkInterface::Wifi;
}

// An empty array counts as all zeros too, since std::all_of is true for an empty range.
bool isAllZero(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == 0; });
}

} // namespace

QString HardwareAddress::primaryAddress()
{
    return choose(systemInterfaces());
}

QString HardwareAddress::choose(const QList<NetworkInterfaceDescription>& interfaces)
{
    for (const NetworkInterfaceDescription& interface : interfaces) {
        if (!isEthernetLike(interface.type) || !interface.up || interface.loopback)
            continue;
        const QByteArray bytes = parse(interface.hardwareAddress);
        if (!bytes.isEmpty() && !isAllZero(bytes))
            return format(bytes);
    }
    return {};
}

QString HardwareAddress::format(const QByteArray& bytes)
{
    if (bytes.size() != addressSize)
        return {};
    return QString::fromLatin1(bytes.toHex(':'));
}

QByteArray HardwareAddress::parse(const QString& address)
{
    // One pair, then five more that each bring their own separator, so a mix such as
    // "AA:BB-CC:DD-EE:FF" passes too.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){%1}$").arg(addressSize - 1));
    if (!pattern.match(address).hasMatch())
        return {};
    QString digits = address;
    digits.remove(u':').remove(u'-');
    return QByteArray::fromHex(digits.toLatin1());
}

QList<NetworkInterfaceDescription> HardwareAddress::systemInterfaces()
{
    QList<NetworkInterfaceDescription> descriptions;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        descriptions.append({interface.name(), interface.type(), flags.testFlag(QNetworkInterface::IsUp),
                             flags.testFlag(QNetworkInterface::IsLoopBack), interface.hardwareAddress()});
    }
    return descriptions;
}
