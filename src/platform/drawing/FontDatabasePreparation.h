#pragma once

#include <future>

// Reads the system's fonts (the font configuration and its families) on a worker thread, so that a start can open
// its store and build its window meanwhile; the first text measured or drawn waits only for what is left of it.
// Qt's font database is safe to use from any thread and fills itself once per process. The destructor waits
// for the worker.
class FontDatabasePreparation
{
public:
    FontDatabasePreparation();
    ~FontDatabasePreparation();
    FontDatabasePreparation(const FontDatabasePreparation&) = delete;
    FontDatabasePreparation& operator=(const FontDatabasePreparation&) = delete;

private:
    std::future<void> m_filled;
};
