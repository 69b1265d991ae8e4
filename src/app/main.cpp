#include "journal/OVAppController.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/WidgetPresenter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));

    WidgetPresenter presenter;
    Presenter::install(&presenter);

    OVAppController controller(
        {.applicationSupportRoot = Paths::applicationSupportRoot(),
         .shippedStorePath = Resources::pathForResource(QStringLiteral("Orvella"), QStringLiteral("orvelladata")),
         .migratorFactory = {}});
    controller.applicationDidFinishLaunching();
    const int status = QApplication::exec();
    Presenter::install(nullptr);
    return status;
}
