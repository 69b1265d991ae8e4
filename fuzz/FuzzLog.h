#pragma once

// Silences the application's log, so a fuzz run prints only what libFuzzer reports.
class FuzzLog
{
public:
    static void silence();
};
