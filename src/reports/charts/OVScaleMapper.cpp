/*
 * Makes axis ticks and puts off formatting a label until it is read.
 */
#include "reports/charts/OVScaleMapper.h"

OVScaleMapper OVScaleMapper::scaleMapperWithValue(float value, std::optional<QString> valueName)
{
    OVScaleMapper mapper;
    mapper.setValue(value);
    mapper.setValueName(std::move(valueName));
    return mapper;
}

const NumberFormatter& OVScaleMapper::defaultNumberFormatter()
{
    static const NumberFormatter formatter(2);
    return formatter;
}

QString OVScaleMapper::valueName() const
{
    // Only a missing name is filled in; an empty one that was set is kept.
    if (!m_valueName)
        m_valueName = defaultNumberFormatter().stringFromNumber(m_value);
    return *m_valueName;
}
