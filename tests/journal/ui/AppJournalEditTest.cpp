/*
 * Drives the launched application through its menus, keys, search window and a second start, and
 * checks what happens to the journal, the clipboard, the store and the exported file. Every test
 * begins with one row of apples, typed into the search field, so rows are counted from one.
 * Answers to alerts and save panels are queued on the presenter before the action that asks for
 * them, and the presenter's records are read afterwards. The clipboard belongs to the whole
 * process, so it is emptied after each test.
 */
#include "AppFixture.h"

#include "journal/OVConsumedFoodsPasteboard.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/OVTextualRepresentationExportController.h"
#include "journal/ui/OVActivitiesController.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodSearchController.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVJournalEditCommands.h"
#include "journal/ui/OVNutrientPredicateEditorRowTemplate.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodFile.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SingleInstance.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The launched application on the small US databank, with one consumed food of apples in the journal.
class AppJournalEditTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        QTest::keyClicks(m_controller->searchField(), "apples");
        // Results arrive over several turns of the event loop, so Return is held back until the
        // list is complete; pressed earlier, it could act on a partial list.
        while (m_controller->moreSearchResultsAvailable())
            QCoreApplication::processEvents();
        QTest::keyClick(m_controller->searchField(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // A fatal failure in SetUp keeps the test body from running, so the bodies can call
        // first() on this list without checking that it holds something.
        ASSERT_EQ(journal()->allConsumedFoods().size(), 1);
        QMainWindow* window = m_controller->mainWindow();
        window->activateWindow();
        // Qt delivers window shortcuts only in the active window, and activation is asynchronous
        // on many platforms, hence the wait after the request.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override
    {
        // A copied journal row left on the clipboard would otherwise still be there when the next
        // test starts.
        QGuiApplication::clipboard()->clear();
        AppFixture::TearDown();
    }

    OVJournalController* journal() const { return m_controller->journalController(); }
    // The two arguments are treated differently: the menu's name is looked up in the string table
    // here, while the item's title is compared as it stands, so a caller with a localized title
    // translates it first. Only direct items of the menu are searched, not submenus, and null
    // comes back when nothing matches.
    QAction* menuItem(const char* menuKey, const QString& title) const
    {
        for (QAction* menu : m_controller->mainWindow()->menuBar()->actions()) {
            if (menu->text() != StringTable::localizedString(QString::fromLatin1(menuKey)))
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == title)
                    return item;
            }
        }
        return nullptr;
    }
    // Looks the index up afresh on each call, since pasting and deleting move rows. ClearAndSelect
    // leaves exactly one food selected even when the journal holds two, and the focus goes to the
    // outline so that the keys that follow belong to it. The journal must not be empty.
    void selectTheConsumedFood()
    {
        OVConsumedFoodsTableOutlineView* outline = journal()->outlineView();
        const QModelIndex row = journal()->outlineModel()->indexOfConsumedFood(journal()->allConsumedFoods().first());
        outline->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        outline->setFocus();
    }
    OVFood* apples() const { return journal()->allConsumedFoods().first()->food(); }

    // A food file of apples in the temporary folder, as a drag out of the journal leaves one.
    QString applesFile()
    {
        Error error;
        const QString path = OVFoodFile::write(apples(), m_root.path(), &error);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns one.
        EXPECT_FALSE(path.isEmpty()) << error.description().toStdString();
        return path;
    }
    // Counts foods by their main description, reached through the related description object, so
    // an imported duplicate of the apples is counted along with the original.
    int foodsNamedLikeApples()
    {
        store::FetchRequest request(OVFood::entityName);
        request.predicate =
            store::Predicate::format("mainFoodDescription.mainFoodDescription = %@", {apples()->mainDescription()});
        return *m_controller->managedObjectContext()->count(request);
    }
};

// Compares pointers, not titles alone: the menu has to show the very actions the edit commands
// own, so that enabling or triggering one of them holds for both. Delete is looked up by
// containment because it answers to more than one key.
TEST_F(AppJournalEditTest, TheEditMenuHoldsCutCopyPasteAndDeleteWithTheirKeys)
{
    OVJournalEditCommands* commands = m_controller->editCommands();
    ASSERT_TRUE(commands);
    EXPECT_EQ(menuItem("Edit", "Cut"), commands->cutAction());
    EXPECT_EQ(menuItem("Edit", "Copy"), commands->copyAction());
    EXPECT_EQ(menuItem("Edit", "Paste"), commands->pasteAction());
    EXPECT_EQ(menuItem("Edit", "Delete"), commands->deleteAction());
    EXPECT_TRUE(commands->copyAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_C)));
    EXPECT_TRUE(commands->deleteAction()->shortcuts().contains(QKeySequence(Qt::Key_Backspace)));
}

// The number of rows goes from 1 to 2 with the paste, back to 1 with Delete and to 0 with
// Backspace, so each key is seen to act once.
TEST_F(AppJournalEditTest, TheKeysCopyPasteAndDeleteTheSelectedJournalRows)
{
    selectTheConsumedFood();
    EXPECT_TRUE(m_controller->editCommands()->deleteAction()->isEnabled());

    QTest::keySequence(journal()->outlineView(), QKeySequence(Qt::CTRL | Qt::Key_C));
    ASSERT_TRUE(OVConsumedFoodsPasteboard::hasConsumedFoods(QGuiApplication::clipboard()->mimeData()));
    QTest::keySequence(journal()->outlineView(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(journal()->allConsumedFoods().size(), 2);

    // Selected again before each deletion, so that the test does not depend on what the paste or
    // the previous deletion left selected.
    selectTheConsumedFood();
    QTest::keyClick(journal()->outlineView(), Qt::Key_Delete);
    EXPECT_EQ(journal()->allConsumedFoods().size(), 1);
    selectTheConsumedFood();
    QTest::keyClick(journal()->outlineView(), Qt::Key_Backspace);
    EXPECT_TRUE(journal()->allConsumedFoods().isEmpty());
}

TEST_F(AppJournalEditTest, BackspaceInTheSearchFieldEditsTheFieldAndLeavesTheJournal)
{
    // The selected row is what gives this test its meaning: with nothing selected, a Backspace
    // that went to the journal by mistake would remove nothing and go unnoticed.
    selectTheConsumedFood();
    m_controller->searchField()->setFocus();
    QTest::keyClicks(m_controller->searchField(), "ab");
    QTest::keyClick(m_controller->searchField(), Qt::Key_Backspace);

    EXPECT_EQ(m_controller->searchField()->text(), "a");
    EXPECT_EQ(countInContext(OVConsumedFood::entityName), 1);
}

// Two SingleInstance objects on the same path play the two processes. The first claims ownership,
// the second finds it taken and hands over its list of files, which reaches the controller through
// openRequested.
TEST_F(AppJournalEditTest, AFoodFileHandedOverByASecondStartIsImportedOnceConfirmed)
{
    const QString path = applesFile();
    SingleInstance running(m_root.filePath("instance"));
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::Owner);
    // Connected before the spy: slots run in the order of their connection, so openFiles has been
    // called by the time the spy records the signal.
    QObject::connect(&running, &SingleInstance::openRequested, m_controller.get(), &OVAppController::openFiles);
    QSignalSpy requests(&running, &SingleInstance::openRequested);
    // The launch may have raised alerts of its own, so the ones of this test are counted from
    // here.
    const qsizetype alertsBefore = m_presenter.alerts().size();
    // For the import question, 1 cancels and 0 goes ahead.
    m_presenter.queueAnswers({1, 0});

    SingleInstance secondStart(m_root.filePath("instance"));
    // The same food file is listed twice so that one hand-over tries both answers, with a file of
    // another kind between them to show that it does not stop the rest.
    ASSERT_EQ(secondStart.claim({path, m_root.filePath("notes.txt"), path}), SingleInstance::Claim::HandedOver);
    ASSERT_TRUE(requests.wait());

    ASSERT_EQ(m_presenter.alerts().size(), alertsBefore + 3);
    EXPECT_EQ(m_presenter.alerts().at(alertsBefore).alert.messageText,
              StringTable::localizedString("ConfirmFoodImport").replace("%@", QFileInfo(path).fileName()));
    EXPECT_EQ(m_presenter.alerts().at(alertsBefore + 1).alert.messageText,
              StringTable::localizedString("OV_FoodFile_NotAFoodFile").replace("%@", "notes.txt"))
        << "what is no food file is not offered for import";
    // Two is the apples already in the store plus one import. Had both questions been cancelled it
    // would be 1, had both been accepted 3.
    EXPECT_EQ(foodsNamedLikeApples(), 2) << "the first answer cancels, the second imports";
    EXPECT_EQ(journal()->allConsumedFoods().size(), 1) << "an opened food file is not added to the journal";
}

// Exports twice: first to a folder that exists, which must then be remembered, and then to one
// that does not, which must be reported while the panel still opens at the remembered folder.
TEST_F(AppJournalEditTest, TheExportWritesTheWholeJournalWhereTheUserSaysAndRemembersTheFolder)
{
    QAction* exportItem = menuItem("File", StringTable::localizedString("Export…"));
    ASSERT_TRUE(exportItem);
    const QString target = QDir(m_root.path()).filePath("export/journal.csv");
    // The folder has to be there beforehand, as the second half shows that an export into a
    // missing folder fails.
    ASSERT_TRUE(QDir(m_root.path()).mkpath("export"));
    m_presenter.queueSavePaths({target});

    exportItem->trigger();

    ASSERT_EQ(m_presenter.savePanels().size(), 1);
    EXPECT_EQ(m_presenter.savePanels().first().fileType, "csv");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting gives the header, the row of the apples and, as the third piece, what follows the
    // second line break.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith("\"Date\",\"Meal\",\"Food\",\"Amount\",\"Portion\","));
    EXPECT_TRUE(lines.at(1).contains(apples()->mainDescription())) << lines.at(1).toStdString();
    EXPECT_EQ(
        UserDefaults::standardUserDefaults().stringForKey(OVTextualRepresentationExportController::lastExportFolderKey),
        QDir(m_root.path()).filePath("export"));

    m_presenter.queueSavePaths({QDir(m_root.path()).filePath("missing/folder/journal.csv")});
    exportItem->trigger();
    EXPECT_EQ(m_presenter.savePanels().last().directory, QDir(m_root.path()).filePath("export"));
    // Exactly one error in all, which also shows that the first export reported none.
    ASSERT_EQ(m_presenter.errors().size(), 1) << "a file that cannot be written is reported";
    EXPECT_EQ(m_presenter.errors().first().localizedDescription(),
              StringTable::localizedString("CSVExport_WriteFailed"));
}

// Follows the search from text to nutrients and back: the typed text becomes the first criterion,
// running the search closes its window and empties the field, and typing again leaves the advanced
// mode.
TEST_F(AppJournalEditTest, TheSearchFieldsHotZoneOpensTheNutrientSearchWithTheTypedText)
{
    QTest::keyClicks(m_controller->searchField(), "carr");
    // The signal is emitted directly, so the test does not depend on where in the field the hot
    // zone lies.
    emit m_controller->searchField()->advancedSearchRequested();
    OVFoodSearchController* search = m_controller->advancedFoodSearchController();
    ASSERT_TRUE(search->window());
    EXPECT_TRUE(search->window()->isVisible());
    EXPECT_EQ(search->criteria().first().text, "carr");

    // Replaces the whole list, so "carr" no longer narrows the result. The contain member keeps
    // its default, which the loop below expects to mean more than none of the nutrient.
    search->setCriteria({{.kind = OVNutrientSearch::Criterion::Kind::Nutrient, .nutrientKey = "protein"}});
    search->searchFoods();

    EXPECT_FALSE(search->window()->isVisible());
    EXPECT_TRUE(search->advancedSearchMode());
    EXPECT_TRUE(m_controller->isInSearchMode());
    EXPECT_TRUE(m_controller->searchField()->text().isEmpty());
    EXPECT_EQ(m_controller->searchField()->placeholderText(),
              StringTable::localizedString("AdvancedSearch_searchFieldLabel"));
    // Without at least one row the loop would check nothing and pass.
    ASSERT_GT(m_controller->foodsModel()->rowCount(), 0);
    for (int row = 0; row < m_controller->foodsModel()->rowCount(); ++row)
        EXPECT_GT(m_controller->foodsModel()->foodAt(row)->valueForKeyPath("nutrientValues.protein").toFloat(), 0);

    QTest::keyClicks(m_controller->searchField(), "c");
    EXPECT_FALSE(search->advancedSearchMode());
    EXPECT_EQ(m_controller->searchString(), "c") << "the text search takes over with the new text";
}

// The name criterion holds the word AND twice, and four criteria stand where the reset must leave
// two rows.
TEST_F(AppJournalEditTest, EmptyingTheSearchFieldResetsTheCriteriaWhateverTheNameHolds)
{
    emit m_controller->searchField()->advancedSearchRequested();
    OVFoodSearchController* search = m_controller->advancedFoodSearchController();
    // A copy taken before the change, so the comparison needs no knowledge of what the initial
    // criteria are.
    const QList<OVNutrientSearch::Criterion> initial = search->criteria();
    search->setCriteria({{.kind = OVNutrientSearch::Criterion::Kind::Name, .text = "fish AND chips AND peas"},
                         {.kind = OVNutrientSearch::Criterion::Kind::Nutrient, .nutrientKey = "iron"},
                         {.kind = OVNutrientSearch::Criterion::Kind::Nutrient, .nutrientKey = "zinc", .contain = false},
                         {.kind = OVNutrientSearch::Criterion::Kind::Nutrient, .nutrientKey = "water"}});
    search->hideAdvancedSearch();

    // One character is typed and removed because the field has to go from filled to empty; it may
    // well be empty already, and then clearing it would change nothing.
    QTest::keyClicks(m_controller->searchField(), "x");
    QTest::keyClick(m_controller->searchField(), Qt::Key_Backspace);

    EXPECT_EQ(search->criteria(), initial);
    // Criteria and editor rows are checked separately, since the list could be reset while the
    // window still showed the old rows.
    EXPECT_EQ(search->rows().size(), 2);
}

} // namespace
