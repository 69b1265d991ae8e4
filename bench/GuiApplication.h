#pragma once

#include <QGuiApplication>

#include <memory>

// For BenchmarkProgram::Settings::makeApplication: a GUI application without widgets on the offscreen platform,
// which needs no display.
inline std::unique_ptr<QCoreApplication> offscreenGuiApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}
