#include "platform/ui/Icons.h"

QIcon Icons::named(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/images/%1.svg").arg(name)));
}

QIcon Icons::application()
{
    return named(QStringLiteral("orvella"));
}
