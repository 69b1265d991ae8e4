/*
 * Prints from the running application, once by the keyboard and once by a direct call, and follows
 * the life of the print panel. The printer object is made by the first print, the panel is a child
 * of the main window, and dismissing the panel ends the job. The second test ends the run while
 * the panel is still up.
 */
#include "AppFixture.h"

#include "journal/ui/OVDietPrinter.h"
#include "platform/foundation/StringTable.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QTest>

namespace {

class AppPrintTest : public AppFixture
{
protected:
    QAction* fileItem(const QString& title) const
    {
        for (QAction* menu : m_controller->mainWindow()->menuBar()->actions()) {
            // Other menus are skipped, so an item of the same title elsewhere would not be found.
            if (menu->text() != StringTable::localizedString("File"))
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == title)
                    return item;
            }
        }
        return nullptr;
    }
};

TEST_F(AppPrintTest, CtrlPOpensThePrintPanelOnTheMainWindow)
{
    launch();
    QMainWindow* window = m_controller->mainWindow();
    QAction* print = fileItem(StringTable::localizedString("Print…"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(m_controller->dietPrinter(), nullptr) << "made on the first print";
    // A shortcut needs an active window, so the key is sent only after the activation has arrived.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);

    ASSERT_NE(m_controller->dietPrinter(), nullptr);
    EXPECT_TRUE(m_controller->dietPrinter()->printJobRunning());
    QPrintDialog* panel = window->findChild<QPrintDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Capturing starts here so that the lines come from the dismissal and not from the launch.
    LogCapture log;
    panel->reject();
    EXPECT_FALSE(m_controller->dietPrinter()->printJobRunning());
    EXPECT_TRUE(log.lines().contains("Print operation did run without success."));
    quit();
}

TEST_F(AppPrintTest, TheApplicationEndsWithThePrintPanelOpen)
{
    launch();
    m_controller->print();
    ASSERT_NE(m_controller->mainWindow()->findChild<QPrintDialog*>(), nullptr);

    end();
}

} // namespace
