#pragma once

#include <QWidget>

// The content of the companion-product advertisement: a short text, links to the product's website and manual,
// and the buttons that close it for now or for good. The buttons only say what was asked.
class OVMobiqoAdView : public QWidget
{
    Q_OBJECT

public:
    explicit OVMobiqoAdView(QWidget* parent = nullptr);

signals:
    void websiteRequested();
    void manualRequested();
    void dontShowAgainRequested();
    void closeRequested();
};
