/*
 * Ties a tool window to a stored visibility flag and to the start and end of report computations.
 * The flag is written in two places: toggleInspector writes it for its own opening and closing,
 * and the event filter for a close that comes from the window system. restoreVisibility only reads
 * it.
 */
#include "journal/ui/OVNutrientInspectorController.h"

#include "journal/OVNutrientInspector.h"
#include "journal/OVNutrientInspectorModel.h"
#include "journal/ui/OVNutrientDescriptionsTableView.h"
#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

const QSize panelSize(460, 600);

} // namespace

OVNutrientInspectorController::OVNutrientInspectorController(OVNutrientInspector& inspector, QWidget* mainWindow,
                                                             UserDefaults& defaults)
    : QObject(mainWindow)
    , m_defaults(defaults)
    , m_panel(new QWidget(mainWindow, Qt::Tool))
    , m_model(new OVNutrientInspectorModel(inspector, this))
    , m_table(new OVNutrientDescriptionsTableView(m_panel))
    , m_progressIndicator(new QProgressBar(m_panel))
{
    m_panel->setObjectName(QStringLiteral("nutrientsInspectorPanel"));
    m_panel->setWindowTitle(inspector.title());
    m_panel->resize(panelSize);
    m_table->setObjectName(QStringLiteral("nutrientDescriptionsTableView"));
    m_table->setModel(m_model);
    // Indeterminate.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The table takes all spare height; the indicator takes room only while it is shown.
    layout->addWidget(m_table, 1);
    layout->addWidget(m_progressIndicator);
    connect(&inspector, &OVNutrientInspector::titleChanged, m_panel, &QWidget::setWindowTitle);
    m_panel->installEventFilter(this);
}

OVNutrientInspectorController::~OVNutrientInspectorController()
{
    // Uses the panel, so the panel must still exist when the controller is destroyed.
    m_panel->removeEventFilter(this);
}

void OVNutrientInspectorController::toggleInspector()
{
    const bool show = !m_panel->isVisible();
    // Stored here because close() sends a close event that is not spontaneous, which the event
    // filter leaves alone.
    m_defaults.setValue(visibleKey, show);
    if (!show) {
        m_panel->close();
        return;
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void OVNutrientInspectorController::restoreVisibility()
{
    // Writes nothing back and, unlike toggleInspector, does not ask for the panel to be raised or
    // activated.
    if (m_defaults.boolForKey(visibleKey))
        m_panel->show();
}

void OVNutrientInspectorController::operationStarted()
{
    m_progressIndicator->show();
}

void OVNutrientInspectorController::operationFinished(const std::optional<OVNutrientAverages>&)
{
    // The result is not looked at: the indicator goes away whether or not there are averages.
    m_progressIndicator->hide();
}

bool OVNutrientInspectorController::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's own close button. The application closes every window as it ends, which is no choice of the
    // user's: that close event does not come from the window system.
    if (watched == m_panel && event->type() == QEvent::Close && event->spontaneous())
        m_defaults.setValue(visibleKey, false);
    // The event is passed on, so the panel still closes after the flag is stored.
    return QObject::eventFilter(watched, event);
}
