#pragma once
// The two base forms every dialog of the program derives from.
//
// TFrmBaseForm: a dialog with the standard bottom row of buttons (确定, 是, 否, 取消) and
// the Enter and Escape keys, handled only when the dialog's key set holds them.
// TFrm_Dialog: a frameless, translucent window that draws its own white panel with a
// drop shadow and its own 48-pixel title bar (title, close, minimise and an extra
// button), is dragged by the title bar and optionally resized from its bottom-right
// corner.
//
// A concrete dialog places its controls on the form (positions are panel coordinates;
// a control whose property "vantAlign" is "Client" fills the space between the title bar
// and the button row), sets its designed size with resize(), then calls DoCreateInitia
// with its button and key sets; its texts go into its InitStringResource override.

#include <QDialog>
#include <QList>
#include <utility>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <QPointer>

#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/VantTypes.h"

class QLabel;
class QPushButton;
class QGraphicsDropShadowEffect;
class TUXSpeedButton;

enum TDialogSkin { DsDefault, DsLight, DsDark };
enum TDialogButtonType { BtYes, BtNo, BtOk, BtCancel };
using TDialogButtonTypes = TSet<TDialogButtonType>;
// Captions of a button row that differ from its buttons' own.
using TDialogButtonCaptions = QList<std::pair<TDialogButtonType, QString>>;
// Scoped: its value names repeat those of other enumerations.
enum class TDialogShortKeyType { StNone, StReturn, StEscape };
using TDialogShortKeyTypes = TSet<TDialogShortKeyType>;
enum TTitleBarMode { tmNormal, tmFloat };

// Results a dialog closes with (QDialog::result()).
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Name of the dynamic property that docks a control into the free client area.
inline constexpr const char* VantAlignProperty = "vantAlign";

// The style sheet every dialog takes: the toolkit controls' looks (check boxes, radio
// buttons, combo boxes, edits) followed by the dialogs' own (skins, button styles, texts).
QString DialogStyleSheet();

class TFrmBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBaseForm(QWidget* owner = nullptr);
    ~TFrmBaseForm() override;

    // Texts, button and key sets, button arrangement, layout and (once) size fitting.
    void DoCreateInitia(TDialogButtonTypes AButtonTypes, TDialogShortKeyTypes AShortKeyTypes,
                        bool AButtonsAtCenter = false);

    // Gives a button of the row another caption ("确定", "是", "否" and "取消" are its own);
    // the button widens when the caption needs it.
    void SetButtonCaption(TDialogButtonType AButton, const QString& ACaption);

    QPushButton* ButtonOK() const { return FBtnOk; }
    QPushButton* ButtonCancel() const { return FBtnCancel; }
    QPushButton* ButtonYes() const { return FBtnYes; }
    QPushButton* ButtonNo() const { return FBtnNo; }
    QWidget* BottomLayout() const { return FLay_Bottom; }
    QWidget* ButtonsLayout() const { return FLay_Btns; }
    TDialogButtonTypes ButtonTypes() const { return FButtonTypes; }
    TDialogShortKeyTypes ShortKeyTypes() const { return FShortKeyTypes; }
    bool ButtonsAtCenter() const { return FButtonsAtCenter; }
    TTitleBarMode TitleBarMode() const { return FTitleBarMode; }
    TDialogSkin Skin() const { return FSkin; }
    QString Title() const { return FTitle; }

    virtual void SetTitleBarMode(TTitleBarMode value);
    virtual void SetSkin(TDialogSkin value);
    virtual void SetTitle(const QString& value);
    virtual void SetFormWidth(int width);
    virtual void SetFormHeight(int height);
    // The designed content size that SetFormWidth and SetFormHeight set (the window's
    // size here; without the frame and the button row's extra height in TFrm_Dialog).
    virtual QSize ContentSize() const { return size(); }

public slots:
    // Closing without an answer (the window's close button, the window system): a modal
    // dialog ends with mrCancel, a modeless one with mrNone.
    void reject() override;

public:
    // Right margin of a button of the row (the gap to its right neighbour).
    static int ButtonRightMargin(const QPushButton* button);

protected:
    // Builds the bottom band with the four buttons; the constructor calls it.
    virtual void CreateDialogButtons();
    virtual void InitFormLayout() {}
    // Fits the window to a designed content size (0: unchanged). Nothing in this class.
    virtual void AdjustFormSize(int width, int height);
    virtual void DoAdditionClick() {}
    virtual void InitStringResource() {}

    // Places the band, the button row and docked controls for the current size.
    virtual void LayoutForm();
    // Places the button row inside the bottom band.
    void LayoutButtons();
    // The client area of container: docked controls fill it.
    void DockClientControls(QWidget* container, const QRect& client);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QWidget* FLay_Bottom = nullptr;
    QWidget* FLay_Btns = nullptr;
    QPushButton* FBtnOk = nullptr;
    QPushButton* FBtnCancel = nullptr;
    QPushButton* FBtnYes = nullptr;
    QPushButton* FBtnNo = nullptr;
    TDialogButtonTypes FButtonTypes;
    TDialogShortKeyTypes FShortKeyTypes;
    QString FTitle;
    bool FIsAdjustSize = false;
    TTitleBarMode FTitleBarMode = tmNormal;
    TDialogSkin FSkin = DsDefault;
    bool FButtonsAtCenter = false;

private:
    void ArrangeButtons();
    QPushButton* MakeButton(const QString& text, int width, int result, const char* style, int rightMargin);
};

class TFrm_Dialog : public TFrmBaseForm {
    Q_OBJECT
    Q_PROPERTY(bool FormResizable READ FormResizable WRITE SetFormResizable)
public:
    explicit TFrm_Dialog(QWidget* owner = nullptr);

    bool FormCanClose() const { return FFormCanClose; }
    void SetFormCanClose(bool value);
    bool FormResizable() const { return FFormResizable; }
    void SetFormResizable(bool value) { FFormResizable = value; }
    bool ShadowVisible() const { return FShadowVisible; }
    void SetShadowVisible(bool value);
    bool CanMove() const { return FCanMove; }
    void SetCanMove(bool value) { FCanMove = value; }
    bool IsCenterAlign = true;

    QWidget* RectBack() const { return FRectBack; }
    QWidget* RectTitleBar() const { return FRectTitleBar; }
    QWidget* RectTopLine() const { return FRectTopLine; }
    QLabel* LabTitle() const { return FLabTitle; }
    TUXSpeedButton* BtnAddition() const { return FBtnAddition; }
    TUXSpeedButton* BtnMinWin() const { return FBtnMinWin; }
    TUXSpeedButton* BtnCloseWin() const { return FBtnCloseWin; }
    QGraphicsDropShadowEffect* ShadowEffect() const { return FShadowEffect; }
    // Whether the dialog is drawn opaque with a border instead of translucent with a
    // shadow (the desktop does not composite), and the room left around its panel.
    bool IsOpaque() const { return FIsOpaque; }
    QMargins PanelMargins() const { return FPanelMargins; }
    TAlphaColor TopLineColor() const { return FTopLineColor; }
    TAlphaColor TitleColor() const { return FTitleColor; }

    void SetTitleBarMode(TTitleBarMode value) override;
    void SetSkin(TDialogSkin value) override;
    void SetTitle(const QString& value) override;
    QSize ContentSize() const override;

    // The corner square (in window coordinates) that starts a resize.
    static constexpr int ResizeCornerSize = 12;

public slots:
    void done(int r) override;

protected:
    void CreateDialogButtons() override;
    void InitFormLayout() override;
    void AdjustFormSize(int width, int height) override;
    void LayoutForm() override;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool FIsSetCursorResize = false;
    bool FFormCanClose = true;
    bool FFormResizable = false;
    bool FShadowVisible = true;
    // Drawn opaque, without the room for the shadow (no compositing manager).
    bool FIsOpaque = false;
    QMargins FPanelMargins{36, 10, 36, 64};
    bool FCanMove = true;
    QWidget* FRectBack = nullptr;
    QWidget* FRectTitleBar = nullptr;
    QLabel* FLabTitle = nullptr;
    QWidget* FRectTopLine = nullptr;
    QGraphicsDropShadowEffect* FShadowEffect = nullptr;
    TUXSpeedButton* FBtnCloseWin = nullptr;
    TUXSpeedButton* FBtnMinWin = nullptr;
    TUXSpeedButton* FBtnAddition = nullptr;

    void SetTopLineColor(TAlphaColor color);

private:
    void CreateDialogChrome();
    void SetTitleColor(TAlphaColor color);
    bool InResizeCorner(const QPoint& pos) const;
    void UpdateResizeCursor(const QPoint& pos);
    // Moving or resizing by hand where the window system cannot do it.
    enum class TTrack { None, Move, Resize };
    TTrack FTrack = TTrack::None;
    QPoint FTrackStart;
    QRect FTrackGeometry;
    QList<QPointer<QWidget>> FCursorWidgets;
    TAlphaColor FTopLineColor = 0xFFE7E7E7u;
    TAlphaColor FTitleColor = 0xFF999999u;
};
