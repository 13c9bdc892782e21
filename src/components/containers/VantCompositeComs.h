#pragma once
// Components built from other components or from vector paths: the combo box (a text
// input, a square button with a down arrow and a list that opens in preview), and the
// check box and radio button drawn with two paths and a text, which toggle in preview.

#include <QPainterPath>
#include <QPointer>

#include "components/VantTextComponent.h"
#include "components/containers/VantGroupExts.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/text/VantTextInput.h"

class QGraphicsProxyWidget;
class QLineEdit;
class TBaseShape;

// The combo box's down arrow inside its button: a control that draws its shape, so that
// the arrow shows on the canvas, in snapshots and in exports alike.
class TComboArrowControl : public TVantControl {
public:
    explicit TComboArrowControl(TVantControl* AParent);
    ~TComboArrowControl() override;
    TBaseShape* Shape() const { return FShape; }
    void Paint(QPainter& ACanvas) override;

protected:
    void Resize() override;

private:
    TBaseShape* FShape = nullptr;
};

enum TComboPopupDirection { pdDown, pdUp };

class TCompositeComboBox : public TVantPanelGroupBase, public ICompositeCom {
    Q_OBJECT
    Q_PROPERTY(TRange* RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(bool CanInput READ CanInput WRITE SetCanInput)

public:
    TCompositeComboBox(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TCompositeComboBox() override;

    bool CanBecomePopup() const override { return false; }
    bool CanBecomeMaster() const override { return true; }

    // ---- parts ----
    TVantTextInput* Input() const { return FInput; }
    TVantButton* Button() const { return FButton; }
    TVantList* DropDown() const { return FDropDown; }
    TComboArrowControl* Arrow() const { return FArrow; }

    // ---- properties ----
    TRange* RowCount() { return &FRowCount; }
    // Copies the range and fits the list's height to its items.
    void SetRowCount(TRange* AValue);
    bool CanInput() const { return FCanInput; }
    void SetCanInput(bool AValue) { FCanInput = AValue; }
    float BaseHeight() const { return FBaseHeight; }
    TComboPopupDirection PopupDirection() const { return FPopupDirection; }

    // ---- preview ----
    bool IsOpen() const { return FIsOpen; }
    bool IsInputting() const { return FIsInputting; }
    bool IsHooked() const { return FHooked; }
    // The edit control of inline input; nullptr until first used.
    QLineEdit* InlineEdit() const { return FEdit; }
    // Opens the list in the root group, below the input or above it near the page bottom.
    void OpenList();
    void CloseList();
    // Takes the typed text into the input and the selected row.
    void CommitInput();
    // What a press at a scene point does while the hook is set.
    void HookedMouseDown(const QPointF& AScenePoint);

    // ---- overrides ----
    void DoSetIsShow(bool AValue) override;
    void DoEditingChanged(bool AValue) override;
    void SetColor(TAlphaColor AValue) override;
    void DoPreviewModeChanged(bool AValue) override;
    void SetBorderColor(TAlphaColor AValue) override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    TVantComponent* CreateNewCom(const QString& ATypeID, const QPointF& APos, bool AIsAddUndo,
                                 const QString& AAlias = QString()) override;
    QRectF GetContentAbsoluteBounds() override;
    void doCreateNewComChildren() override;
    void Resize() override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;

protected:
    void DoInitialize() override;

private:
    void ConfigureParts();
    void LayoutParts();
    void AdjustHeight();
    void ListChanged(TVantComponent* ASender);
    void EditorListMouseDown(TVantControl* ASender, Qt::MouseButton AButton, TShiftState AShift, float AX, float AY);
    void AttachEditorListMouseDown();
    void BeginInput();
    void EnsureEdit();
    void Hook();
    void Unhook();
    void HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    // The list's item at its selected index; empty when none.
    QString SelectedItemText() const;
    // Number of items times the item height.
    float ListItemsHeight() const;

    QPointer<TVantTextInput> FInput;
    QPointer<TVantButton> FButton;
    QPointer<TVantList> FDropDown;
    TComboArrowControl* FArrow = nullptr;
    TRange FRowCount{5, 1, 20, 1};
    bool FCanInput = false;
    float FBaseHeight = 24;
    QString FSavedText;
    int FSavedSelectedIndex = -1;
    TComboPopupDirection FPopupDirection = pdDown;
    // How far the edit moved the combo box up to open its list above it.
    float FEditShiftY = 0;
    bool FCanCreate = true;
    bool FIsOpen = false;
    bool FIsInputting = false;
    bool FHooked = false;
    bool FPressed = false;
    bool FLayingOut = false;
    QLineEdit* FEdit = nullptr;
    QGraphicsProxyWidget* FEditProxy = nullptr;
};

class TCompositeCheckBox : public TVantStyleTextComponent {
    Q_OBJECT

public:
    TCompositeCheckBox(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    bool IsChecked() const { return FIsChecked; }
    // Shows the check mark exactly when checked; in preview tells OnSelected.
    void SetIsChecked(bool AValue);
    bool IsEnabledBox() const { return FEnabled; }
    void SetIsEnabledBox(bool AValue);
    TComNotifyEvent OnSelected;

    // The box and the check mark in the component's coordinates.
    QRectF BoxRect() const { return FBoxRect; }
    QRectF CheckRect() const { return FCheckRect; }
    int StatePadding() const { return FStatePadding; }

    void Resize() override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoSetIsShow(bool AValue) override;
    void SetColor(TAlphaColor AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void DoTextChanged(const QString& AText) override;
    void DoTextColorChanged(TAlphaColor AColor) override;
    void DoTextSizeChanged(int ASize) override;
    void DoTextFontFamilyChanged(const QString& AFamily) override;
    void DoTextFontStylesChanged(TFontStyles AStyles) override;
    void DoTextHAlignChanged(THoriAlign AAlign) override;

protected:
    void DoInitialize() override;
    void SetDefaultText() override;
    // Lays the box, the check mark and the text out.
    void LayoutParts();
    // The text's size in the current font.
    QSizeF TextSize2() const;

    QPainterPath FBoxPath;
    QPainterPath FCheckPath;
    bool FCheckFilled = false;
    QRectF FBoxRect;
    QRectF FCheckRect;
    QRectF FTextRect;
    bool FIsChecked = true;
    bool FEnabled = true;
    bool FPressed = false;
    int FStatePadding = 4;
    QString FDefaultText;
};

class TCompositeRadioButton : public TCompositeCheckBox {
    Q_OBJECT

public:
    TCompositeRadioButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // A click always leaves it checked.
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;

protected:
    void DoInitialize() override;
};
