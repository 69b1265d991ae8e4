#pragma once

#include "journal/OVRulerGeometry.h"
#include "platform/ui/SvgImage.h"

#include <QWidget>

// A horizontal sliding scale under a fixed glass cursor in the middle: the value under the cursor is the ruler's
// value. Dragging the scale or scrolling sideways changes it (the scale follows the mouse); a value outside the
// range is clamped. The main window's date sheet uses one for years and months, the weight sheet one per weight.
// The geometry is OVRulerGeometry's.
class OVRulerView : public QWidget
{
    Q_OBJECT

public:
    explicit OVRulerView(QWidget* parent = nullptr);

    float value() const { return m_value; }
    // Clamped into [minValue, maxValue]; a value equal to the current one after clamping, or not a number, changes
    // nothing. A change is announced (valueChanged), redraws and clears locked and lockingEnabled.
    void setValue(float value);
    float minValue() const { return m_minValue; }
    void setMinValue(float value);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float value);
    // The value distance between two large ticks.
    int step() const { return m_step; }
    void setStep(int step);
    // Sets the step width to 407 / number points (none without segments).
    int numberOfSegments() const { return m_numberOfSegments; }
    void setNumberOfSegments(int number);
    double stepWidth() const { return m_stepWidth; }
    // Ticks per step.
    int intermediateSubsegmentsNumber() const { return m_intermediateSubsegments; }
    void setIntermediateSubsegmentsNumber(int number);
    // The original announced every change and, while this is on, once more explicitly; here each change is
    // announced once, and callers that set the value themselves keep a flag of their own to ignore the echo.
    bool notifyChanges() const { return m_notifyChanges; }
    void setNotifyChanges(bool notify) { m_notifyChanges = notify; }
    // While locking is enabled and the ruler locked, dragging and scrolling do nothing; a double click flips the
    // lock. No part of the application enables locking.
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    bool lockingEnabled() const { return m_lockingEnabled; }
    void setLockingEnabled(bool enabled);

    static QSize normalSize() { return {int(OVRulerGeometry::normalWidth), int(OVRulerGeometry::normalHeight)}; }
    QSize sizeHint() const override { return normalSize(); }

    // The geometry of the view's bounds and settings now.
    OVRulerGeometry rulerGeometry() const;
    float getValueAtX(double x) const;
    double getXForValue(float value) const;
    // A drag by a horizontal distance in points.
    void setValueWithDelta(double delta);

signals:
    void valueChanged(float value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void drawHorizontalMargins(QPainter& painter) const;
    void drawBackgroundGradient(QPainter& painter) const;
    void drawScale(QPainter& painter, const OVRulerGeometry& geometry) const;
    void drawGlassCursor(QPainter& painter) const;
    void drawLockImage(QPainter& painter) const;

    float m_value = 0;
    float m_minValue = 0;
    float m_maxValue = 80;
    int m_step = 1;
    int m_numberOfSegments = 4;
    double m_stepWidth = OVRulerGeometry::stepWidthForSegments(4);
    int m_intermediateSubsegments = 10;
    bool m_notifyChanges = true;
    bool m_locked = false;
    bool m_lockingEnabled = false;
    double m_clickedXValue = 0;
    SvgImage m_lockImage;
};
