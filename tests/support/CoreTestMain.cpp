#include <gtest/gtest.h>

#include <QCoreApplication>

// The main of the test programs of the widget-free libraries: no QApplication, so nothing there can reach a widget.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("OrvellaTests");
    QCoreApplication::setApplicationName("OrvellaTests");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
