/*
 * Launches the whole application and follows the sheet that asks for the language of the food
 * names. On a first launch the sheet comes before the first-user question, and the answer is
 * stored as settings rows that decide whether a later launch asks again. The tests launch, answer
 * or cancel the sheet, then read those rows and the presenter's recorded alerts. Quitting and
 * launching again within one test shows what was really saved.
 */
#include "AppFixture.h"

#include "journal/ui/OVFoodLocalizationController.h"
#include "model/OVChangesManager.h"
#include "model/OVSettings.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"

#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

namespace {

// A missing row gives a marker that equals no language name, so a failed comparison shows that
// nothing was stored.
QString storedLanguage(OVAppController& controller)
{
    const OVSettings* row =
        OVSettings::rowForKey("OVAdditionalFoodDBLanguageSettingKey1", controller.managedObjectContext());
    return row ? row->stringValue("stringValue") : QStringLiteral("<none>");
}

// A missing row counts the same as a value other than 1: the foods are not localized yet.
bool foodsLocalized(OVAppController& controller)
{
    const OVSettings* row =
        OVSettings::rowForKey(OVFoodLocalizationController::foodsLocalizedKey, controller.managedObjectContext());
    return row && row->intValue("intValue") == 1;
}

// The question is recognised by its localized text, looked up from the same table. The whole list
// is searched because other alerts may have been recorded too.
bool firstUserQuestionAsked(const ScriptedPresenter& presenter)
{
    for (const ScriptedPresenter::AlertCall& call : presenter.alerts()) {
        if (call.alert.messageText == StringTable::localizedString("OV_UserDataImport_Message"))
            return true;
    }
    return false;
}

TEST_F(AppFixture, TheFirstLaunchAsksForTheFoodNameLanguageBeforeTheFirstUser)
{
    OVAppController& controller = launchLeavingTheLanguageSheetOpen();
    OVFoodLocalizationController* sheet = controller.foodLocalizationController();

    ASSERT_TRUE(controller.foodTranslationPanelShown());
    EXPECT_TRUE(sheet->window()->isVisible());
    EXPECT_EQ(sheet->window()->parentWidget(), controller.mainWindow());
    EXPECT_FALSE(sheet->cancelButton()->isVisibleTo(sheet->window())) << "the first-launch question has no Cancel";
    EXPECT_EQ(sheet->localizationsList()->count(), 2);
    // Checked while the sheet is still open, since the order of the two questions is the point of
    // this test.
    EXPECT_FALSE(firstUserQuestionAsked(m_presenter));

    // Row 1 is the second of the two languages and is stored as "German" below.
    sheet->localizationsList()->setCurrentRow(1);
    answerLanguageSheet();

    EXPECT_FALSE(sheet->window()->isVisible());
    EXPECT_EQ(storedLanguage(controller), "German");
    EXPECT_TRUE(foodsLocalized(controller));
    EXPECT_TRUE(firstUserQuestionAsked(m_presenter)) << "the first-user question follows the sheet";
    ASSERT_NE(controller.periodicSaveTimer(), nullptr);
    EXPECT_TRUE(controller.periodicSaveTimer()->isActive());
    EXPECT_TRUE(OVChangesManager::sharedChangesManager().loggingEnabled());

    quit();
    OVAppController& again = launchLeavingTheLanguageSheetOpen();
    EXPECT_FALSE(again.foodTranslationPanelShown()) << "the question is answered for good";
}

TEST_F(AppFixture, ATranslationThatCannotBeSavedLeavesTheQuestionForTheNextLaunch)
{
    OVAppController& controller = launchLeavingTheLanguageSheetOpen();
    // Saves are refused only after the launch, so the failure meets the sheet's answer and not the
    // start-up.
    refuseSaves();
    answerLanguageSheet();

    EXPECT_FALSE(m_presenter.errors().isEmpty()) << "the failed save is told";
    EXPECT_FALSE(foodsLocalized(controller));
    EXPECT_FALSE(controller.foodLocalizationController()->window()->isVisible());
    // A failed save does not hold up the launch: the sheet closes and the next question follows.
    EXPECT_TRUE(firstUserQuestionAsked(m_presenter));

    // With saves working again, the sheet at the next launch can only come from the flag that was
    // never stored.
    allowSaves();
    quit();
    EXPECT_TRUE(launchLeavingTheLanguageSheetOpen().foodTranslationPanelShown());
}

TEST_F(AppFixture, FromThePreferencesTheSheetCanBeCancelledWithoutAChange)
{
    OVAppController& controller = launch();
    ASSERT_EQ(storedLanguage(controller), "English");
    OVFoodLocalizationController* sheet = controller.foodLocalizationController();

    // The call returns while the sheet is open, which lets the test go on to choose a row and
    // click.
    sheet->openLocalizationPanelAppModal(controller.mainWindow());
    ASSERT_TRUE(sheet->window()->isVisible());
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());
    // Moves the choice away from the stored language, so that cancelling has something to discard.
    sheet->localizationsList()->setCurrentRow(1);
    sheet->cancelButton()->click();

    EXPECT_FALSE(sheet->window()->isVisible());
    EXPECT_EQ(storedLanguage(controller), "English");
}

} // namespace
