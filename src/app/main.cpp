/*
 * Starts the application and runs its event loop. The controller is built first because its
 * support folder identifies the instance to claim; only the process that owns the claim goes on to
 * launch. The presenter and the signal connections are in place before launching begins, so that
 * errors, open requests and quit approvals raised during launch have a receiver.
 */
#include "journal/ui/OVAppController.h"
#include "model/OVUserDataMigrator.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Resources.h"
#include "platform/services/SingleInstance.h"
#include "platform/services/TerminationSignals.h"
#include "platform/ui/WidgetPresenter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    // The desktop entry "orvella.desktop": where the desktop finds the name and icon of the running application.
    QApplication::setDesktopFileName(QStringLiteral("orvella"));
    // Drops the program name; QApplication has already removed the options it handles itself, so
    // the rest is taken as files to open.
    const QStringList paths = QApplication::arguments().mid(1);

    const QString shippedStorePath =
        Resources::pathForResource(QStringLiteral("Orvella"), QStringLiteral("orvelladata"));
    OVAppController controller({.store = {.applicationSupportRoot = Paths::applicationSupportRoot(),
                                          .shippedStorePath = shippedStorePath,
                                          .migratorFactory = OVUserDataMigrator::factory(shippedStorePath)},
                                .foodDatabaseFolder = {}});

    // One store, one process: a second start hands its files to the first and ends.
    SingleInstance instance(controller.applicationSupportFolder());
    switch (instance.claim(paths)) {
    case SingleInstance::Claim::Owner:
        break;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Unreachable:
        Log::critical(lcApp, QStringLiteral("Orvella is already running on this journal but does not answer."));
        return 1;
    }

    WidgetPresenter presenter;
    Presenter::install(&presenter);
    QObject::connect(&instance, &SingleInstance::openRequested, &controller, &OVAppController::openFiles);
    // Queued: a quit approved while the main window closes lets the close finish first.
    QObject::connect(&controller, &OVAppController::terminationApproved, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &controller,
                     &OVAppController::terminateWithoutAsking);

    controller.applicationDidFinishLaunching();
    // Files named at the start are opened only once launching has finished.
    if (!paths.isEmpty())
        controller.openFiles(paths);
    const int status = QApplication::exec();
    // The presenter is a local declared after the controller, so it is destroyed before it.
    // Uninstalling it here keeps the controller's destruction from reaching a dead presenter.
    Presenter::install(nullptr);
    return status;
}
