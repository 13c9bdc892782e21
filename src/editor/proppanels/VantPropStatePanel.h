#pragma once
// The per-state popup of the inspector: a callout panel on the main window with one row
// per interactive state the component supports. A row's check box switches the state's
// value on or off; its editor (built by the popup's own builder) edits the value in that
// state. Edits reach the page worker as state edits (the event carries the row's state).
//
// One popup object for the process (GetPropStatePanel); every opening builds a new
// panel. A press outside the panel and its state button closes it (through the window's
// input hub); so does the title bar, the same state button and the main window.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <memory>

#include "controls/ControlEx.h"
#include "foundation/forms/CalloutRectangle.h"

class QLabel;
class TPropLayout;
class TPropertyValueBuidler;
class TStateButton;
class TUXSpeedButton;
class TVantPropObject;
class TVantPropStatePanel;

// The callout panel of one opening.
class TMainPanel : public TCalloutRectangle {
    Q_OBJECT
public:
    explicit TMainPanel(QWidget* AOwner = nullptr);
    TVantPropStatePanel* Master = nullptr;
    qreal Radius() const { return 6; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};

// A row's check box.
class TStateCheckBox : public TUxCheckBox {
    Q_OBJECT
public:
    explicit TStateCheckBox(QWidget* AOwner = nullptr) : TUxCheckBox(AOwner) {}
    TVantPropObject* Obj = nullptr;
    QPointer<TPropLayout> ItemLayout;
};

class TVantPropStatePanel : public QObject {
    Q_OBJECT
public:
    TVantPropStatePanel();
    ~TVantPropStatePanel() override;

    static constexpr const char* KHelpPath = "/help/interactive-states";

    // Opens the popup for the property (one component), closes it when open for that
    // property; two or more components get a message instead.
    void Popup(const QString& APropName, TStateButton* ASourceButton, const QPointF& APosition);
    void Close();

    bool IsPopup() const { return FIsPopup; }
    const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& AValue) { FPropertyName = AValue; }
    TMainPanel* Panel() const { return FPanel; }
    QRectF SourceButtonRect() const { return FSourceButtonRect; }
    TStateButton* SourceButton() const;
    TPropertyValueBuidler* Builder() const { return FBuilder.get(); }
    // The rows' check boxes, in order.
    QList<TStateCheckBox*> CheckBoxes() const;
    TUXSpeedButton* HelpButton() const { return FHelpButton; }
    // The window the panel opens on: the input hub's main form, else the button's window.
    static QWidget* MainForm(QWidget* AButton);
    // The address the help button opens (empty without a site address).
    static QString HelpURL();

private:
    void Open(const QString& APropName, TStateButton* ASourceButton, const QPointF& APosition);
    void Place(QWidget* AForm, const QPointF& APosition, int AButtonWidth, int AButtonHeight);
    void AddRow(QWidget* AParent, int AY, const QString& AStateType, const QString& ACaption);
    void CheckBoxChanged(TStateCheckBox* ABox);
    void MouseDownHook(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void ReleasePanel();

    std::unique_ptr<TPropertyValueBuidler> FBuilder;
    QPointer<TMainPanel> FPanel;
    QPointer<TUXSpeedButton> FHelpButton;
    QRectF FSourceButtonRect;
    QPointer<TStateButton> FSourceButton;
    QString FPropertyName;
    bool FIsPopup = false;
    bool FIsNeedCheckBoxChange = true;
    bool FHooked = false;
};

// The one popup object, made on first use.
TVantPropStatePanel* GetPropStatePanel();
