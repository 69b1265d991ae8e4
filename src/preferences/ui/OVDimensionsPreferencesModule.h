#pragma once

#include "preferences/OVBodyComponentChoice.h"
#include "preferences/ui/OVPreferencesModule.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QPushButton;

// Units (kilograms and centimetres or pounds and inches), body components as weights or as percent of the body
// weight, which components the weight screens show, and the automatic scale import. Every choice is stored at
// once; Apply (or closing the window) tells the main window and the weight screens to refresh.
class OVDimensionsPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    static inline const QString weightUnitKey = QStringLiteral("OVWeightUnitKey");
    static inline const QString otherWeightsAbsoluteRelativeKey = QStringLiteral("OVOtherWeightsAbsoluteRelativeKey");

    QString title() const override;
    QIcon icon() const override;
    void willBeDisplayed() override;
    bool preferencesWindowShouldClose() override;

    void commitChanges();
    bool commitButtonEnabled() const { return m_commitButtonEnabled; }

    QButtonGroup* unitMatrix() const { return m_unitMatrix; }
    QButtonGroup* otherWeightUnitMatrix() const { return m_otherWeightUnitMatrix; }
    QCheckBox* checkBox(OVBodyComponentChoice::Option option) const { return m_checkBoxes.at(option); }
    QPushButton* commitChangesButton() const { return m_commitChangesButton; }

protected:
    QWidget* loadView() override;

private:
    void update();
    void updateDefaultsKey(const QString& key, int tag);
    void setDefaultsKey(const QString& key, bool value);
    void optionToggled(OVBodyComponentChoice::Option option, bool on);
    void enableCommit();

    QButtonGroup* m_unitMatrix = nullptr;
    QButtonGroup* m_otherWeightUnitMatrix = nullptr;
    std::array<QCheckBox*, OVBodyComponentChoice::optionCount> m_checkBoxes{};
    QPushButton* m_commitChangesButton = nullptr;
    bool m_commitButtonEnabled = false;
};
