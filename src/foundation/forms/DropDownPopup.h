#pragma once
// What a button needs of a drop-down window it opens: the toolkit's popup implements it.

class QWidget;

class IDropDownPopup {
public:
    virtual ~IDropDownPopup() = default;
    // The window opens under this control's bottom-left corner.
    virtual void SetPlacementTarget(QWidget* ATarget) = 0;
    // Opens the window (not modal).
    virtual void OpenDropDown() = 0;
};
