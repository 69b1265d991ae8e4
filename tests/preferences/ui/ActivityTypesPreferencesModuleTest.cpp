/*
 * Drives the preferences for activity types through their buttons, table and edit sheet, as a user
 * would. SetUp inserts two shipped types, and the tests add types of their own, look at the energy
 * rates the sheet works out while typing, and delete types. Alerts are answered from a queue that
 * must be filled before the click that raises them. Additions and deletions are also looked up
 * among the pending changes.
 */
#include "PreferencesFixture.h"

#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"
#include "preferences/ui/OVActivityTypeEditSheet.h"
#include "preferences/ui/OVActivityTypesPreferencesModule.h"
#include "preferences/ui/OVPreferences.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class ActivityTypesPreferencesModuleTest : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        // The default locale belongs to the whole process. It is kept here and put back in
        // TearDown, so that the German run does not affect later tests.
        m_previousLocale = QLocale();
        // Ids 2 and 3 are taken by these, so a type added later has to get 4 or more.
        for (const auto& [name, id] : {std::pair{"swimming", 2}, std::pair{"Bicycling", 3}}) {
            OVActivityType* type = OVActivityType::insertActivityTypeWithName(name, 8.0F, id, m_context);
            type->setIsDefault(true);
        }
        save();
    }

    void TearDown() override
    {
        QLocale::setDefault(m_previousLocale);
        PreferencesFixture::TearDown();
    }

    OVActivityTypesPreferencesModule& showActivityTypes()
    {
        auto* module = preferences().module<OVActivityTypesPreferencesModule>();
        preferences().selectPreferenceModule(module);
        return *module;
    }

    void typeEnergy(OVActivityTypeEditSheet* sheet, const QString& energy)
    {
        // Key clicks are added to what the field already contains, so it is emptied first. Real
        // key events are sent because setText would bypass the way the field treats each typed
        // key.
        sheet->energyTextField()->clear();
        QTest::keyClicks(sheet->energyTextField(), energy);
    }

    QLocale m_previousLocale;
};

TEST_F(ActivityTypesPreferencesModuleTest, AddsAnOwnTypeListedFirstWithItsRatesUnderBothLocales)
{
    for (const char* localeName : {"en_US", "de_DE"}) {
        SCOPED_TRACE(localeName);
        QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
        OVActivityTypesPreferencesModule& module = showActivityTypes();
        module.addButton()->click();
        OVActivityTypeEditSheet* sheet = module.editActivityTypePanel();
        ASSERT_TRUE(sheet->isVisible());
        // The locale in the name keeps the two types apart and gives them a known alphabetical
        // order.
        sheet->nameTextField()->setText(QStringLiteral("aqua jogging %1").arg(localeName));
        typeEnergy(sheet, QStringLiteral("7.5"));
        // The point is typed in both runs, but the field must show the locale's own decimal sign,
        // "7,5" in German.
        EXPECT_EQ(sheet->energyTextField()->text(), QLocale().toString(7.5));
        // 7.5 kcal per kilogram and hour times 80 kg gives 600.
        EXPECT_EQ(sheet->kcalPer80KgLabel()->text(), "600");
        EXPECT_TRUE(sheet->saveButton()->isEnabled());
        sheet->saveButton()->click();
        EXPECT_FALSE(sheet->isVisible());
    }
    OVActivityTypesPreferencesModule& module = *preferences().module<OVActivityTypesPreferencesModule>();
    QStringList names;
    for (const OVActivityType* type : module.activityTypes())
        names << type->localizedName();
    // The German type was added last but sorts first, so own types are ordered by name, and both
    // come before the shipped ones. Two own and two shipped types make the four counted below.
    EXPECT_EQ(names.mid(0, 2), QStringList({"aqua jogging de_DE", "aqua jogging en_US"}))
        << names.join(" | ").toStdString();
    EXPECT_EQ(names.size(), 4);
    const OVActivityType* added = module.activityTypes().constFirst();
    EXPECT_FALSE(added->isDefault());
    // The rate is stored as a whole number, a hundred times the typed one: 7.5 becomes 750.
    EXPECT_EQ(added->intValue("deduzovoPerHour"), 750);
    EXPECT_GE(added->intValue("id"), 4);
    // The last part of the text is the id of the type. The first part is 0 for this addition and 2
    // for the deletion tested further down.
    EXPECT_TRUE(pendingChanges().contains(QStringLiteral("0/4/%1").arg(added->intValue("id"))))
        << pendingChanges().join(' ').toStdString();
}

TEST_F(ActivityTypesPreferencesModuleTest, RateForTheCurrentUserFollowsTheLastWeight)
{
    OVActivityTypesPreferencesModule& module = showActivityTypes();
    module.addButton()->click();
    OVActivityTypeEditSheet* sheet = module.editActivityTypePanel();
    typeEnergy(sheet, QStringLiteral("7"));
    EXPECT_EQ(sheet->kcalForMeLabel()->text(), "") << "no weight known";
    OVBodyData* weighed = OVBodyData::insertNewBodyDataIntoMOC(m_context, m_administrator);
    // 7.5 times 60 kg gives the 450 expected below.
    weighed->setWeight(60);
    typeEnergy(sheet, QStringLiteral("7.5"));
    EXPECT_EQ(sheet->kcalForMeLabel()->text(), "450");
    m_context->deleteObject(weighed);
    // With the 60 kg still known the label would change to 480, so the unchanged 450 shows that no
    // new rate was worked out.
    typeEnergy(sheet, QStringLiteral("8"));
    EXPECT_EQ(sheet->kcalForMeLabel()->text(), "450") << "without a weight the label keeps its text";
    // A rate of zero cannot be saved, and unlike the label for the current user, the one for 80 kg
    // is emptied.
    typeEnergy(sheet, QStringLiteral("0"));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->kcalPer80KgLabel()->text(), "");
    sheet->reject();
}

TEST_F(ActivityTypesPreferencesModuleTest, TypeUsedByAnActivityIsKeptAndOthersAreDeleted)
{
    OVActivityType* used = OVActivityType::insertActivityTypeWithName("rowing", 7.0F, 10, m_context);
    OVActivityType* unused = OVActivityType::insertActivityTypeWithName("climbing", 9.0F, 11, m_context);
    used->setIsDefault(false);
    unused->setIsDefault(false);
    Error error;
    ASSERT_NE(OVActivity::insertActivity(used, -1, m_administrator, 100, "2026-12-24", m_context, &error), nullptr);
    OVActivityTypesPreferencesModule& module = showActivityTypes();
    module.selectActivityTypeAtRow(static_cast<int>(module.activityTypes().indexOf(used)));
    // The button is enabled even for a type in use; whether it may be deleted is only decided
    // after the click.
    ASSERT_TRUE(module.deleteButton()->isEnabled());
    // Two answers are queued where the deletion is refused and one where it goes through, as the
    // refusal is an alert of its own. It is the last one shown, hence constLast().
    m_presenter.queueAnswers({0, 0});
    module.deleteButton()->click();
    EXPECT_EQ(m_presenter.alerts().constLast().alert.messageText,
              "This activity is in your activity journal, so it cannot be deleted.");
    EXPECT_TRUE(module.activityTypes().contains(used));

    module.selectActivityTypeAtRow(static_cast<int>(module.activityTypes().indexOf(unused)));
    m_presenter.queueAnswers({0});
    module.deleteButton()->click();
    EXPECT_FALSE(module.activityTypes().contains(unused));
    EXPECT_TRUE(pendingChanges().contains("2/4/11")) << pendingChanges().join(' ').toStdString();

    // Own types are listed first, so the last row holds a shipped type.
    module.selectActivityTypeAtRow(static_cast<int>(module.activityTypes().size()) - 1);
    EXPECT_FALSE(module.deleteButton()->isEnabled()) << "shipped types stay";
}

} // namespace
