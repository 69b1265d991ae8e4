#pragma once

#include <QRectF>
#include <QWidget>

#include <memory>

class OVChartDataSet;
class OVChartRenderer;
class OVLineChartContentProvider;
class QPainter;

// A chart of the weight report: on reload it asks its content provider for the period's data set and keeps it;
// on drawing it fills its dark background and lets its renderer draw the kept data set into its chart rectangle,
// so that a resize lays the chart out again without reading the store.
class OVChartView : public QWidget
{
    Q_OBJECT

public:
    explicit OVChartView(QWidget* parent = nullptr);
    ~OVChartView() override;

    OVLineChartContentProvider* contentProvider() const { return m_contentProvider.get(); }
    void setContentProvider(std::shared_ptr<OVLineChartContentProvider> provider);
    const std::shared_ptr<OVChartDataSet>& dataSet() const { return m_dataSet; }
    int selectedModeIndex() const { return m_selectedModeIndex; }
    void setSelectedModeIndex(int index);

    virtual void reloadData(int period);
    // Made on first use by createChartRenderer() and kept; null when the view makes none.
    OVChartRenderer* chartRenderer();
    virtual std::unique_ptr<OVChartRenderer> createChartRenderer() const;
    // In the view's bottom-left coordinates.
    virtual QRectF chartRect() const;
    QSize sizeHint() const override { return QSize(600, 200); }
    QSize minimumSizeHint() const override { return QSize(200, 0); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // What a chart draws over the renderer's drawing, in Qt's coordinates of the view.
    virtual void drawAdditions(QPainter& painter);

    void setDataSet(std::shared_ptr<OVChartDataSet> dataSet) { m_dataSet = std::move(dataSet); }
    void setSelectedModeIndexOnly(int index) { m_selectedModeIndex = index; }
    void replaceChartRenderer(std::unique_ptr<OVChartRenderer> renderer);

private:
    std::shared_ptr<OVLineChartContentProvider> m_contentProvider;
    std::shared_ptr<OVChartDataSet> m_dataSet;
    int m_selectedModeIndex = 0;
    std::unique_ptr<OVChartRenderer> m_chartRenderer;
    bool m_rendererMade = false;
};
