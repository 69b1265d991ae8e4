#pragma once

#include <QWidget>

// The content of the companion-product advertisement: a short text, links to the product's website and manual,
// and the button that puts it away for good (its bubble's close button puts it away for now). The buttons only
// say what was asked.
class OVMobiqoAdView : public QWidget
{
    Q_OBJECT

public:
    explicit OVMobiqoAdView(QWidget* parent = nullptr);

signals:
    void websiteRequested();
    void manualRequested();
    void dontShowAgainRequested();
};
