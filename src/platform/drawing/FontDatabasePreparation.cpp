/*
 * Lists the font families on another thread and discards the result; only the filled database
 * matters.
 */
#include "platform/drawing/FontDatabasePreparation.h"

#include <QFontDatabase>
#include <QStringList>

FontDatabasePreparation::FontDatabasePreparation()
    : m_filled(std::async(std::launch::async, [] { QFontDatabase::families(); }))
{}

FontDatabasePreparation::~FontDatabasePreparation()
{
    m_filled.wait();
}
