#pragma once

class OVLaunchSteps;

// The order of the application's launch. A new step is a new operation of OVLaunchSteps and one entry in the
// list of run(), at its place.
class OVLaunchSequence
{
public:
    // Runs every step in order, on the main thread, before the first event is handled.
    static void run(OVLaunchSteps& target);
};
