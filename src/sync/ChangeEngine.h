#pragma once

class Change;

// Applies one change received from the synchronisation service to the main context, by its type: 0 new,
// 1 updated, 2 deleted; any other type does nothing. The caller switches change logging off around it, so
// nothing received is logged back. Main thread only.
class ChangeEngine
{
public:
    static void processChange(const Change& change);
};
