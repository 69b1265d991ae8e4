#pragma once

#include <QApplication>

#include <memory>

// For BenchmarkProgram::Settings::makeApplication: a widget application on the offscreen platform, which needs
// no display.
inline std::unique_ptr<QCoreApplication> offscreenWidgetApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}
