#include "platform/ui/Icons.h"

#include "platform/ui/SvgImage.h"

QIcon Icons::named(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(SvgImage::resourcePath(name)));
}

QIcon Icons::application()
{
    return named(QStringLiteral("orvella"));
}
