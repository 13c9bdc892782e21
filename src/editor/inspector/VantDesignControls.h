#pragma once
// Small editors of the inspector's rows: TIconEnumGroup (a row of icon buttons for an
// icon choice, one button per value), TRectangleBorderModeSelector (a button whose popup
// switches the four sides of a border on and off) and TFontSelector (a font name that
// turns into a drop-down list of fonts when clicked).

#include <QComboBox>
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "editor/inspector/VantPropertyTypes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/UXSpeedButton.h"

class TUxPopup;

// A row of icon buttons for the enumeration or set that a TIconEnum publishes: button v
// shows icon v; single choice for an enumeration, several for a set. Buttons wrap to a
// new row at the group's width.
class TIconEnumGroup : public TUxButtonGroup {
    Q_OBJECT
public:
    explicit TIconEnumGroup(QWidget* AOwner = nullptr);

    TIconEnum* IconEnum() const { return FIconEnum; }
    // Builds the buttons and shows the choice's value. Raises "TUxSpeedButtnGroup:
    // Enumeration or Set type properites not found in TIconEnum, please check your
    // class." without such a property and "TUxSpeedButtnGroup:Icons''s count not enough."
    // when the choice has fewer pictures than values.
    void SetIconEnum(TIconEnum* AValue);
    QMetaProperty DataPropInfo() const { return FDataProp; }
    TPropTypeKind DataTypeKind() const { return FDataKind; }
    QMetaEnum DataPropType() const { return FDataEnum; }
    // The names of all values of a set, in order.
    const QStringList& SetValueStringList() const { return FSetValueStringList; }
    // The value names, one per button.
    const QStringList& ValueNames() const { return FValueNames; }
    // The choice as the data property takes it: the selected ordinal, or the checked
    // names in brackets.
    QVariant DataValue() const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void LayoutRows();

    QPointer<TIconEnum> FIconEnum;
    QMetaProperty FDataProp;
    TPropTypeKind FDataKind = TkUnknown;
    QMetaEnum FDataEnum;
    QStringList FSetValueStringList;
    QStringList FValueNames;
    int FMin = 0;
};

// One side of the border panel: a line that a press switches on (solid black) and off
// (dashed, faint).
class TRectangleBorderShower : public QWidget {
    Q_OBJECT
public:
    TRectangleBorderShower(bool AIsVertical, QWidget* AOwner);
    bool Selected() const { return FSelected; }
    // Restyles, repaints the panel and raises OnSelected on every change.
    void SetSelected(bool AValue);
    bool IsVertical() const { return FIsVertical; }
    bool IsHovered() const { return FHovered; }
    // The line's look now.
    QPen LinePen() const;
    TNotifyEvent OnSelected;

protected:
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    bool FSelected = true;
    bool FHovered = false;
    bool FIsVertical;
};

// The popup's content: a white square whose four sides are showers.
class TRectanglePanel : public QWidget {
    Q_OBJECT
public:
    explicit TRectanglePanel(QWidget* AOwner = nullptr);
    // Left, right, top, bottom.
    const QList<TRectangleBorderShower*>& Showers() const { return FShowers; }
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QList<TRectangleBorderShower*> FShowers;
};

class TRectangleBorderModeSelector : public QWidget {
    Q_OBJECT
public:
    explicit TRectangleBorderModeSelector(QWidget* AOwner = nullptr);
    ~TRectangleBorderModeSelector() override;
    // The four flags as the panel's sides show them.
    TRectangleBorderMode Border() const;
    void SetBorder(const TRectangleBorderMode& AValue);
    TRectanglePanel* Panel() const { return FPanel; }
    TUxPopup* Popup() const { return FPopup; }
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TUxPopup* FPopup = nullptr;
    TRectanglePanel* FPanel = nullptr;
};

// A font name in a white field with an arrow; a click turns it into the drop-down list
// of Data.
class TFontSelector : public QWidget {
    Q_OBJECT
public:
    explicit TFontSelector(QWidget* AOwner = nullptr);
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& AValue);
    // The name chosen in the list (empty when none is).
    QString SelectedName() const;
    QComboBox* Combobox() const { return FCombobox; }
    // Fills the list from Data, selects FontName and opens it.
    void OpenList();
    QStringList Data;
    QStringList RecentData;
    TNotifyEvent OnChanged;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QString FFontName;
    QComboBox* FCombobox = nullptr;
    bool FFilling = false;
};
