/*
 * Runs a swatch whose drop-down holds several colour editors and keeps them showing one value.
 * Choices made in the parts go through UpdateColor to CommitNow, at once or by a queued call;
 * ApplyColor then writes the colour to the editors and NotifyChange reports it. FBuilt gates most
 * of this: until it is set, setters only store values in fields, and MakeDropDown hands those to
 * the parts it creates. ApplyColor and SetGradientFill call one another, and the sender argument
 * is what ends the exchange. UpdateLayout places the parts whenever a section, row or fill kind
 * changes.
 */
#include "controls/colors/ComboColorBox.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "controls/ClipboardText.h"
#include "controls/ControlEx.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UXSpeedButton.h"

namespace {

// The drop-down's background: white inside a light grey frame.
class TColorDropDownPanel : public QWidget {
public:
    // With click focus, a press on the bare panel takes the focus away from the hex edit.
    explicit TColorDropDownPanel(QWidget* AParent) : QWidget(AParent) { setFocusPolicy(Qt::ClickFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(QColor::fromRgba(0xFFC0C0C0u), 1));
        // The half-pixel inset puts the pen on pixel centres: at a width of 282 the frame runs
        // from 0.5 to 281.5, so the line stays sharp and is not cut off at the right and bottom.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// A section header's picture or caption: a click toggles its section.
class TColorHeaderLabel : public QLabel {
public:
    explicit TColorHeaderLabel(QWidget* AParent) : QLabel(AParent) { setCursor(Qt::PointingHandCursor); }
    std::function<void()> OnClick;

protected:
    // Accepting the press makes the label receive the matching release; an ignored press would go
    // on to the panel and no click would be seen here.
    void mousePressEvent(QMouseEvent* AEvent) override { AEvent->accept(); }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        // Dragging off the label before letting go cancels the click. OnClick is tested because
        // calling an empty std::function throws.
        if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
            OnClick();
    }
};

// The 1-pixel line between the two favourite sections.
class TColorSplitLine : public QWidget {
public:
    explicit TColorSplitLine(QWidget* AParent) : QWidget(AParent) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(0xFFC0C0C0u)); }
};

TUXSpeedButton* ColorRowButton(QWidget* AParent, const char* APicture)
{
    auto* button = new TUXSpeedButton(AParent);
    button->resize(18, 18);
    button->SetBitmapSize(16);
    button->SetBitmap(ColorBoxPicture(QLatin1String(APicture)));
    return button;
}

void SetColorHeaderPicture(QLabel* AIcon, bool AExpanded)
{
    const QImage picture =
        ColorBoxPicture(AExpanded ? QStringLiteral("color_box_up") : QStringLiteral("color_box_down"));
    AIcon->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

} // namespace

TUxComboColorBox::TUxComboColorBox(QWidget* AOwner) : TUxColorBox(AOwner)
{
    FShowArrow = true;
    FStyle = TUxColorBoxInnerStyle::isInner;
    resize(60, 22);
    setFocusPolicy(Qt::StrongFocus);
}

// Const so that the getters of the parts can trigger the build. A second call finds FPopup set and
// returns, even while MakeDropDown is still running; callers that need finished parts must check
// FBuilt as well.
void TUxComboColorBox::BuildDropDown() const
{
    if (!FPopup && !FClosingDown)
        const_cast<TUxComboColorBox*>(this)->MakeDropDown();
}

void TUxComboColorBox::MakeDropDown()
{
    // Assigned before any part is made, so a part that calls back into BuildDropDown during the
    // build cannot start a second one.
    FPopup = new TUxPopup(this);
    FPopup->SetPlacementTarget(this);
    FPopup->OnClosePopup = [this](QObject*) { DropDownClosed(); };
    FPanel = new TColorDropDownPanel(FPopup);
    QFont captionFont = font();
    captionFont.setPixelSize(12);

    // The fill-kind row.
    FFillKindText = new QLabel(QStringLiteral("填充类型"), FPanel);
    FFillKindText->setFont(captionFont);
    FFillKindText->setStyleSheet(QStringLiteral("color: #333333;"));
    FFillKindCombobox = new TUxComboBox(FPanel);
    FFillKindCombobox->addItems({QStringLiteral("实心"), QStringLiteral("线性渐变")});
    FFillKindCombobox->setCurrentIndex(0);
    FFillKindCombobox->setStyleSheet(QStringLiteral("QComboBox { min-height: 0px; font-size: 12px; }"));
    // Connected after the list is filled, because filling an empty combo box selects its first
    // entry and would be taken for a choice. FSettingFillKind screens out later changes made by
    // ShowFillKind.
    connect(FFillKindCombobox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (!FSettingFillKind)
            FillKindChanged(AIndex);
    });

    // The gradient editor.
    FGradientWorker = new TGradientWorker(FPanel);
    // The editor passes itself as the sender, so ApplyColor does not write the colour back into it
    // and SetGradientFill is not entered from there.
    FGradientWorker->OnSelectChanged = [this](QObject*) {
        UpdateColor(FGradientWorker, FGradientWorker->GradientColor(), cmChanged, false);
    };
    FGradientWorker->OnAngleChanged = [this](QObject*) { SetGradientFill(FGradientWorker->Gradient()); };

    // The colour row.
    FColorRow = new QWidget(FPanel);
    FColorShower = new TUxColorBox(FColorRow);
    FColorShower->setGeometry(0, 0, 22, 22);
    FColorEdit = new TColorEdit(FColorRow);
    FColorEdit->setMaxLength(6);
    FColorEdit->setGeometry(23, 0, 60, 22);
    // Hex digits carry no opacity, so the one in the alpha editor is joined on. The FBuilt test
    // drops reports that come during the build or the destruction.
    FColorEdit->OnColorChanged = [this](QObject* ASender, TColor AColor, float, bool) {
        if (FBuilt)
            UpdateColor(ASender, Color2AlphaColor(AColor, CurrentAlpha()), cmChanged, false);
    };
    // Digits still being typed reach the preview swatch and nothing else; FColor stays as it was.
    FColorEdit->OnTestColorChanged = [this](QObject*, TColor AColor, float, bool) {
        if (FBuilt)
            FColorShower->SetColor(Color2AlphaColor(AColor, CurrentAlpha()));
    };
    FAlphaWorker = new TAlphaWorker(FColorRow);
    FAlphaWorker->setGeometry(83, 0, 120, 22);
    // While the opacity is dragged the colour is shown but not committed, so FColor keeps the old
    // opacity until OnChanged arrives.
    FAlphaWorker->OnChanging = [this](QObject*, float AAlpha) {
        ApplyColor(FAlphaWorker, Color2AlphaColor(AlphaColor2Color(FColor), AAlpha), false);
    };
    FAlphaWorker->OnChanged = [this](QObject*, float AAlpha) {
        UpdateColor(FAlphaWorker, Color2AlphaColor(AlphaColor2Color(FColor), AAlpha), cmChanged, false);
    };
    FNullColorButton = ColorRowButton(FColorRow, "color_box_nullColor");
    FNullColorButton->move(203, 2);
    // Clearing the top byte makes the colour fully transparent and keeps its red, green and blue:
    // 0xFF336699 becomes 0x00336699. Raising the opacity later brings the same colour back.
    connect(FNullColorButton, &QAbstractButton::clicked, this,
            [this] { UpdateColor(FNullColorButton, FColor & 0x00FFFFFFu, cmChanged, true); });
    FCopyButton = ColorRowButton(FColorRow, "color_box_copy");
    FCopyButton->move(223, 2);
    connect(FCopyButton, &QAbstractButton::clicked, this,
            [this] { SetClipboardText(GetColorHexText(FColor, 6, false)); });
    FMoreButton = ColorRowButton(FColorRow, "color_box_advColor");
    FMoreButton->move(243, 2);
    FMoreButton->SetText(QStringLiteral(">"));
    // The ">" stands in when the picture could not be loaded.
    FMoreButton->SetTextVisible(FMoreButton->Bitmap().isNull());
    connect(FMoreButton, &QAbstractButton::clicked, this, [this] { ToggleExpandMode(emAdvance); });

    // The recent row, the colour area, the favourites with their headers, the grid.
    FRecentColorSelector = new TRecentColorSelector(FPanel);
    FRecentColorSelector->SetComboColorBox(this);
    FAdvPanel = new TAdvColorPanel(FPanel);
    // A running change is committed at once, so FColor follows the drag, but cmChanging keeps the
    // intermediate colours out of the recent row.
    FAdvPanel->OnChanging = [this](QObject*) { UpdateColor(FAdvPanel, FAdvPanel->Color(), cmChanging, false); };
    FAdvPanel->OnChanged = [this](QObject*, bool AByMouse) {
        UpdateColor(FAdvPanel, FAdvPanel->Color(), cmChanged, AByMouse);
    };
    // The font is captured by reference because this helper runs only inside MakeDropDown; the
    // click handlers outlive it and so copy the mode.
    auto header = [this, &captionFont](const QString& ACaption, TUxColorBoxExpandMode AMode, QWidget*& AIcon,
                                       QLabel*& ALabel) {
        auto* icon = new TColorHeaderLabel(FPanel);
        icon->resize(16, 16);
        icon->OnClick = [this, AMode] { ToggleExpandMode(AMode); };
        auto* label = new TColorHeaderLabel(FPanel);
        label->setText(ACaption);
        label->setFont(captionFont);
        label->setStyleSheet(QStringLiteral("color: #555555;"));
        label->adjustSize();
        label->OnClick = [this, AMode] { ToggleExpandMode(AMode); };
        AIcon = icon;
        ALabel = label;
    };
    header(QStringLiteral("项目收藏"), emFavorite, FProjectFavPanelSwithButton, FProjectFavPanelSwithLabel);
    FProjectFavColorSelector = new TFavColorSelector(FPanel);
    FProjectFavColorSelector->resize(262, 50);
    FProjectFavColorSelector->SetComboColorBox(this);
    FFavPanelSplitLine = new TColorSplitLine(FPanel);
    header(QStringLiteral("本地收藏"), emGlobalFavorite, FLocalFavPanelSwithButton, FLocalFavPanelSwithLabel);
    FLocalFavColorSelector = new TFavColorSelector(FPanel);
    FLocalFavColorSelector->resize(262, 40);
    FLocalFavColorSelector->SetComboColorBox(this);
    FColorGrid = new TColorSelector(FPanel);

    for (TColorSelectorBase* selector : std::initializer_list<TColorSelectorBase*>{
             FColorGrid, FRecentColorSelector, FProjectFavColorSelector, FLocalFavColorSelector}) {
        selector->OnChanged = [this](QObject* ASender, TColor AColor, float AAlpha, bool) {
            ColorChosen(ASender, AColor, AAlpha);
        };
        selector->OnHovered = [this](QObject*, TColor AColor, float AAlpha, bool) { ColorHovered(AColor, AAlpha); };
    }

    // Set before the stored values are handed over, since SetIsUseAlpha, ApplyColor and
    // UpdateLayout return early without it.
    FBuilt = true;
    if (FProjectFavorites)
        FProjectFavColorSelector->SetColors(FProjectFavorites);
    if (FLocalFavorites)
        FLocalFavColorSelector->SetColors(FLocalFavorites);
    if (FLocalRecent)
        FRecentColorSelector->SetColors(FLocalRecent);
    FGradientWorker->SetGradient(FEditorGradient);
    ShowFillKind();
    // Calling the setter with its own value applies the stored flag to the parts that now exist.
    SetIsUseAlpha(FIsUseAlpha);
    // The parts show the value as they would have had they been there when it was set; the
    // colour area's report of taking it was made then (see SetSolidColor).
    const TNotifyEvent areaChanging = std::exchange(FAdvPanel->OnChanging, nullptr);
    // A box that was given no value shows its default in the hex edit and preview without
    // committing it. For a gradient, naming the gradient editor as sender keeps ApplyColor from
    // overwriting the gradient just loaded.
    if (!FValueSet)
        ApplyColor(nullptr, FColor, false);
    else if (FFillKind == FtGradient)
        ApplyColor(FGradientWorker, FColor, true);
    else
        ApplyColor(nullptr, FColor, true);
    // Put back once the value is in, so that later moves in the colour area are reported again.
    FAdvPanel->OnChanging = areaChanging;
    UpdateLayout();
}

TUxComboColorBox::~TUxComboColorBox()
{
    // The drop-down goes first, while the box is whole: an edit losing the focus on the way
    // reports to a box that takes no more reports.
    FBuilt = false;
    // Keeps a getter called during or after the deletion from making a new drop-down when FPopup
    // is null.
    FClosingDown = true;
    if (FPopup) {
        FPopup->OnClosePopup = nullptr;
        delete FPopup;
        FPopup = nullptr;
    }
}

// ---- the drop-down ----

bool TUxComboColorBox::IsDropDownOpen() const
{
    return FPopup && FPopup->IsOpen();
}

void TUxComboColorBox::PopupBox()
{
    if (IsDropDownOpen())
        return;
    BuildDropDown();
    if (!FBuilt)
        return;
    // The setters for the recent and favourite sections only store a flag, so the layout is redone
    // at each opening to pick them up.
    UpdateLayout();
    FPopup->Popup(false);
    // The panel holds the focus at first, so that no edit commits on losing it.
    FPanel->setFocus(Qt::OtherFocusReason);
    if (OnPopupBox)
        OnPopupBox(this);
}

void TUxComboColorBox::Close()
{
    if (!IsDropDownOpen())
        return;
    // The flag is up only while ClosePopup runs; it lets DropDownClosed tell this close from one
    // caused by a press elsewhere.
    FClosingByBox = true;
    FPopup->ClosePopup();
    FClosingByBox = false;
}

void TUxComboColorBox::DropDownClosed()
{
    if (!FBuilt)
        return;
    // A close the box did not ask for, with the cursor over it, is taken as a press on the box
    // itself. If it happens at 10000 ms, a press up to and including 10400 is swallowed; otherwise
    // that press would reopen what it had just closed.
    if (!FClosingByBox && rect().contains(mapFromGlobal(QCursor::pos())))
        FIgnorePressUntil = TVantClock::NowMs() + 400;
    if (OnCloseBox)
        OnCloseBox(this);
}

void TUxComboColorBox::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        TUxColorBox::mousePressEvent(AEvent);
        return;
    }
    AEvent->accept();
    // The mark works once: the first left press clears it, expired or not, and -1 means none is
    // set.
    if (FIgnorePressUntil >= 0) {
        const bool ignore = TVantClock::NowMs() <= FIgnorePressUntil;
        FIgnorePressUntil = -1;
        if (ignore)
            return;
    }
    if (IsDropDownOpen())
        Close();
    else
        PopupBox();
}

// ---- settings ----

void TUxComboColorBox::SetIsUseAlpha(bool AValue)
{
    FIsUseAlpha = AValue;
    if (!FBuilt)
        return;
    // Hiding the alpha editor does not reset it; CurrentAlpha goes on supplying its value to new
    // colours.
    FAlphaWorker->setVisible(AValue);
    FNullColorButton->setVisible(AValue);
}

void TUxComboColorBox::SetIsUseGradient(bool AValue)
{
    // A gradient value stays a gradient when this is turned off; only its rows disappear.
    FIsUseGradient = AValue;
    UpdateLayout();
}

// The new set is not compared with the old one, so the event fires even when nothing changed or no
// drop-down exists yet.
void TUxComboColorBox::SetExpandModes(TUxColorBoxExpandModes AValue)
{
    FExpandModes = AValue;
    UpdateLayout();
    if (OnExpandModeChange)
        OnExpandModeChange(this);
}

// Flips one section and leaves the others as they are. The copy goes through SetExpandModes so
// that the layout and the event follow.
void TUxComboColorBox::ToggleExpandMode(TUxColorBoxExpandMode AMode)
{
    if (!FBuilt)
        return;
    TUxColorBoxExpandModes modes = FExpandModes;
    if (modes.Contains(AMode))
        modes.Exclude(AMode);
    else
        modes.Include(AMode);
    SetExpandModes(modes);
}

void TUxComboColorBox::SetPrevColors(const QList<TColorValue>* AValue)
{
    if (!AValue)
        return;
    // The box owns this copy, which NotifyChange overwrites after a finished change; the caller's
    // list is not touched by that.
    FPrevColors = *AValue;
}

// Once made, the selector is the source; before that the stored pointer answers. The two other
// list getters follow the same pattern.
QList<TColorValue>* TUxComboColorBox::ProjectFavoriteColors() const
{
    return FProjectFavColorSelector ? FProjectFavColorSelector->Colors() : FProjectFavorites;
}

// Only the pointer is kept, so the list must live as long as the box may use it. Set before the
// drop-down exists, it waits in the field for MakeDropDown.
void TUxComboColorBox::SetProjectFavoriteColors(QList<TColorValue>* AValue)
{
    FProjectFavorites = AValue;
    if (FProjectFavColorSelector)
        FProjectFavColorSelector->SetColors(AValue);
}

QList<TColorValue>* TUxComboColorBox::LocalFavoriteColors() const
{
    return FLocalFavColorSelector ? FLocalFavColorSelector->Colors() : FLocalFavorites;
}

void TUxComboColorBox::SetLocalFavoriteColors(QList<TColorValue>* AValue)
{
    FLocalFavorites = AValue;
    if (FLocalFavColorSelector)
        FLocalFavColorSelector->SetColors(AValue);
}

QList<TColorValue>* TUxComboColorBox::LocalRecentColors() const
{
    return FRecentColorSelector ? FRecentColorSelector->Colors() : FLocalRecent;
}

void TUxComboColorBox::SetLocalRecentColors(QList<TColorValue>* AValue)
{
    FLocalRecent = AValue;
    if (FRecentColorSelector)
        FRecentColorSelector->SetColors(AValue);
}

// ---- values ----

void TUxComboColorBox::SetSolidColor(TAlphaColor AValue)
{
    if (!FBuilt) {
        TUxColorBox::SetSolidColor(AValue);
        if (FPopup || FClosingDown)
            return;
        // No drop-down yet: the gradient editor would take the colour into its first stop,
        // and the colour area would report taking a new colour as a running change.
        FValueSet = true;
        FEditorGradient.Color = AValue;
        FGradient = FEditorGradient;
        ReportAreaColor(AValue);
        NotifyChange(cmChanged);
        return;
    }
    // Read before the base setter runs, since that call may change the kind.
    const bool kindChanged = FFillKind != FtSolid;
    TUxColorBox::SetSolidColor(AValue);
    ShowFillKind();
    // ApplyColor passes over the gradient editor while the fill is solid, so the colour is given
    // to it here; a later switch to a gradient then starts from this colour.
    FGradientWorker->SetGradientColor(AValue);
    FGradient = FGradientWorker->Gradient();
    ApplyColor(nullptr, AValue, true);
    // The fill kind affects the layout only through the gradient editor's row, so an unchanged
    // kind needs no new layout.
    if (kindChanged)
        UpdateLayout();
    NotifyChange(cmChanged);
}

void TUxComboColorBox::SetGradientFill(const TFillGradient& AValue)
{
    if (!FBuilt) {
        TUxColorBox::SetGradientFill(AValue);
        if (FPopup || FClosingDown)
            return;
        // No drop-down yet: the value becomes its first stop's colour.
        FValueSet = true;
        FEditorGradient = AValue;
        FColor = AValue.Color;
        ReportAreaColor(FColor);
        return;
    }
    const bool kindChanged = FFillKind != FtGradient;
    TUxColorBox::SetGradientFill(AValue);
    FGradientWorker->SetGradient(AValue);
    // Naming the gradient editor as sender ends the recursion: ApplyColor with another sender
    // calls this method for a gradient, and this call back does not enter it again.
    ApplyColor(FGradientWorker, FGradientWorker->GradientColor(), true);
    ShowFillKind();
    if (kindChanged)
        UpdateLayout();
}

// FAreaColor stands in for the colour area's own value and starts as opaque black. Setting
// 0xFF000000 first therefore reports nothing, 0xFF336699 raises one running change, and the same
// colour again raises none.
void TUxComboColorBox::ReportAreaColor(TAlphaColor AColor)
{
    if (AColor == FAreaColor)
        return;
    FAreaColor = AColor;
    NotifyChange(cmChanging);
}

void TUxComboColorBox::ShowFillKind()
{
    if (!FFillKindCombobox)
        return;
    // The combo box signals a new index during setCurrentIndex; without the flag FillKindChanged
    // would set the value a second time.
    FSettingFillKind = true;
    FFillKindCombobox->setCurrentIndex(FFillKind == FtGradient ? 1 : 0);
    FSettingFillKind = false;
}

void TUxComboColorBox::FillKindChanged(int AIndex)
{
    if (!FBuilt)
        return;
    // The colour carries over in both directions: the preview's colour goes into the gradient
    // editor, or the colour that editor holds becomes the solid one.
    if (AIndex == 1) {
        FGradientWorker->SetGradientColor(FColorShower->Color());
        SetGradientFill(FGradientWorker->Gradient());
    } else {
        const TAlphaColor color = FGradientWorker->GradientColor();
        FColorShower->SetColor(color);
        SetSolidColor(color);
    }
    UpdateLayout();
}

// Without an alpha editor, as during destruction, the opacity comes from the colour itself: a top
// byte of 0x80 gives 128 / 255, about 0.5.
float TUxComboColorBox::CurrentAlpha() const
{
    BuildDropDown();
    return FAlphaWorker ? FAlphaWorker->Value() : qAlpha(FColor) / 255.0f;
}

// ---- committing ----

void TUxComboColorBox::ColorChosen(QObject* ASender, TColor AColor, float AAlpha)
{
    if (!FBuilt)
        return;
    // An opacity of -1 means the cell brings none of its own. With the editor at 0.5, -1 yields
    // 0.5 while 1 yields 1.
    const float alpha = AAlpha == -1 ? CurrentAlpha() : AAlpha;
    UpdateColor(ASender, Color2AlphaColor(AColor, alpha), cmChanged, true);
}

void TUxComboColorBox::ColorHovered(TColor AColor, float AAlpha)
{
    if (!FBuilt)
        return;
    // ApplyColor writes to the hex edit, so a passing mouse would replace the digits being typed.
    if (FColorEdit->IsEditting())
        return;
    const float alpha = AAlpha == -1 ? CurrentAlpha() : AAlpha;
    ApplyColor(nullptr, Color2AlphaColor(AColor, alpha), false);
}

// Entry point for choices made in the parts. Deferred requests share one queued call that reads
// the pending fields when it runs: choosing red and then blue before that leaves a single commit,
// of blue.
void TUxComboColorBox::UpdateColor(QObject* ASender, TAlphaColor AColor, TNotifyChangeMode AMode, bool ADeferred)
{
    BuildDropDown();
    if (!FBuilt)
        return;
    if (!ADeferred) {
        CommitNow(ASender, AColor, AMode);
        return;
    }
    // A request while one waits takes its place: the last choice is the one committed.
    FPendingSender = ASender;
    FPendingColor = AColor;
    FPendingMode = AMode;
    if (FSyncThreadDoing)
        return;
    FSyncThreadDoing = true;
    // The box may be deleted before the queued call runs, so the call holds a guarded pointer and
    // tests it before touching a member.
    QPointer<TUxComboColorBox> self(this);
    CallBySyncThread([self] {
        if (!self || !self->FBuilt)
            return;
        // Cleared before the commit, so a deferred choice made from within an OnChanged handler
        // queues a call of its own.
        self->FSyncThreadDoing = false;
        self->CommitNow(self->FPendingSender, self->FPendingColor, self->FPendingMode);
    });
}

// The order matters: the recent row takes the colour before ApplyColor passes it to the selectors,
// and the report comes last, when FColor and the editors agree.
void TUxComboColorBox::CommitNow(QObject* ASender, TAlphaColor AColor, TNotifyChangeMode AMode)
{
    if (AMode == cmChanged)
        FRecentColorSelector->AddRecentColor(AColor);
    ApplyColor(ASender, AColor, true);
    NotifyChange(AMode);
    update();
}

// The hex edit and the preview are written in any case, the sender included. Without ACommit it
// stops there, which is how hovering and opacity drags show a colour without changing the value.
void TUxComboColorBox::ApplyColor(QObject* ASender, TAlphaColor AColor, bool ACommit)
{
    BuildDropDown();
    if (!FBuilt)
        return;
    FColorEdit->SetColor(AlphaColor2Color(AColor));
    FColorShower->SetColor(AColor);
    if (!ACommit)
        return;
    FColor = AColor;
    const TColor rgb = AlphaColor2Color(AColor);
    for (TColorSelectorBase* selector : std::initializer_list<TColorSelectorBase*>{
             FColorGrid, FProjectFavColorSelector, FLocalFavColorSelector, FRecentColorSelector})
        if (selector != ASender)
            selector->SetColor(rgb);
    if (ASender != FAdvPanel)
        FAdvPanel->SetColor(AColor);
    if (ASender != FAlphaWorker)
        FAlphaWorker->SetValue(qAlpha(AColor) / 255.0f);
    // For a gradient the colour belongs to the stop being edited, so the whole gradient is read
    // back and set again.
    if (FFillKind == FtGradient && ASender != FGradientWorker) {
        FGradientWorker->SetGradientColor(AColor);
        SetGradientFill(FGradientWorker->Gradient());
    }
    update();
}

void TUxComboColorBox::NotifyChange(TNotifyChangeMode AMode)
{
    // Running changes leave FPrevColors alone, so after a long drag the final OnChanged still
    // finds the values from before the drag began.
    if (AMode == cmChanging) {
        if (OnChanging)
            OnChanging(this);
        return;
    }
    if (OnChanged)
        OnChanged(this);
    // Done after the handler returns, so that the handler can compare old and new; the next change
    // then starts from the current value.
    for (TColorValue& value : FPrevColors) {
        value.Color = FColor;
        value.FillKind = FFillKind;
        value.Gradient = FGradient;
    }
}

// ---- layout ----

void TUxComboColorBox::UpdateLayout()
{
    // Laid out when the drop-down is made.
    if (!FBuilt)
        return;
    // y runs down the rows shown: 36 below a recent row, 32 more for the fill-kind row, 46 more
    // for the gradient editor.
    int y = 10;
    FRecentColorSelector->setVisible(FShowRecentColors);
    if (FShowRecentColors) {
        FRecentColorSelector->setGeometry(10, 10, 262, 16);
        y = 16 + 20;
    }
    FFillKindText->setVisible(FIsUseGradient);
    FFillKindCombobox->setVisible(FIsUseGradient);
    if (FIsUseGradient) {
        FFillKindText->setGeometry(10, y, 60, 22);
        FFillKindCombobox->setGeometry(70, y, 202, 22);
        y += 32;
    }
    const bool gradientShown = FIsUseGradient && FFillKind == FtGradient;
    FGradientWorker->setVisible(gradientShown);
    if (gradientShown) {
        FGradientWorker->setGeometry(10, y, 262, 36);
        y += 46;
    }
    FColorRow->setGeometry(10, y, 262, 22);
    y += 32;
    FColorGrid->move(10, y);

    // Where the fixed part ends, worked out apart from y, so a changed row height must be carried
    // into these numbers too. Without recent colours, a solid fill gives 270, or 238 with the
    // gradient option off; a shown gradient gives 316.
    const int top = (FShowRecentColors ? 290 : 270) - (FIsUseGradient ? 0 : 32) + (gradientShown ? 46 : 0);
    const bool advShown = FExpandModes.Contains(emAdvance);
    const bool projectShown = FExpandModes.Contains(emFavorite);
    const bool localShown = FExpandModes.Contains(emGlobalFavorite);
    const int advHeight = advShown ? 128 : 0;
    FAdvPanel->setVisible(advShown);
    FAdvPanel->setGeometry(10, top, 262, 128);

    // The 20 pixels hold the section's header. With top at 270 and the colour area open, the
    // project favourites start at 418 and end at 468, and the local ones start at 488.
    const int projectY = top + 20 + advHeight;
    FProjectFavColorSelector->setVisible(projectShown);
    FProjectFavColorSelector->setGeometry(10, projectY, 262, 50);
    const int projectBottom = projectY + 50;
    const int localY = projectShown ? projectBottom + 20 : top + 40 + advHeight;
    FLocalFavColorSelector->setVisible(localShown);
    FLocalFavColorSelector->setGeometry(10, localY, 262, 40);
    const int localBottom = localY + 40;

    // The headers: the project's in the band under the colour area (or at the top of the
    // extension), the local one in the band under the project favourites.
    const int projectBand = top + advHeight;
    // This is 20 above localY in both cases, so the header sits directly over its section.
    const int localBand = projectShown ? projectBottom : projectBand + 20;
    const auto placeHeader = [](QWidget* AIcon, QLabel* ALabel, int ABand) {
        AIcon->move(4, ABand + 2);
        ALabel->move(AIcon->x() + AIcon->width() + 4, AIcon->y() + (AIcon->height() - ALabel->height()) / 2);
    };
    placeHeader(FProjectFavPanelSwithButton, FProjectFavPanelSwithLabel, projectBand);
    placeHeader(FLocalFavPanelSwithButton, FLocalFavPanelSwithLabel, localBand);
    // The cast holds because the header helper in MakeDropDown stores a QLabel descendant in this
    // QWidget pointer.
    SetColorHeaderPicture(static_cast<QLabel*>(FProjectFavPanelSwithButton), projectShown);
    SetColorHeaderPicture(static_cast<QLabel*>(FLocalFavPanelSwithButton), localShown);
    FFavPanelSplitLine->setGeometry(10, localY - 20, FProjectFavColorSelector->width(), 1);
    for (QWidget* part :
         {FProjectFavPanelSwithButton, static_cast<QWidget*>(FProjectFavPanelSwithLabel), FLocalFavPanelSwithButton,
          static_cast<QWidget*>(FLocalFavPanelSwithLabel), FFavPanelSplitLine})
        part->setVisible(FShowFavoriteColors);

    // The lowest open section decides the height.
    int height;
    if (localShown)
        height = localBottom + 10;
    else if (projectShown)
        height = projectBottom + 20;
    else if (advShown)
        height = top + advHeight + 20;
    else
        height = top;
    // Makes room for the headers below the last open section and a margin of 10. With top at 270
    // and nothing open, the headers fill 270 to 310, and 270 + 10 + 40 gives 320. With only the
    // colour area open, they end at 438 and the height is 448.
    if (FShowFavoriteColors) {
        if (!localShown)
            height += 10;
        if (advShown && !projectShown && !localShown)
            height += 20;
        else if (!advShown && !projectShown && !localShown)
            height += 40;
    } else if (advShown) {
        height -= 10;
    }
    // 282 is the 262 of the content plus 10 on either side.
    const QSize size(282, height);
    FPanel->resize(size);
    FPopup->resize(size);
    // An open drop-down takes its new size in place.
    if (IsDropDownOpen())
        FPopup->PopupForm()->resize(size);
}
