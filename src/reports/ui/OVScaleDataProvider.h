#pragma once

#include <QList>

// A chart whose x tick positions another view lines its labels up with.
class OVScaleDataProvider
{
public:
    virtual ~OVScaleDataProvider() = default;
    // The offsets of the chart's x ticks from its origin.
    virtual QList<qreal> xScaleCoordinates() = 0;
};
