/*
 * Lays out and runs dialogs in two layers. The base form builds a bottom band with four result
 * buttons; the framed form adds a panel with title bar, top line and shadow, and moves the band
 * and the dialog's controls into it. Construction creates the widgets, then DoCreateInitia stores
 * the button and key sets, picks the buttons, lets InitFormLayout prepare the window and places
 * everything through LayoutForm, which each resize runs again. Buttons, keys and window closing
 * meet in the virtual done(), where the framed form can refuse to close.
 */
#include "foundation/forms/DialogForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "foundation/forms/UXSpeedButton.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/platform/Compositing.h"
#include "foundation/core/SysUtils.h"

namespace {

// The band is 66 high with 18 of padding above and below, which leaves 30 for the buttons.
constexpr int BandHeight = 66;
constexpr int BandSideMargin = 18;
constexpr int BandPadding = 18;
constexpr int ButtonGap = 10;
constexpr int CenteredButtonWidth = 86;
constexpr int TitleBarHeight = 48;
// Room around the panel for its drop shadow, where the desktop composites.
constexpr QMargins ShadowMargins(36, 10, 36, 64);
// Added to the designed height when there is a button row. The band itself takes 66, so it covers
// the last 16 pixels of the designed height.
constexpr int ButtonRowExtraHeight = 50;

// The gap is kept on the button itself, so the layout code needs no table beside the row.
const char* const RightMarginProperty = "vantRightMargin";
const char* const SkinProperty = "VantSkin";
// Set on a dialog drawn without the translucent shadow room (the style sheet's border).
const char* const OpaqueProperty = "vantOpaque";

QString StyleSheetResource(const QString& name)
{
    // A resource that cannot be opened gives an empty string, so the dialog goes without those
    // rules instead of failing.
    QFile file(QStringLiteral(":/resources/Resource/styles/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An interface picture by name (empty when there is none).
QImage InterfacePicture(const QString& name)
{
    const QImage* picture = TResourceManager::GetPicRes(name);
    return picture ? *picture : QImage();
}

// A 1-pixel line drawn in its stroke colour.
class TLineRect : public QWidget {
public:
    using QWidget::QWidget;
    TAlphaColor Stroke = 0xFFE7E7E7u;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // fromRgba keeps the alpha byte, which matters for the half-transparent 0x8041C7D6 of the
        // default skin. The line sits in the bottom pixel row, so a taller widget still shows one
        // pixel.
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(Stroke));
    }
};

bool IsDocked(const QWidget* w)
{
    return w->property(VantAlignProperty).toString() == QLatin1String("Client");
}

} // namespace

QString DialogStyleSheet()
{
    // Read once, on the first call, and shared by later dialogs. Dialog.qss comes last so that its
    // rules win over Toolkit.qss where selectors are equally specific.
    static const QString sheet = StyleSheetResource(QStringLiteral("Toolkit.qss")) + QLatin1Char('\n') +
        StyleSheetResource(QStringLiteral("Dialog.qss"));
    return sheet;
}

// ---- TFrmBaseForm ----

TFrmBaseForm::TFrmBaseForm(QWidget* owner) : QDialog(owner)
{
    // The main window's styles first, then the dialogs' own.
    QWidget* mainForm = GetApplicationMainForm();
    // The main window's sheet is copied here, so a later change to it does not reach a dialog that
    // already exists.
    setStyleSheet(mainForm && mainForm != this ? mainForm->styleSheet() + QLatin1Char('\n') + DialogStyleSheet()
                                               : DialogStyleSheet());
    setProperty(SkinProperty, QStringLiteral("DsDefault"));
    // Virtual dispatch does not reach a derived override from this constructor, so the call is
    // qualified; TFrm_Dialog builds its chrome in its own constructor.
    TFrmBaseForm::CreateDialogButtons();
    FIsAdjustSize = true;
}

TFrmBaseForm::~TFrmBaseForm() = default;

// The button is owned by the row widget. Its fixed width and right margin are what LayoutButtons
// later adds up, and a click ends the dialog with the given result.
QPushButton* TFrmBaseForm::MakeButton(const QString& text, int width, int result, const char* style, int rightMargin)
{
    auto* button = new QPushButton(text, FLay_Btns);
    // Push buttons in a QDialog are auto-default, and a focused one would then click itself on
    // Enter, bypassing the key set checked in keyPressEvent.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFixedWidth(width);
    button->setProperty("StyleLookup", QString::fromLatin1(style));
    button->setProperty(RightMarginProperty, rightMargin);
    button->setCursor(Qt::PointingHandCursor);
    // done() is virtual, so a click on a framed dialog is also refused while FormCanClose is
    // false.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void TFrmBaseForm::CreateDialogButtons()
{
    FLay_Bottom = new QWidget(this);
    FLay_Bottom->setObjectName(QStringLiteral("FLay_Bottom"));
    FLay_Btns = new QWidget(FLay_Bottom);
    FLay_Btns->setObjectName(QStringLiteral("FLay_Btns"));
    // Child order is the row's order from left to right; Cancel stands at the far right.
    FBtnOk = MakeButton(QStringLiteral("确定"), 66, mrOk, "ButtonRedstyle", ButtonGap);
    FBtnYes = MakeButton(QStringLiteral("是"), 66, mrYes, "ButtonRedstyle", ButtonGap);
    FBtnNo = MakeButton(QStringLiteral("否"), 86, mrNo, "buttonstyle", ButtonGap);
    FBtnCancel = MakeButton(QStringLiteral("取消"), 86, mrCancel, "buttonstyle", 0);
    FBtnOk->setObjectName(QStringLiteral("FBtnOk"));
    FBtnYes->setObjectName(QStringLiteral("FBtnYes"));
    FBtnNo->setObjectName(QStringLiteral("FBtnNo"));
    FBtnCancel->setObjectName(QStringLiteral("FBtnCancel"));
    // Hidden explicitly, so LayoutButtons skips them until ArrangeButtons shows the ones in the
    // set.
    for (QPushButton* b : {FBtnOk, FBtnYes, FBtnNo, FBtnCancel})
        b->hide();
}

// Widens the button but does not shrink it: a caption 60 pixels wide needs 96, so a 66-pixel
// button grows, while one 20 wide leaves it at 66. Call it after DoCreateInitia for a centred or
// single-button row, because ArrangeButtons sets those widths back to 86.
void TFrmBaseForm::SetButtonCaption(TDialogButtonType AButton, const QString& ACaption)
{
    QPushButton* button = AButton == BtOk ? FBtnOk : AButton == BtYes ? FBtnYes : AButton == BtNo ? FBtnNo : FBtnCancel;
    if (!button)
        return;
    button->setText(ACaption);
    // The caption with the room the row's own captions leave beside theirs.
    const int wanted = button->fontMetrics().horizontalAdvance(ACaption) + 36;
    if (wanted > button->width())
        button->setFixedWidth(wanted);
    LayoutButtons();
}

int TFrmBaseForm::ButtonRightMargin(const QPushButton* button)
{
    return button ? button->property(RightMarginProperty).toInt() : 0;
}

// The order matters. Texts come first because InitFormLayout copies the window title into the
// title bar; the sets come before ArrangeButtons and AdjustFormSize, which read them. The closing
// LayoutForm is needed because a resize to the same size sends no resize event.
void TFrmBaseForm::DoCreateInitia(TDialogButtonTypes AButtonTypes, TDialogShortKeyTypes AShortKeyTypes,
                                  bool AButtonsAtCenter)
{
    InitStringResource();
    FButtonTypes = AButtonTypes;
    FShortKeyTypes = AShortKeyTypes;
    FButtonsAtCenter = AButtonsAtCenter;
    if (!FButtonTypes.IsEmpty()) {
        FLay_Bottom->show();
        FLay_Bottom->raise();
    } else {
        FLay_Bottom->hide();
    }
    ArrangeButtons();
    InitFormLayout();
    LayoutForm();
}

// Shows the buttons in the set and hides the others. Centred buttons get an equal width of 86.
void TFrmBaseForm::ArrangeButtons()
{
    const std::pair<QPushButton*, TDialogButtonType> buttons[] = {
        {FBtnOk, BtOk}, {FBtnYes, BtYes}, {FBtnNo, BtNo}, {FBtnCancel, BtCancel}};
    int shown = 0;
    for (const auto& [button, type] : buttons) {
        const bool visible = FButtonTypes.Contains(type);
        button->setVisible(visible);
        if (!visible)
            continue;
        ++shown;
        if (FButtonsAtCenter)
            button->setFixedWidth(CenteredButtonWidth);
    }
    // A lone button loses its right margin, otherwise it would stand 10 pixels left of the band's
    // edge or off centre.
    if (shown == 1) {
        for (const auto& [button, type] : buttons) {
            if (FButtonTypes.Contains(type)) {
                button->setProperty(RightMarginProperty, 0);
                button->setFixedWidth(CenteredButtonWidth);
            }
        }
    }
    LayoutButtons();
}

// Measures the shown buttons first, then places them from right to left. For OK and Cancel the row
// is 66 + 10 + 86 + 0 = 162 wide; in a band of 364 it starts at x = 202, with Cancel at 76 and OK
// at 0 inside it.
void TFrmBaseForm::LayoutButtons()
{
    if (!FLay_Bottom || !FLay_Btns)
        return;
    QList<QPushButton*> shown;
    int rowWidth = 0;
    for (QObject* child : FLay_Btns->children()) {
        auto* button = qobject_cast<QPushButton*>(child);
        // isHidden rather than isVisible: before the dialog is on screen no child is visible, and
        // the row would come out empty.
        if (!button || button->isHidden())
            continue;
        shown << button;
        rowWidth += button->width() + ButtonRightMargin(button);
    }
    const int rowHeight = BandHeight - 2 * BandPadding;
    const int bandWidth = FLay_Bottom->width();
    const int rowX = FButtonsAtCenter ? (bandWidth - rowWidth) / 2 : bandWidth - rowWidth;
    FLay_Btns->setGeometry(rowX, BandPadding, rowWidth, rowHeight);
    int x = rowWidth;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        x -= ButtonRightMargin(*it) + (*it)->width();
        (*it)->setGeometry(x, 0, (*it)->width(), rowHeight);
    }
}

// Looks at direct children only. Controls without the Client value keep their designed positions,
// and child windows such as nested dialogs are left alone.
void TFrmBaseForm::DockClientControls(QWidget* container, const QRect& client)
{
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && IsDocked(w))
            w->setGeometry(client);
    }
}

// With a band, a form 300 high puts it at y = 234 and gives docked controls the 234 pixels above;
// without one they get the full height.
void TFrmBaseForm::LayoutForm()
{
    const bool band = FLay_Bottom && !FLay_Bottom->isHidden();
    if (band)
        FLay_Bottom->setGeometry(BandSideMargin, height() - BandHeight, width() - 2 * BandSideMargin, BandHeight);
    LayoutButtons();
    DockClientControls(this, QRect(0, 0, width(), height() - (band ? BandHeight : 0)));
}

void TFrmBaseForm::AdjustFormSize(int, int)
{
}

// The 0 passed for the other dimension tells AdjustFormSize to leave it unchanged.
void TFrmBaseForm::SetFormWidth(int width)
{
    AdjustFormSize(width, 0);
}

void TFrmBaseForm::SetFormHeight(int height)
{
    AdjustFormSize(0, height);
}

// mrCancel is 2 while QDialog::Rejected is 0, so cancelling a modal dialog emits finished() but
// not rejected(). Callers should look at the result.
void TFrmBaseForm::reject()
{
    done(isModal() ? mrCancel : mrNone);
}

void TFrmBaseForm::SetTitleBarMode(TTitleBarMode value)
{
    FTitleBarMode = value;
}

void TFrmBaseForm::SetSkin(TDialogSkin value)
{
    FSkin = value;
    // Indexed by the enumeration's value, so the names must stay in the order of TDialogSkin.
    static const char* const names[] = {"DsDefault", "DsLight", "DsDark"};
    setProperty(SkinProperty, QString::fromLatin1(names[value]));
    // Re-applying the sheet restyles every child for the new skin.
    setStyleSheet(styleSheet());
}

void TFrmBaseForm::SetTitle(const QString& value)
{
    setWindowTitle(value);
}

// Enter ends with mrOk whichever buttons are shown. Both keys are accepted even when the set lacks
// them, so they do not travel on to a parent widget.
void TFrmBaseForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Enter and Escape handling is left out: only the key set decides.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (FShortKeyTypes.Contains(TDialogShortKeyType::StEscape))
            done(mrCancel);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FShortKeyTypes.Contains(TDialogShortKeyType::StReturn))
            done(mrOk);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TFrmBaseForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutForm();
}

// ---- TFrm_Dialog ----

TFrm_Dialog::TFrm_Dialog(QWidget* owner) : TFrmBaseForm(owner)
{
    CreateDialogChrome();
    IsCenterAlign = true;
    FCanMove = true;
    FFormResizable = false;
    FFormCanClose = true;
}

void TFrm_Dialog::CreateDialogButtons()
{
    TFrmBaseForm::CreateDialogButtons();
    CreateDialogChrome();
}

// Builds the panel and everything on it, then moves the band onto the panel. The base constructor
// must have created FLay_Bottom before this runs.
void TFrm_Dialog::CreateDialogChrome()
{
    FRectBack = new QWidget(this);
    FRectBack->setObjectName(QStringLiteral("FRectBack"));
    FRectBack->setAttribute(Qt::WA_StyledBackground, true);

    FRectTitleBar = new QWidget(FRectBack);
    FRectTitleBar->setObjectName(QStringLiteral("FRectTitleBar"));
    FRectTitleBar->installEventFilter(this);

    FLabTitle = new QLabel(FRectTitleBar);
    FLabTitle->setObjectName(QStringLiteral("FLabTitle"));
    FLabTitle->setWordWrap(false);
    FLabTitle->move(14, 15);
    // Presses on the title text fall through to the title bar, whose event filter starts the drag.
    FLabTitle->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    auto makeTitleButton = [this](const char* name) {
        auto* b = new TUXSpeedButton(FRectTitleBar);
        b->setObjectName(QLatin1String(name));
        b->SetBitmapSize(16);
        b->SetBorderVisible(false);
        b->SetCanChecked(false);
        b->SetTextVisible(false);
        b->SetHoverAlpha(0.1);
        b->resize(30, TitleBarHeight - 24);
        b->hide();
        return b;
    };
    FBtnAddition = makeTitleButton("FBtnAddition");
    connect(FBtnAddition, &QAbstractButton::clicked, this, [this] { DoAdditionClick(); });
    FBtnMinWin = makeTitleButton("FBtnMinWin");
    FBtnMinWin->SetBitmap(InterfacePicture(QStringLiteral("winMin")));
    connect(FBtnMinWin, &QAbstractButton::clicked, this, [this] { showMinimized(); });
    FBtnCloseWin = makeTitleButton("FBtnCloseWin");
    FBtnCloseWin->show();
    // close() goes through closeEvent and reject(), so a modal dialog still ends with mrCancel,
    // not with the mrNone set here.
    connect(FBtnCloseWin, &QAbstractButton::clicked, this, [this] {
        setResult(mrNone);
        close();
    });

    auto* line = new TLineRect(FRectBack);
    line->setObjectName(QStringLiteral("FRectTopLine"));
    line->installEventFilter(this);
    FRectTopLine = line;

    FShadowEffect = new QGraphicsDropShadowEffect(FRectBack);
    // Direction 90 (straight down), distance 24, softness 1.2.
    FShadowEffect->setOffset(0, 24);
    // A radius of 28.8 with the offset of 24 reaches 52.8 below the panel, 4.8 above and 28.8 to
    // each side, which fits inside the shadow margins of 64, 10 and 36.
    FShadowEffect->setBlurRadius(24 * 1.2);
    FShadowEffect->setColor(QColor(0, 0, 0, 38));
    FShadowEffect->setEnabled(true);
    FRectBack->setGraphicsEffect(FShadowEffect);

    // setParent makes a widget invisible, so the band has to be shown again.
    FLay_Bottom->setParent(FRectBack);
    FLay_Bottom->show();
    // Without tracking, moves arrive only while a button is held and the resize cursor could not
    // follow the pointer.
    setMouseTracking(true);
    SetTopLineColor(0xFFE7E7E7u);
    SetTitleColor(0xFF999999u);
}

// Turns the plain form into the framed one. It resets the shadow to visible and the skin to
// DsDefault, so other choices must be made after DoCreateInitia.
void TFrm_Dialog::InitFormLayout()
{
    // Changing the window flags reparents and hides the window; the designed geometry is put back
    // because AdjustFormSize starts from it below.
    const QRect geometry = this->geometry();
    setWindowFlag(Qt::FramelessWindowHint, true);
    setGeometry(geometry);
    FBtnMinWin->hide();
    SetTitle(windowTitle());
    // Without a compositing manager the translucent room around the panel would show
    // black: the window is then the panel alone, opaque, with a 1-pixel border.
    FIsOpaque = !IsDesktopCompositing();
    FPanelMargins = FIsOpaque ? QMargins() : ShadowMargins;
    // Set before SetSkin, which applies the style sheet again and so lets rules that select on
    // this property take effect.
    setProperty(OpaqueProperty, FIsOpaque);
    SetShadowVisible(true);
    SetSkin(DsDefault);
    setAttribute(Qt::WA_TranslucentBackground, !FIsOpaque);
    // Works on a copy, since setParent changes the child list. Going from last to first and
    // lowering each keeps the stacking order: C, then B, then A gives A at the bottom and C on
    // top, all beneath the title bar and band.
    const QObjectList children = this->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (!w || w == FRectBack || w->isWindow())
            continue;
        // setParent hides the control and moves it to the origin, so both states are saved and
        // restored. The same coordinates now count from the panel's corner.
        const bool hidden = w->isHidden();
        const QRect g = w->geometry();
        w->setParent(FRectBack);
        w->setGeometry(g);
        w->setVisible(!hidden);
        w->lower();
    }
    // Runs once, so a second DoCreateInitia does not add the margins to an already enlarged
    // window.
    if (FIsAdjustSize) {
        AdjustFormSize(width(), height());
        FIsAdjustSize = false;
    }
}

// Turns a content size into a window size. A 400 by 200 design with buttons becomes 472 by 324
// with the shadow (36 + 36 wider, 10 + 64 + 50 higher) and 400 by 250 when opaque.
void TFrm_Dialog::AdjustFormSize(int width, int height)
{
    int w = this->width();
    int h = this->height();
    if (width != 0)
        w = width + FPanelMargins.left() + FPanelMargins.right();
    if (height != 0)
        h = height + FPanelMargins.top() + FPanelMargins.bottom() + (FButtonTypes.IsEmpty() ? 0 : ButtonRowExtraHeight);
    resize(w, h);
}

// The inverse of AdjustFormSize: 472 by 324 gives 400 by 200 again. It holds once the margins and
// button set are in place.
QSize TFrm_Dialog::ContentSize() const
{
    return QSize(width() - FPanelMargins.left() - FPanelMargins.right(),
                 height() - FPanelMargins.top() - FPanelMargins.bottom() -
                     (FButtonTypes.IsEmpty() ? 0 : ButtonRowExtraHeight));
}

// Works in panel coordinates. In a 400 by 250 panel with title bar, line and band, docked controls
// start at y = 49 and get 250 - 49 - 66 = 135 pixels of height.
void TFrm_Dialog::LayoutForm()
{
    if (!FRectBack)
        return TFrmBaseForm::LayoutForm();
    FRectBack->setGeometry(rect().marginsRemoved(FPanelMargins));
    const int pw = FRectBack->width();
    const int ph = FRectBack->height();
    int top = 0;
    FRectTitleBar->setGeometry(0, 0, pw, TitleBarHeight);
    // In tmFloat the content starts at the panel's top and runs under the title bar, which is why
    // the bar is raised at the end.
    if (FTitleBarMode == tmNormal)
        top = TitleBarHeight;
    if (!FRectTopLine->isHidden()) {
        FRectTopLine->setGeometry(12, top, pw - 24, 1);
        top += 1;
    }
    // Title bar buttons from the right: close, minimise, extra.
    int right = pw - 12;
    // A hidden button takes no room. In a 400-pixel panel close stands at x = 358 and the next
    // shown button at 324, a gap of 4.
    for (TUXSpeedButton* b : {FBtnCloseWin, FBtnMinWin, FBtnAddition}) {
        if (b->isHidden())
            continue;
        b->setGeometry(right - 30, 12, 30, TitleBarHeight - 24);
        right -= 30 + 4;
    }
    FLabTitle->adjustSize();
    FLabTitle->move(14, 15);
    const bool band = !FLay_Bottom->isHidden();
    if (band)
        FLay_Bottom->setGeometry(BandSideMargin, ph - BandHeight, pw - 2 * BandSideMargin, BandHeight);
    LayoutButtons();
    DockClientControls(FRectBack, QRect(0, top, pw, ph - top - (band ? BandHeight : 0)));
    FRectTitleBar->raise();
}

void TFrm_Dialog::SetTitleBarMode(TTitleBarMode value)
{
    TFrmBaseForm::SetTitleBarMode(value);
    LayoutForm();
    FRectTitleBar->raise();
}

void TFrm_Dialog::SetSkin(TDialogSkin value)
{
    TFrmBaseForm::SetSkin(value);
    switch (value) {
    case DsDefault:
    case DsLight:
        FBtnCloseWin->SetBitmap(InterfacePicture(QStringLiteral("winClose")));
        FRectTopLine->show();
        SetTopLineColor(value == DsDefault ? 0x8041C7D6u : 0xFFE7E7E7u);
        SetTitleColor(0xFF999999u);
        break;
    case DsDark:
        FBtnCloseWin->SetBitmap(InterfacePicture(QStringLiteral("winClose_b")));
        FRectTopLine->hide();
        SetTitleColor(0xFFD0D0D0u);
        FBtnAddition->SetBitmap(InterfacePicture(QStringLiteral("winMenuDown")));
        break;
    }
    // Showing or hiding the top line shifts the client area by one pixel, so the layout is redone.
    LayoutForm();
}

void TFrm_Dialog::SetTopLineColor(TAlphaColor color)
{
    FTopLineColor = color;
    // The cast is unchecked: FRectTopLine must stay the TLineRect made in CreateDialogChrome.
    static_cast<TLineRect*>(FRectTopLine)->Stroke = color;
    FRectTopLine->update();
}

void TFrm_Dialog::SetTitleColor(TAlphaColor color)
{
    FTitleColor = color;
    FLabTitle->setStyleSheet(QStringLiteral("color: %1;").arg(GetColorHexText(color, 8, true)));
}

void TFrm_Dialog::SetTitle(const QString& value)
{
    if (!FLabTitle)
        return;
    FTitle = value;
    setWindowTitle(value);
    FLabTitle->setText(value);
    FLabTitle->adjustSize();
}

void TFrm_Dialog::SetFormCanClose(bool value)
{
    if (FFormCanClose == value)
        return;
    FFormCanClose = value;
    FBtnCloseWin->setEnabled(value);
}

void TFrm_Dialog::SetShadowVisible(bool value)
{
    if (FShadowVisible != value) {
        FShadowVisible = value;
    }
    // FShadowVisible keeps the wish even when opaque, where there is no margin for a shadow to
    // fall in.
    FShadowEffect->setEnabled(FShadowVisible && !FIsOpaque);
    FRectBack->update();
}

// While closing is barred the call returns without a result, so buttons, keys and reject() all
// leave the dialog open.
void TFrm_Dialog::done(int r)
{
    if (!FFormCanClose)
        return;
    TFrmBaseForm::done(r);
}

void TFrm_Dialog::showEvent(QShowEvent* event)
{
    TFrmBaseForm::showEvent(event);
    if (IsCenterAlign) {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) {
            // Centres the whole window on the full screen area: 472 by 324 on 1920 by 1080 lands
            // at 724, 378. With the shadow margins of 10 above and 64 below, the panel sits 27
            // pixels above the middle.
            const QRect sg = s->geometry();
            move(sg.left() + (sg.width() - width()) / 2, sg.top() + (sg.height() - height()) / 2);
        }
    }
    // Each show lifts the bar on closing, so SetFormCanClose(false) has to be called after the
    // dialog is shown.
    SetFormCanClose(true);
}

void TFrm_Dialog::closeEvent(QCloseEvent* event)
{
    if (!FFormCanClose) {
        event->ignore();
        return;
    }
    TFrmBaseForm::closeEvent(event);
}

// Uses window coordinates, shadow room included: in a 400 by 300 window the corner begins at x =
// 389 and y = 289.
bool TFrm_Dialog::InResizeCorner(const QPoint& pos) const
{
    return pos.x() > width() - ResizeCornerSize && pos.y() > height() - ResizeCornerSize;
}

void TFrm_Dialog::mousePressEvent(QMouseEvent* event)
{
    TFrmBaseForm::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !FFormResizable || !InResizeCorner(event->position().toPoint()))
        return;
    QWindow* window = windowHandle();
    // The window system takes over the resize when it can; the hand tracking below starts only
    // when it declines.
    if (window && window->startSystemResize(Qt::RightEdge | Qt::BottomEdge))
        return;
    FTrack = TTrack::Resize;
    FTrackStart = event->globalPosition().toPoint();
    FTrackGeometry = geometry();
}

void TFrm_Dialog::mouseMoveEvent(QMouseEvent* event)
{
    TFrmBaseForm::mouseMoveEvent(event);
    // Measured from the press point in global coordinates, so rounding does not build up and the
    // window's own movement does not disturb it.
    const QPoint delta = event->globalPosition().toPoint() - FTrackStart;
    if (FTrack == TTrack::Resize) {
        resize(std::max(FTrackGeometry.width() + delta.x(), minimumWidth()),
               std::max(FTrackGeometry.height() + delta.y(), minimumHeight()));
        return;
    }
    if (FTrack == TTrack::Move) {
        move(FTrackGeometry.topLeft() + delta);
        return;
    }
    if (FFormResizable)
        UpdateResizeCursor(event->position().toPoint());
}

void TFrm_Dialog::mouseReleaseEvent(QMouseEvent* event)
{
    TFrmBaseForm::mouseReleaseEvent(event);
    FTrack = TTrack::None;
}

// Acts only when the pointer enters or leaves the corner; moves within either area change nothing.
void TFrm_Dialog::UpdateResizeCursor(const QPoint& pos)
{
    const bool inCorner = InResizeCorner(pos);
    if (inCorner == FIsSetCursorResize)
        return;
    FIsSetCursorResize = inCorner;
    if (inCorner) {
        FCursorWidgets.clear();
        FCursorWidgets << this;
        // A child's own cursor would hide the form's, so the innermost widget under the pointer
        // gets the resize cursor as well.
        if (QWidget* leaf = childAt(pos); leaf && leaf->children().isEmpty())
            FCursorWidgets << leaf;
        for (const QPointer<QWidget>& w : FCursorWidgets)
            w->setCursor(Qt::SizeFDiagCursor);
    } else {
        for (const QPointer<QWidget>& w : FCursorWidgets) {
            // The child may have been deleted since the cursor was set; its QPointer is then null.
            if (w)
                w->unsetCursor();
        }
        FCursorWidgets.clear();
    }
}

// Drags the window by the title bar or top line. Returning true keeps the event from the widget; a
// press with another button, or with CanMove off, passes on as usual.
bool TFrm_Dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FRectTitleBar && watched != FRectTopLine)
        return TFrmBaseForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !FCanMove)
            break;
        QWindow* window = windowHandle();
        if (window && window->startSystemMove())
            return true;
        // Reached when the window system cannot move the window: the start point and geometry
        // saved here serve the moves below until the release.
        FTrack = TTrack::Move;
        FTrackStart = me->globalPosition().toPoint();
        FTrackGeometry = geometry();
        return true;
    }
    case QEvent::MouseMove:
        if (FTrack == TTrack::Move) {
            auto* me = static_cast<QMouseEvent*>(event);
            move(FTrackGeometry.topLeft() + (me->globalPosition().toPoint() - FTrackStart));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (FTrack == TTrack::Move) {
            FTrack = TTrack::None;
            return true;
        }
        break;
    default:
        break;
    }
    return TFrmBaseForm::eventFilter(watched, event);
}
