/*
 * Drives the sheet for entering a body weight and its components for a day's morning or evening.
 * User input goes from the rulers into the sheet model and from there to the labels, chart and
 * BMI; in the other direction setTime() looks up the stored record and pushes its values out to
 * the widgets. The selected day lives in the configuration, the time of day in the sheet's morning
 * button, and the record being edited in a handle that is null while nothing is stored. The sheet
 * must be loaded before its widgets are used.
 */
#include "journal/ui/OVWeightController.h"

#include "journal/OVBodyComponents.h"
#include "journal/OVCalendarWeek.h"
#include "journal/ui/OVAppController.h"
#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVColouredBGView.h"
#include "journal/ui/OVDateDisplayView.h"
#include "journal/ui/OVImageButton.h"
#include "journal/ui/OVPieChart.h"
#include "journal/ui/OVRulerView.h"
#include "journal/ui/OVTextButton.h"
#include "journal/ui/OVTimePanelController.h"
#include "journal/ui/OVWeightDataView.h"
#include "journal/ui/OVWeightSheet.h"
#include "model/OVBodyData.h"
#include "model/OVChangesManager.h"
#include "model/OVDateUtil.h"
#include "model/OVUser.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"

#include <QLabel>

namespace {

// The component rows, in the extended part's y-up coordinates: rulers at x 106, labels at x 300, each row 32
// high with 2 points between, centred vertically.
constexpr qreal rulerX = 106;
constexpr qreal rulerWidth = 192;
constexpr qreal rowHeight = 32;
// The row height plus the gap of 2; it has to change together with rowHeight.
constexpr qreal rowPitch = 34;
constexpr qreal labelX = 300;
constexpr qreal labelWidth = 100;
constexpr qreal labelHeight = 17;
// Puts the label at 9 to 26 within a row's 32 points.
constexpr qreal labelRise = 9;

} // namespace

// The defaults are held by reference and must outlive the controller. The model gets its
// components and preferences here, before there is a sheet.
OVWeightController::OVWeightController(Configuration configuration, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_defaults(defaults)
    , m_model(OVBodyComponents::shownComponents(defaults),
              static_cast<int>(defaults.integerForKey(OVBodyComponents::weightUnitKey)),
              static_cast<int>(defaults.integerForKey(OVBodyComponents::absoluteRelativeKey)))
{}

OVWeightController::~OVWeightController()
{
    delete m_sheet;
}

void OVWeightController::setupUserDefaultWeightComponentPrefs()
{
    OVBodyComponents::setupUserDefaultWeightComponentPrefs(m_defaults);
}

// The widgets get the date first, then setTime() loads the morning's record, so the sheet is
// already filled when it opens. If the week strip announces the date set here, the handler in
// loadNib() finds the day unchanged and returns.
void OVWeightController::showWeightSheet()
{
    loadNib();
    const QDateTime date = m_configuration.selectedDate();
    m_sheet->dateDisplayView()->setDate(date);
    m_sheet->calendarView()->setCurrentDate(date);
    setTime(BodyDataMorningSequenceNumber);
    m_sheet->open();
}

void OVWeightController::showWeightSheetForDate(const QDateTime& date)
{
    // Must precede the call below, which reads the date back from the configuration.
    m_configuration.setSelectedDate(date);
    showWeightSheet();
}

void OVWeightController::expandOrColapseSheet()
{
    // The expand button's state is the source here, with 1 meaning expanded; the sheet is made to
    // follow it.
    if (m_sheet)
        m_sheet->setExtended(m_sheet->expandButton()->state() == 1);
}

void OVWeightController::expandSheet()
{
    loadNib();
    if (m_sheet->expandButton()->state() == 1)
        return;
    // No click is involved, so button and sheet are both set to keep them in step.
    m_sheet->expandButton()->setState(1);
    m_sheet->setExtended(true);
}

void OVWeightController::addWeight()
{
    // A record found by setTime() is updated in place; a new one is inserted only when that day
    // and time have none.
    OVBodyData* record = currentBodyData();
    if (!record) {
        record = OVBodyData::insertNewBodyDataIntoMOC(m_configuration.context, m_configuration.currentUser());
        // Day and sequence number are the keys setTime() searches by, and they are filled in
        // before the insertion is logged.
        record->setConsumedOnDay(selectedDay());
        record->setSequenceNumber(selectedBodyDataSequenceNumber());
        if (OVChangesManager* changes = OVChangesManager::forContext(m_configuration.context))
            changes->logInsertedChange(record->bodyDataId(), OVBodyData::entityName, record);
        // Remembering the new record makes a second OK update it instead of inserting another.
        m_currentBodyData = store::ObjectHandle(record);
    }
    m_model.storeInto(*record, m_sheet->isExtended());
    m_sheet->noValueLabel()->hide();
    hideWeightSheet();
    // Posted last, when the values are stored and the sheet has been put away.
    NotificationCenter::defaultCenter().postNotification(weightChangedNotification, this);
}

void OVWeightController::cancel()
{
    hideWeightSheet();
}

// Selects morning or evening and reloads the sheet from the store; a number other than the
// morning's counts as evening. The order matters: the buttons come first because
// selectedBodyDataSequenceNumber() reads them, the record handle is set before initRulers() uses
// it, and the BMI follows once the model holds the new weight.
void OVWeightController::setTime(int sequenceNumber)
{
    loadNib();
    const bool morning = sequenceNumber == BodyDataMorningSequenceNumber;
    m_sheet->morningButton()->setState(morning ? 1 : 0);
    m_sheet->eveningButton()->setState(morning ? 0 : 1);
    OVBodyData* record = OVBodyData::getBodyDataForUser(m_configuration.currentUser(), selectedDay(),
                                                        selectedBodyDataSequenceNumber(), m_configuration.context);
    m_currentBodyData = store::ObjectHandle(record);
    m_crtSequenceNumber = selectedBodyDataSequenceNumber();
    initRulers();
    updateBMI();
    m_sheet->noValueLabel()->setVisible(!record);
    m_sheet->calendarView()->reloadCalendar();
}

int OVWeightController::selectedBodyDataSequenceNumber() const
{
    // Gives the evening number as long as there is no sheet.
    return m_sheet && m_sheet->morningButton()->state() == 1 ? BodyDataMorningSequenceNumber
                                                             : BodyDataEveningSequenceNumber;
}

// Answers the week strip, for which loadNib() registers this controller as the provider of date
// states.
int OVWeightController::getStateForDate(const QDateTime& date)
{
    return getNumberOfEnteredWeightsForDate(date) > 0 ? OVCalendarWeek::HasData : OVCalendarWeek::HasNoData;
}

int OVWeightController::getNumberOfEnteredWeightsForDate(const QDateTime& date)
{
    return OVWeightSheetModel::numberOfEnteredWeights(m_configuration.context, m_configuration.currentUser(),
                                                      OVDateUtil::getDateStringForDate(date));
}

OVBodyData* OVWeightController::currentBodyData() const
{
    // Both setTime() and addWeight() fill the handle with an OVBodyData or null, which is what the
    // cast relies on.
    return static_cast<OVBodyData*>(m_currentBodyData.get());
}

void OVWeightController::loadNib()
{
    // Keeps the connections below from being made twice. It also ends a recursion:
    // loadWeightComponents() at the end calls setTime(), which calls this method again and finds
    // the sheet already assigned.
    if (m_sheet)
        return;
    m_sheet = new OVWeightSheet(m_configuration.mainWindow());
    m_sheet->calendarView()->setDateStateProvider(this);
    connect(m_sheet->rulerView(), &OVRulerView::valueChanged, this, &OVWeightController::weightRulerChanged);
    connect(&m_defaults, &UserDefaults::changed, this, &OVWeightController::userDefaultChanged);
    // Changed user data rebuilds the component rows from the current preferences.
    NotificationCenter::defaultCenter().addObserver(OVUser::userDataChangedNotification, this,
                                                    [this](const Notification&) { loadWeightComponents(false); });
    connect(m_sheet->morningButton(), &OVImageButton::clicked, this,
            [this] { setTime(BodyDataMorningSequenceNumber); });
    connect(m_sheet->eveningButton(), &OVImageButton::clicked, this,
            [this] { setTime(BodyDataEveningSequenceNumber); });
    connect(m_sheet->expandButton(), &OVImageButton::clicked, this, &OVWeightController::expandOrColapseSheet);
    connect(m_sheet->okButton(), &QAbstractButton::clicked, this, &OVWeightController::addWeight);
    connect(m_sheet->cancelButton(), &QAbstractButton::clicked, this, &OVWeightController::cancel);
    // Escape has put the sheet away already.
    connect(m_sheet, &QDialog::rejected, this,
            [] { OVTimePanelController::sharedTimePanelController().hideTimePanel(); });
    // Another day of the sheet's week strip becomes the selected date.
    connect(m_sheet->calendarView(), &OVCalendarView::currentDateChanged, this, [this](const QDateTime& date) {
        // Days are compared as strings, so another time on the same day changes nothing. The
        // chosen morning or evening is kept when the day changes.
        if (OVDateUtil::getDateStringForDate(date) == selectedDay())
            return;
        m_configuration.setSelectedDate(date);
        m_sheet->dateDisplayView()->setDate(date);
        setTime(selectedBodyDataSequenceNumber());
    });
    // Undo, redo and merged changes can alter or remove the record on display, so an open sheet
    // looks it up again.
    store::UndoManager& undoManager = m_configuration.context->undoManager();
    for (const auto done : {&store::UndoManager::didUndo, &store::UndoManager::didRedo})
        connect(&undoManager, done, this, &OVWeightController::reloadOpenSheet);
    connect(m_configuration.context, &store::ObjectContext::didMergeChanges, this,
            &OVWeightController::reloadOpenSheet);
    // Comes last because it ends in setTime(), which fills the widgets set up above.
    loadWeightComponents(true);
}

void OVWeightController::loadWeightComponents(bool firstLoad)
{
    if (!firstLoad) {
        // Each ruler's connection carries a fixed row number, so the rows are made anew rather
        // than rearranged when the shown components change.
        qDeleteAll(m_rulers);
        qDeleteAll(m_labels);
        m_rulers.clear();
        m_labels.clear();
    }
    m_model.setShownComponents(OVBodyComponents::shownComponents(m_defaults));
    const QList<int>& shown = m_model.shownComponents();
    const qreal height = OVWeightSheet::extendedHeight;
    // The bottom of the top row, in y-up coordinates. Three rows take 3 * 32 + 2 * 2 = 100 points:
    // the first bottom is height / 2 + 51 - 33 = height / 2 + 18, the last is 68 lower at height /
    // 2 - 50, and the top edge lies at height / 2 + 50, so the block is centred.
    const qreal firstRowBottom = height / 2 + rowPitch / 2 * shown.size() - (rowHeight + 1);
    QWidget* extendedView = m_sheet->extendedView();
    for (int row = 0; row < shown.size(); ++row) {
        const qreal bottom = firstRowBottom - rowPitch * row;
        auto* ruler = new OVRulerView(extendedView);
        ruler->setGeometry(BottomLeftGeometry::toQt(QRectF(rulerX, bottom, rulerWidth, rowHeight), height).toRect());
        auto* label = new QLabel(extendedView);
        label->setGeometry(
            BottomLeftGeometry::toQt(QRectF(labelX, bottom + labelRise, labelWidth, labelHeight), height).toRect());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, OVBodyComponents::components().at(shown.at(row)).color);
        label->setPalette(palette);
        // Child widgets added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        ruler->show();
        label->show();
        // The row is captured by value; it indexes the rulers, the labels and the model's
        // component list alike, so all three must keep the same order.
        connect(ruler, &OVRulerView::valueChanged, this,
                [this, row](float value) { componentRulerChanged(row, value); });
        m_rulers.append(ruler);
        m_labels.append(label);
    }
    setTime(BodyDataMorningSequenceNumber);
}

void OVWeightController::initRulers()
{
    // Without a record for this day and time, the last entered one supplies starting values. The
    // handle stays null, so OK still inserts a new record and leaves the older one as it was.
    OVBodyData* source = currentBodyData();
    if (!source)
        source = OVBodyData::getLastEnteredBodyDataForUser(m_configuration.currentUser(), m_configuration.context);
    m_model.initRulers(source, static_cast<int>(m_defaults.integerForKey(OVBodyComponents::weightUnitKey)),
                       static_cast<int>(m_defaults.integerForKey(OVBodyComponents::absoluteRelativeKey)));
    showModel();
}

// Copies the model's state into the widgets. Setting a ruler emits valueChanged, and the flag
// makes both change handlers ignore it; otherwise values would be written back into the model
// while it is only half shown.
void OVWeightController::showModel()
{
    m_showingModel = true;
    const auto show = [](OVRulerView* ruler, const OVWeightRulerState& state) {
        // The range goes first because setValue() clamps to it: on a new ruler, which ends at 80,
        // a value of 95 set before a maximum of 150 would become 80.
        ruler->setMinValue(state.minValue);
        ruler->setMaxValue(state.maxValue);
        ruler->setValue(state.value);
    };
    show(m_sheet->rulerView(), m_model.weightRuler());
    for (int row = 0; row < m_rulers.size(); ++row) {
        show(m_rulers.at(row), m_model.componentRulers().at(row));
        updateRulerLabel(row);
    }
    m_showingModel = false;
    // The handlers that normally refresh these views were muted above, so it is done here. The BMI
    // is left to the callers.
    m_sheet->dataView()->setUnitPref(m_model.unitPreference());
    m_sheet->dataView()->setWeightValue(m_model.weightRuler().value);
    updatePieChart();
}

void OVWeightController::updateRulerLabel(int row)
{
    m_labels.at(row)->setText(m_model.componentLabel(row));
}

void OVWeightController::updatePieChart()
{
    m_sheet->pieChart()->setChartData(m_model.pieChartData());
}

void OVWeightController::updateBMI()
{
    const OVUser* user = m_configuration.currentUser();
    // Without a user there is no height to compute with, and the BMI on display stays as it is.
    if (!user || !m_sheet)
        return;
    m_sheet->dateDisplayView()->setBMI(m_model.bmi(user->prefHeight()));
}

void OVWeightController::hideWeightSheet()
{
    // Both OK and Cancel end here. Finishing with Accepted does not emit rejected, so the handler
    // that hides the time panel on Escape does not run and the panel is hidden here.
    OVTimePanelController::sharedTimePanelController().hideTimePanel();
    if (m_sheet)
        m_sheet->done(QDialog::Accepted);
}

void OVWeightController::userDefaultChanged(const QString& key)
{
    if (key == OVBodyComponents::weightUnitKey) {
        const int unit = static_cast<int>(m_defaults.integerForKey(key));
        // Stops when the model already uses this unit, so the values are not converted a second
        // time.
        if (unit == m_model.unitPreference())
            return;
        m_model.changeUnit(unit);
        showModel();
        updateBMI();
    } else if (key == OVBodyComponents::absoluteRelativeKey) {
        const int mode = static_cast<int>(m_defaults.integerForKey(key));
        if (mode == m_model.absoluteRelativePreference())
            return;
        m_model.changeAbsoluteRelative(mode);
        showModel();
    }
}

void OVWeightController::weightRulerChanged(float value)
{
    if (m_showingModel)
        return;
    m_model.setWeightValue(value);
    // The value is read back from the model, so the view shows what the model kept rather than the
    // raw ruler value.
    m_sheet->dataView()->setWeightValue(m_model.weightRuler().value);
    updateBMI();
    updatePieChart();
}

// A component affects its own label and the chart; the BMI is refreshed only when the total weight
// changes.
void OVWeightController::componentRulerChanged(int row, float value)
{
    if (m_showingModel)
        return;
    m_model.setComponentValue(row, value);
    updateRulerLabel(row);
    updatePieChart();
}

void OVWeightController::reloadOpenSheet()
{
    // A hidden sheet can wait, since showWeightSheet() looks the record up again. An open one
    // keeps its morning or evening choice.
    if (m_sheet && m_sheet->isVisible())
        setTime(selectedBodyDataSequenceNumber());
}

// The day in the string form used for looking up records, for storing new ones and for comparing
// days.
QString OVWeightController::selectedDay() const
{
    return OVDateUtil::getDateStringForDate(m_configuration.selectedDate());
}
