#pragma once

#include <functional>

class QDialog;
class QPushButton;
class QVBoxLayout;

// The Save and Cancel buttons at the foot of an edit sheet: Save is the default button and calls `save`, Cancel
// rejects the sheet.
class OVSheetButtons
{
public:
    // Adds the buttons to the sheet's layout and returns the Save button.
    static QPushButton* addSaveAndCancel(QDialog& sheet, QVBoxLayout& layout, const std::function<void()>& save);
};
