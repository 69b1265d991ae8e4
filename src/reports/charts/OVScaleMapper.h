#pragma once

#include "platform/foundation/NumberFormatter.h"

#include <QString>

#include <optional>

// One tick of a chart's axis: its position in data units and its label.
class OVScaleMapper
{
public:
    static OVScaleMapper scaleMapperWithValue(float value, std::optional<QString> valueName = std::nullopt);
    // Shared by every tick: at most 2 fraction digits (25 for 25.0, 2.5, 1.25).
    static const NumberFormatter& defaultNumberFormatter();

    float value() const { return m_value; }
    void setValue(float value) { m_value = value; }
    // A tick made without a name is named by its value, formatted when the name is first read; that name stays
    // when the value changes later.
    QString valueName() const;
    void setValueName(std::optional<QString> valueName) { m_valueName = std::move(valueName); }

private:
    float m_value = 0;
    mutable std::optional<QString> m_valueName;
};
