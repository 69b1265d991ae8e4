/*
 * Drives WidgetPresenter with real Qt widgets: errors, alerts with a completion, blocking alerts
 * and the progress sheet. A test presents something, finds the open boxes among the application's
 * top-level widgets, clicks their buttons and checks what came back. Closed boxes are deleted
 * later through the event queue, so deferred deletes have to be processed before the presenter's
 * state after closing can be relied on. The fixture closes what is still open, so that no box
 * reaches the next test.
 */
#include "platform/ui/WidgetPresenter.h"
#include "platform/ui/ProgressSheet.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A box with a parent is still a window of its own, so it is listed here too. Hidden ones are left
// out, which skips closed boxes still waiting for deletion.
QList<QMessageBox*> visibleMessageBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Compares the button's raw text, in which a literal & is doubled. Gives null when no title
// matches.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Lets closed boxes, which delete themselves later, go away.
void processDeferredDeletes()
{
    // Outside a running event loop processEvents leaves deferred deletes in the queue, so they are
    // sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class WidgetPresenterTest : public testing::Test
{
protected:
    void SetUp() override { m_window.show(); }
    // Runs while the window and the presenter still exist, so boxes are closed and deleted before
    // their parent goes.
    void TearDown() override
    {
        // The list is a copy made beforehand, so closing a box does not disturb the loop.
        for (QMessageBox* box : visibleMessageBoxes())
            box->close();
        processDeferredDeletes();
    }

    QWidget m_window;
    WidgetPresenter m_presenter;
};

TEST_F(WidgetPresenterTest, ErrorSheetShowsDescriptionAndSuggestionOnTheWindow)
{
    // The suggestion travels in the error's extra values under "recoverySuggestion" and ends up as
    // the box's informative text.
    m_presenter.presentError(
        Error("Orvella", 1, "The journal could not be saved.", {{"recoverySuggestion", "Check the disk."}}), &m_window);
    const QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text(), "The journal could not be saved.");
    EXPECT_EQ(boxes[0]->informativeText(), "Check the disk.");
    EXPECT_EQ(boxes[0]->parentWidget(), &m_window);
    EXPECT_EQ(boxes[0]->windowModality(), Qt::WindowModal);
}

// The save timer reports the same failure again and again; the user must not get a stack of alerts.
TEST_F(WidgetPresenterTest, SameErrorIsShownOnceWhileOpen)
{
    // The third call names no window and still adds no box: the window plays no part in whether
    // two errors are the same.
    const Error saveFailed("Store", 3, "Could not save.");
    m_presenter.presentError(saveFailed, &m_window);
    m_presenter.presentError(saveFailed, &m_window);
    m_presenter.presentError(saveFailed);
    ASSERT_EQ(visibleMessageBoxes().size(), 1);

    // Another code or another description makes another error, so these two join the first for a
    // total of 3.
    m_presenter.presentError(Error("Store", 4, "Could not save."), &m_window);
    m_presenter.presentError(Error("Store", 3, "Disk full."), &m_window);
    EXPECT_EQ(visibleMessageBoxes().size(), 3);

    for (QMessageBox* box : visibleMessageBoxes())
        box->button(QMessageBox::Ok)->click();
    // The box must be gone before the same error is presented again; only an open one holds it
    // back.
    processDeferredDeletes();
    m_presenter.presentError(saveFailed, &m_window);
    EXPECT_EQ(visibleMessageBoxes().size(), 1);
}

TEST_F(WidgetPresenterTest, ErrorOfAClosedWindowCanBeShownAgain)
{
    auto window = std::make_unique<QWidget>();
    window->show();
    const Error error("Orvella", 9, "Lost.");
    m_presenter.presentError(error, window.get());
    // Destroying the window deletes its child box without a button being clicked, so the presenter
    // must not go on counting that error as open.
    window.reset();
    m_presenter.presentError(error, &m_window);
    EXPECT_EQ(visibleMessageBoxes().size(), 1);
}

TEST_F(WidgetPresenterTest, AlertCompletionGetsTheChosenButton)
{
    // No button has index -1, so this value means the completion has not run.
    int chosen = -1;
    m_presenter.runAlert({"Delete the meal?", "Its foods are deleted too.", {"Delete", "Cancel", "Move Foods"}},
                         &m_window, [&](int button) { chosen = button; });
    // The first title becomes the default button, while Escape goes to "Cancel", here the second.
    const QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->informativeText(), "Its foods are deleted too.");
    EXPECT_EQ(boxes[0]->defaultButton(), buttonTitled(boxes[0], "Delete"));
    EXPECT_EQ(boxes[0]->escapeButton(), buttonTitled(boxes[0], "Cancel"));
    EXPECT_EQ(chosen, -1); // the sheet does not block
    // The completion runs during the click and gets the title's position in the alert's list:
    // "Move Foods" is third, so 2.
    buttonTitled(boxes[0], "Move Foods")->click();
    EXPECT_EQ(chosen, 2);
}

// At launch the store is opened before the main window exists; what it had to say must not end up hidden behind
// the window that appears after it.
TEST_F(WidgetPresenterTest, BoxesWithoutAWindowBecomeSheetsOfTheDefaultWindow)
{
    int chosen = -1;
    m_presenter.runAlert({"The journal file is damaged.", "", {"OK"}}, nullptr, [&](int button) { chosen = button; });
    m_presenter.presentError(Error("Store", 5, "The store could not be opened."));
    for (QMessageBox* box : visibleMessageBoxes())
        EXPECT_EQ(box->parentWidget(), nullptr);

    // Boxes already open move to the new default window, and an error presented later without a
    // window goes there directly: one alert and two errors make 3.
    m_presenter.setDefaultWindow(&m_window);
    m_presenter.presentError(Error("Store", 6, "Could not save."));
    const QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 3);
    for (QMessageBox* box : boxes) {
        EXPECT_EQ(box->parentWidget(), &m_window) << box->text().toStdString();
        EXPECT_EQ(box->windowModality(), Qt::WindowModal) << box->text().toStdString();
    }

    // Found by its text, because Qt promises no order for top-level widgets. The click shows that
    // the completion survived the move to another parent.
    QMessageBox* alert = *std::find_if(boxes.begin(), boxes.end(),
                                       [](QMessageBox* box) { return box->text() == "The journal file is damaged."; });
    alert->defaultButton()->click();
    EXPECT_EQ(chosen, 0);
}

TEST_F(WidgetPresenterTest, AlertButtonsShowTheirTitlesAsWritten)
{
    // The empty braces pass no completion, as only the button's look matters here.
    m_presenter.runAlert({"Only portions of default foods can be edited.", "", {"Duplicate & Edit", "Cancel"}},
                         &m_window, {});
    const QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    // Fetched as the default button rather than by title, since its text is what is being checked.
    QAbstractButton* duplicate = boxes[0]->defaultButton();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->text(), "Duplicate && Edit") << "shown as \"Duplicate & Edit\"";
    EXPECT_TRUE(duplicate->shortcut().isEmpty()) << "no letter is underlined";
}

TEST_F(WidgetPresenterTest, AlertWithoutButtonsHasOk)
{
    // An alert without titles gets a single button, which reports 0 like a first title would. With
    // neither a window nor a default window, the box blocks the whole application.
    int chosen = -1;
    m_presenter.runAlert({"Done."}, nullptr, [&](int button) { chosen = button; });
    const QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_EQ(boxes[0]->buttons().size(), 1);
    EXPECT_EQ(boxes[0]->windowModality(), Qt::ApplicationModal);
    boxes[0]->buttons()[0]->click();
    EXPECT_EQ(chosen, 0);
}

TEST_F(WidgetPresenterTest, ModalAlertReturnsTheChosenButton)
{
    // The click has to be queued beforehand: runModalAlert returns only after the box closes, so
    // nothing after the call could press a button.
    QString shownText;
    // Runs inside the alert's own event loop.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        buttonTitled(box, "Quit Anyway")->click();
    });
    // "Quit Anyway" is the second title, hence 1.
    EXPECT_EQ(m_presenter.runModalAlert({"The journal could not be saved.", "", {"Cancel", "Quit Anyway"}}), 1);
    EXPECT_EQ(shownText, "The journal could not be saved.");
}

TEST_F(WidgetPresenterTest, ProgressSheetShowsUpdatesAndHides)
{
    m_presenter.showProgress("Opening the store", &m_window);
    // A QPointer turns null when its object is deleted, which later shows that hideProgress
    // destroys the sheet at once instead of just hiding it.
    QPointer<ProgressSheet> sheet = m_presenter.progressSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->message(), "Opening the store");
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    const QProgressBar* bar = sheet->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), bar->maximum()); // indeterminate

    // QDialog calls reject when Escape is pressed, so calling it directly has the same effect.
    sheet->reject(); // Escape does not end it
    EXPECT_TRUE(sheet->isVisible());

    // A call while the sheet is open changes its message and keeps the same object, even without a
    // window given.
    m_presenter.showProgress("Upgrading the store");
    EXPECT_EQ(m_presenter.progressSheet(), sheet);
    EXPECT_EQ(sheet->message(), "Upgrading the store");

    m_presenter.hideProgress();
    EXPECT_TRUE(sheet.isNull());
    // Hiding with nothing shown must do no harm.
    m_presenter.hideProgress();

    // After hiding, a new sheet is made. The earlier window is not remembered, so without one the
    // sheet is modal for the whole application.
    m_presenter.showProgress("Synchronising");
    ASSERT_NE(m_presenter.progressSheet(), nullptr);
    EXPECT_TRUE(m_presenter.progressSheet()->isVisible());
    EXPECT_EQ(m_presenter.progressSheet()->windowModality(), Qt::ApplicationModal);
    m_presenter.hideProgress();
}

} // namespace
