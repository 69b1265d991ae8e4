#pragma once

#include <QDialog>

class OVCalendarView;
class OVColouredBGView;
class OVDateDisplayView;
class OVImageButton;
class OVPieChart;
class OVRulerView;
class OVTextButton;
class OVWeightDataView;
class QLabel;

// The weight sheet, window-modal on the main window, on a dark background: the date with the body-mass index,
// the week strip, the large read-out over the weight ruler, the morning, evening and expand buttons, the part
// with the body-component rulers and the pie (shown while expanded), and Cancel and OK. Escape cancels. The
// controller (OVWeightController) fills it and places the component rows in the extended part.
class OVWeightSheet : public QDialog
{
    Q_OBJECT

public:
    // The extended part: its width and height; the sheet grows by the height when it shows the part.
    static constexpr int extendedWidth = 420;
    static constexpr int extendedHeight = 180;

    explicit OVWeightSheet(QWidget* mainWindow);

    OVColouredBGView* contentView() const { return m_contentView; }
    OVDateDisplayView* dateDisplayView() const { return m_dateDisplayView; }
    OVCalendarView* calendarView() const { return m_calendarView; }
    OVWeightDataView* dataView() const { return m_dataView; }
    OVRulerView* rulerView() const { return m_rulerView; }
    OVImageButton* morningButton() const { return m_morningButton; }
    OVImageButton* eveningButton() const { return m_eveningButton; }
    OVImageButton* expandButton() const { return m_expandButton; }
    QLabel* noValueLabel() const { return m_noValueLabel; }
    OVColouredBGView* extendedView() const { return m_extendedView; }
    OVPieChart* pieChart() const { return m_pieChart; }
    OVTextButton* cancelButton() const { return m_cancelButton; }
    OVTextButton* okButton() const { return m_okButton; }

    // Shows the extended part or nothing in its place; the top edge of the sheet stays where it is.
    void setExtended(bool extended);
    bool isExtended() const;

private:
    OVColouredBGView* m_contentView;
    OVDateDisplayView* m_dateDisplayView;
    OVCalendarView* m_calendarView;
    OVWeightDataView* m_dataView;
    OVRulerView* m_rulerView;
    OVImageButton* m_morningButton;
    OVImageButton* m_eveningButton;
    OVImageButton* m_expandButton;
    QLabel* m_noValueLabel;
    OVColouredBGView* m_extendedView;
    OVPieChart* m_pieChart;
    OVTextButton* m_cancelButton;
    OVTextButton* m_okButton;
};
