#pragma once

#include <QString>

// Told by a long job which step it is on, as a localised text. Called on the job's own thread.
class OVProgressNotifier
{
public:
    virtual ~OVProgressNotifier() = default;

    virtual void changeProgressStatus(const QString& text) = 0;
};
