/*
 * Builds a preferences page whose controls write to the user defaults with each click, while the
 * rest of the program is told later and only once. The radio groups store through
 * updateDefaultsKey() and the check boxes through setDefaultsKey(); both end in enableCommit(),
 * which raises m_commitButtonEnabled. commitChanges() posts a single notification for however many
 * choices were made and lowers the flag again. loadView() has to run before willBeDisplayed() and
 * the click handlers, because they use the widget pointers it fills in without testing them.
 */
#include "preferences/ui/OVDimensionsPreferencesModule.h"

#include "model/OVUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidget>

namespace {

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

// A radio group whose buttons carry the stored values as their ids.
QButtonGroup* addMatrix(QWidget* parent, QVBoxLayout* layout, const char* titleKey,
                        const QList<QPair<int, const char*>>& cells)
{
    auto* box = new QGroupBox(text(titleKey), parent);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const auto& [tag, titleKeyOfCell] : cells) {
        auto* cell = new QRadioButton(ControlTitle::localized(QString::fromLatin1(titleKeyOfCell)), box);
        // The id works in both directions: idClicked hands it on to be stored, and update() looks
        // up the button by the stored number. A stored 1 in the units group therefore checks the
        // imperial button.
        group->addButton(cell, tag);
        boxLayout->addWidget(cell);
    }
    layout->addWidget(box);
    return group;
}

} // namespace

QString OVDimensionsPreferencesModule::title() const
{
    return text("OV_Prefs_Dimensions");
}

QIcon OVDimensionsPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("orvella-dimensions"));
}

QWidget* OVDimensionsPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("dimensionsPreferencesView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 20, 24, 20);
    m_unitMatrix =
        addMatrix(view, layout, "OV_Prefs_Units", {{0, "OV_Prefs_UnitsMetric"}, {1, "OV_Prefs_UnitsImperial"}});
    // idClicked comes from clicks only, not from setChecked(), so update() can select a button
    // without enabling Apply.
    connect(m_unitMatrix, &QButtonGroup::idClicked, this, [this](int tag) { updateDefaultsKey(weightUnitKey, tag); });
    m_otherWeightUnitMatrix =
        addMatrix(view, layout, "OV_Prefs_BodyComponentsAs",
                  {{0, "OV_Prefs_BodyComponentsAbsolute"}, {1, "OV_Prefs_BodyComponentsRelative"}});
    connect(m_otherWeightUnitMatrix, &QButtonGroup::idClicked, this,
            [this](int tag) { updateDefaultsKey(otherWeightsAbsoluteRelativeKey, tag); });

    auto* components = new QGroupBox(text("OV_Prefs_BodyComponentsShown"), view);
    auto* componentsLayout = new QVBoxLayout(components);
    // The position of a title is the number of its option, so the order has to follow
    // OVBodyComponentChoice::Option. A missing title would leave a null pointer at the end of the
    // array.
    static const std::array<const char*, OVBodyComponentChoice::optionCount> titles = {
        "Fat", "Water", "Bones", "Muscle", "Lean Mass", "OV_Prefs_LeanMassAutoUpdate"};
    for (int option = 0; option < OVBodyComponentChoice::optionCount; ++option) {
        auto* checkBox = new QCheckBox(ControlTitle::localized(QString::fromLatin1(titles.at(option))), components);
        componentsLayout->addWidget(checkBox);
        // clicked, unlike toggled, is not emitted by setChecked(). That keeps willBeDisplayed()
        // and optionToggled() from calling optionToggled() again when they set the boxes.
        connect(checkBox, &QCheckBox::clicked, this,
                [this, option](bool on) { optionToggled(static_cast<OVBodyComponentChoice::Option>(option), on); });
        m_checkBoxes.at(option) = checkBox;
    }
    layout->addWidget(components);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_commitChangesButton = new QPushButton(ControlTitle::localized(QStringLiteral("Apply")), view);
    connect(m_commitChangesButton, &QPushButton::clicked, this, &OVDimensionsPreferencesModule::commitChanges);
    buttons->addWidget(m_commitChangesButton);
    layout->addLayout(buttons);
    // The size hint is complete only after all rows were added. A hint of 380 is widened to 460,
    // one of 520 stays.
    view->setFixedSize(qMax(view->sizeHint().width(), 460), view->sizeHint().height());
    return view;
}

void OVDimensionsPreferencesModule::willBeDisplayed()
{
    update();
    for (int option = 0; option < OVBodyComponentChoice::optionCount; ++option)
        m_checkBoxes.at(option)->setChecked(
            defaults().boolForKey(OVBodyComponentChoice::keyFor(static_cast<OVBodyComponentChoice::Option>(option))));
    // Choices not yet announced survive a change of page, so the button follows the flag and not a
    // fixed start state.
    m_commitChangesButton->setEnabled(m_commitButtonEnabled);
}

// A stored number without a button, such as 2, makes button() return null, and that group keeps
// the selection it had.
void OVDimensionsPreferencesModule::update()
{
    if (QAbstractButton* cell = m_unitMatrix->button(static_cast<int>(defaults().integerForKey(weightUnitKey))))
        cell->setChecked(true);
    if (QAbstractButton* cell = m_otherWeightUnitMatrix->button(
            static_cast<int>(defaults().integerForKey(otherWeightsAbsoluteRelativeKey))))
        cell->setChecked(true);
}

// The store is written only when the value differs, but Apply is enabled either way, so clicking
// the button that is already selected also counts as a change to announce.
void OVDimensionsPreferencesModule::updateDefaultsKey(const QString& key, int tag)
{
    if (defaults().integerForKey(key) != tag)
        defaults().setValue(key, tag);
    enableCommit();
}

void OVDimensionsPreferencesModule::setDefaultsKey(const QString& key, bool value)
{
    if (defaults().boolForKey(key) != value)
        defaults().setValue(key, value);
    enableCommit();
}

// The box and the default are set from what choose() reports, not from the click itself. Whichever
// option it names gets both, so box and stored value stay equal.
void OVDimensionsPreferencesModule::optionToggled(OVBodyComponentChoice::Option option, bool on)
{
    OVBodyComponentChoice::choose(option, on, [this](OVBodyComponentChoice::Option changed, bool shown) {
        m_checkBoxes.at(changed)->setChecked(shown);
        setDefaultsKey(OVBodyComponentChoice::keyFor(changed), shown);
    });
}

void OVDimensionsPreferencesModule::enableCommit()
{
    m_commitButtonEnabled = true;
    m_commitChangesButton->setEnabled(true);
}

// Posts whether or not a change is pending; preferencesWindowShouldClose() tests the flag first,
// so closing without changes sends nothing.
void OVDimensionsPreferencesModule::commitChanges()
{
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification);
    m_commitButtonEnabled = false;
    m_commitChangesButton->setEnabled(false);
}

bool OVDimensionsPreferencesModule::preferencesWindowShouldClose()
{
    if (m_commitButtonEnabled)
        commitChanges();
    return true;
}
