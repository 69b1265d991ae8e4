#pragma once

#include <QList>
#include <QNetworkInterface>
#include <QString>

// What the choice of the installation's hardware address needs to know of one network interface.
struct NetworkInterfaceDescription
{
    QString name;
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    bool up = false;
    bool loopback = false;
    // As Qt writes it: "AA:BB:CC:DD:EE:FF".
    QString hardwareAddress;
};

// The hardware (MAC) address that identifies this installation to the synchronisation service.
class HardwareAddress
{
public:
    // The address of the first suitable interface of this computer, "aa:bb:cc:dd:ee:ff"; a null text when none.
    static QString primaryAddress();

    // The first interface in `interfaces` that is Ethernet or Wi-Fi, up, not a loopback and has a six-byte
    // address other than all zeros, written as "aa:bb:cc:dd:ee:ff"; a null text when there is none.
    static QString choose(const QList<NetworkInterfaceDescription>& interfaces);

    // Six bytes as lower-case two-digit hexadecimal numbers separated by colons; a null text for any other size.
    static QString format(const QByteArray& bytes);

    // The six bytes of an address written with colons or dashes in either case; empty when it is not one.
    static QByteArray parse(const QString& address);

    static QList<NetworkInterfaceDescription> systemInterfaces();
};
