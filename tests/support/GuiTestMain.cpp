#include <gtest/gtest.h>

#include <QGuiApplication>

// The main of the test programs of widget-free libraries that paint text: a QGuiApplication on the offscreen
// platform gives them fonts and their metrics, and still nothing there can reach a widget.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName("OrvellaTests");
    QGuiApplication::setApplicationName("OrvellaTests");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
