/*
 * Drives the shared time panel through its widgets and its OK handler, and checks the time it
 * reports, its place under the opener and its lifetime. The controller is one shared object, so
 * its state carries over between tests and each test opens the panel again before using it. The
 * fixture collects the closing notifications in a list, from which the tests read the sender and
 * the context given at opening.
 */
#include "journal/ui/OVTimePanelController.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimeEdit>
#include <QWidget>

#include <memory>

namespace {

class TimePanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_opener = std::make_unique<QWidget>();
        m_opener->setGeometry(200, 100, 600, 400);
        m_opener->show();
        NotificationCenter::defaultCenter().addObserver(
            OVTimePanelController::timePanelClosedNotification, &m_observer,
            [this](const Notification& notification) { m_posted.append(notification); });
    }

    OVTimePanelController& panel() const { return OVTimePanelController::sharedTimePanelController(); }
    QPushButton* button(const char* name) const
    {
        // window() is null once the opener is gone, so a button can be looked up only while a
        // panel exists.
        return panel().window()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    std::unique_ptr<QWidget> m_opener;
    QObject m_observer;
    QList<Notification> m_posted;
};

TEST_F(TimePanelTest, TheMorningPresetThenOkAnnouncesEightOClockWithTheOpenersContext)
{
    panel().openTimePanel(m_opener.get(), QStringLiteral("Weight"));
    ASSERT_NE(panel().window(), nullptr);
    EXPECT_TRUE(panel().window()->isVisible());
    const QRect frame = panel().window()->frameGeometry();
    EXPECT_EQ(frame.center().x(), m_opener->frameGeometry().center().x()) << "centred under the opener";
    EXPECT_EQ(frame.bottom(), m_opener->frameGeometry().bottom() + OVTimePanelController::panelDrop);

    // The evening preset goes first, so the eight o'clock read later has to come from the morning
    // button and not from the picker's starting time.
    button("eveningPresetButton")->click();
    EXPECT_EQ(panel().datePicker()->time(), QTime(18, 0));
    button("morningPresetButton")->click();
    button("okButton")->click();

    ASSERT_EQ(m_posted.size(), 1);
    EXPECT_EQ(m_posted.first().sender, &panel());
    EXPECT_EQ(m_posted.first().userInfo, (QVariantMap{{"context", "Weight"}}));
    EXPECT_EQ(panel().hour(), 8);
    EXPECT_EQ(panel().minute(), 0);
    EXPECT_FALSE(panel().window()->isVisible());
}

TEST_F(TimePanelTest, OkTakesTheTimeThePickerShows)
{
    panel().openTimePanel(m_opener.get(), QStringLiteral("Other"));
    panel().datePicker()->setTime(QTime(21, 35));
    // Calls the handler directly after setting 21:35, a time that neither preset gives.
    panel().okPressed();
    EXPECT_EQ(panel().hour(), 21);
    EXPECT_EQ(panel().minute(), 35);
    ASSERT_EQ(m_posted.size(), 1);
    EXPECT_EQ(m_posted.first().userInfo.value("context"), "Other");
}

TEST_F(TimePanelTest, ThePanelGoesWithItsOpenersWindowAndIsMadeAgainAtTheNextOpening)
{
    panel().openTimePanel(m_opener.get(), QStringLiteral("Weight"));
    m_opener.reset();
    EXPECT_EQ(panel().window(), nullptr);
    // Hiding has to be harmless while there is no panel.
    panel().hideTimePanel();

    QWidget another;
    another.show();
    panel().openTimePanel(&another, QStringLiteral("Weight"));
    ASSERT_NE(panel().window(), nullptr);
    EXPECT_EQ(panel().window()->parentWidget(), &another);
}

} // namespace
