/*
 * Shows the user's cloud projects as rows under a column header and turns clicks into calls to
 * handlers that the owner sets. The first show lays out the columns and asks for the list; the
 * answer either builds one row per project or puts a message panel in place of the list. Rows only
 * report presses, double clicks and padlock clicks; the dialog decides whether to act and ignores
 * them while the list widget is disabled. Answers can come late, so the callbacks hold guarded
 * pointers and do nothing once their dialog or row is gone.
 */
#include "services/cloud/CloudList.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "controls/dialogs/ListParts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"
#include "project/manager/ProjectFragment.h"

namespace {

constexpr int ListLeft = 20;
constexpr int ListTop = 48 + 16;
constexpr int HeaderHeight = 30;
constexpr int ListBottomGap = 64; // the bottom row under the list
constexpr qint64 DblClickMinMs = 150;
constexpr qint64 DblClickMaxMs = 500;

QPushButton* MakeListButton(QWidget* AParent, const char* AName, int AWidth, bool ARed)
{
    QPushButton* button = MakeDialogButton(AParent, AName, ARed ? "buttonRedstyle" : "buttonstyle");
    button->setFixedSize(AWidth, 32);
    return button;
}

QLabel* MakeHeaderLabel(QWidget* AParent, const char* AName)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Equals the 5 pixel inset of the cell texts in the rows, so headings and texts line up.
    label->setIndent(5);
    return label;
}

} // namespace

// ---------------------------------------------------------------- list item

TSyncProjectListItem::TSyncProjectListItem(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("SyncProjectListItem"));
    // Without tracking, move events would come only with a button held, and the hand cursor would
    // not appear on plain hovering.
    setMouseTracking(true);
    setFixedHeight(ItemHeight);
}

void TSyncProjectListItem::SetSyncProject(const TCloudProjectInfo& AValue)
{
    FSyncProject = AValue;
    update();
}

// Must follow SetSyncProject, because the clickable padlock area is worked out from the platform
// at this moment. Fewer than four widths give an empty rectangle, which switches publishing by
// click off.
void TSyncProjectListItem::SetItemWidth(const TItemWidth& AValue)
{
    FItemWidth = AValue;
    FReleaseRect = CanPublish() && FItemWidth.size() >= 4 ? LockRect() : QRectF();
    update();
}

void TSyncProjectListItem::SetSelected(bool AValue)
{
    if (FSelected == AValue)
        return;
    FSelected = AValue;
    update();
}

bool TSyncProjectListItem::CanPublish() const
{
    // A platform text that was not recognised rules publishing out, whatever Platform holds.
    return FSyncProject.UnknownPlatform.isEmpty() &&
        (FSyncProject.Platform == MtMobile || FSyncProject.Platform == MtPad);
}

QString TSyncProjectListItem::PlatformText() const
{
    if (!FSyncProject.UnknownPlatform.isEmpty())
        return FSyncProject.UnknownPlatform;
    return TProjectFragment::PlatformName(FSyncProject.Platform);
}

// Skips the first four columns and centres the square in the row height. With widths 80, 260, 80
// and 140 the fifth column starts at 560, so the padlock lies at x 570 and, in a row 30 high, at y
// 7.
QRectF TSyncProjectListItem::LockRect() const
{
    qreal x = 0;
    for (int i = 0; i < 4 && i < FItemWidth.size(); ++i)
        x += FItemWidth[i];
    return QRectF(x + 10, (height() - LockSize) / 2.0, LockSize, LockSize);
}

void TSyncProjectListItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintListRowBack(p, rect(), FSelected);
    // Until widths are set a row shows just its background, since the loop below reads four of
    // them unchecked.
    if (FItemWidth.size() < 4)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font());
    p.setPen(Qt::black);
    const QString texts[4] = {FSyncProject.key, FSyncProject.Name, PlatformText(), FSyncProject.LastDate};
    qreal x = 0;
    for (int i = 0; i < 4; ++i) {
        const qreal w = FItemWidth[i];
        const QRectF cell(x + 5, 0, std::max<qreal>(0, w - 5), height());
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(texts[i], Qt::ElideRight, int(cell.width())));
        x += w;
    }
    // The padlock: a rounded body and a shackle above it, open (shifted to the body's
    // right edge) when the project is published.
    const QRectF lock = LockRect();
    const QColor colour = CanPublish() ? QColor(0x44, 0x44, 0x44) : QColor(0x99, 0x99, 0x99);
    const QRectF body(lock.left() + 2, lock.top() + 8, lock.width() - 4, lock.height() - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(body, 2, 2);
    // The shackle is 8 wide around cx. For a padlock at x 570 the body spans 572 to 584: closed,
    // the shackle spans 574 to 582; open, it spans 580 to 588 and sticks out past the body.
    const qreal cx = FSyncProject.PublishedState ? body.right() : lock.center().x();
    QPainterPath shackle;
    shackle.moveTo(cx - 4, body.top());
    // Starts at the left end (180 degrees) and sweeps clockwise over the top; a positive sweep
    // would draw the lower half instead.
    shackle.arcTo(QRectF(cx - 4, body.top() - 5, 8, 10), 180, -180);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
}

// Selects on the press, so the row is already selected when a release completes a double click.
void TSyncProjectListItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnSelect)
        OnSelect(this);
    QWidget::mousePressEvent(event);
}

// Tests the padlock first, so clicks on it do not count towards a double click. Example for the
// rest: a release at 1000 is stored; one at 1100 is ignored and leaves 1000 in place; one at 1300
// is 300 later and fires OnDblClick. A release at 1600 would instead be 600 later and become the
// new first click.
void TSyncProjectListItem::ReleaseAt(const QPointF& APoint, qint64 ANowMs)
{
    if (!FReleaseRect.isEmpty() && FReleaseRect.contains(APoint)) {
        if (OnPublishedChange)
            OnPublishedChange(this);
        return;
    }
    if (LockRect().contains(APoint))
        return; // the grey padlock of a project that cannot be published here
    if (FLastClickMs < 0 || ANowMs - FLastClickMs > DblClickMaxMs) {
        FLastClickMs = ANowMs;
        return;
    }
    if (ANowMs - FLastClickMs < DblClickMinMs)
        return;
    // Cleared before the handler runs, so a third quick release starts a new pair instead of
    // firing again.
    FLastClickMs = -1;
    if (OnDblClick)
        OnDblClick(this);
}

void TSyncProjectListItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the row and released elsewhere is no click. The handlers run before the
    // base call, so the row has to outlive them.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ReleaseAt(event->position(), TVantClock::NowMs());
    QWidget::mouseReleaseEvent(event);
}

void TSyncProjectListItem::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = !FReleaseRect.isEmpty() && FReleaseRect.contains(event->position());
    if (over)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

// ---------------------------------------------------------------- the dialog

TFrm_CloudList::TFrm_CloudList(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_CloudList"));
    Header1 = new QWidget(this);
    Header1->setObjectName(QStringLiteral("Header1"));
    Header1->setAttribute(Qt::WA_StyledBackground, true);
    Header1->setStyleSheet(QStringLiteral("QWidget#Header1 { background-color: #F5F5F5; }"));
    Hd_Key = MakeHeaderLabel(Header1, "Hd_Key");
    Hd_Name = MakeHeaderLabel(Header1, "Hd_Name");
    Hd_Platform = MakeHeaderLabel(Header1, "Hd_Platform");
    Hd_Date = MakeHeaderLabel(Header1, "Hd_Date");
    Hd_State = MakeHeaderLabel(Header1, "Hd_State");
    LstBx_Project = MakeListView(this, "LstBx_Project", "CloudListHost");
    const TListMessagePanel message = MakeListMessagePanel(this, "Rect_Msg", "#E5E5E5");
    Rect_Msg = message.Panel;
    Lbl_Msg = message.Label;
    Btn_Remove = MakeListButton(this, "Btn_Remove", 86, false);
    Btn_OK = MakeListButton(this, "Btn_OK", 86, true);
    Btn_Cancel = MakeListButton(this, "Btn_Cancel", 86, false);
    // Both buttons need a selected row; SelectItem turns them on.
    Btn_Remove->setEnabled(false);
    Btn_OK->setEnabled(false);
    const TListProgressRow progress = MakeListProgressRow(this, "Layout3", "ProgressBar", "Lbl_Progress");
    Layout3 = progress.Box;
    ProgressBar = progress.Bar;
    Lbl_Progress = progress.Label;

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Remove, &QPushButton::clicked, this, [this] { Btn_RemoveClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Lbl_Msg, &TUxlabel::clicked, this, [this] { Lbl_MsgClick(); });

    resize(700, 500);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
}

TFrm_CloudList::~TFrm_CloudList()
{
    // Takes the indicator down when the dialog goes away during a request.
    HideBusy();
}

void TFrm_CloudList::InitStringResource()
{
    SetTitle(QStringLiteral("查看我的云项目"));
    Btn_OK->setText(QStringLiteral("下载"));
    Btn_Cancel->setText(QStringLiteral("取消"));
    Btn_Remove->setText(QStringLiteral("删除"));
    Hd_Key->setText(QStringLiteral("原型查看码"));
    Hd_Name->setText(QStringLiteral("项目名称"));
    Hd_Platform->setText(QStringLiteral("项目平台"));
    Hd_Date->setText(QStringLiteral("最后更新时间"));
    Hd_State->setText(QStringLiteral("发布状态"));
}

void TFrm_CloudList::LayoutForm()
{
    TFrm_Dialog::LayoutForm();
    // Lbl_Progress is the last control the constructor stores, so testing it tells whether the
    // others exist too.
    if (!Lbl_Progress || !RectBack())
        return;
    const int w = RectBack()->width();
    const int h = RectBack()->height();
    const int listWidth = w - 2 * ListLeft;
    Header1->setGeometry(ListLeft, ListTop, listWidth, HeaderHeight);
    const QRect area(ListLeft, ListTop + HeaderHeight, listWidth, h - ListTop - HeaderHeight - ListBottomGap);
    LstBx_Project->setGeometry(area);
    LayoutListMessagePanel({Rect_Msg, Lbl_Msg}, area);
    // The button row starts 16 below the list. With a back area 500 high the list ends at 436 and
    // the buttons run from 452 to 484.
    const int rowY = h - ListBottomGap + 16;
    Btn_Cancel->move(w - ListLeft - Btn_Cancel->width(), rowY);
    Btn_OK->move(Btn_Cancel->x() - 10 - Btn_OK->width(), rowY);
    Btn_Remove->move(ListLeft, rowY);
    // Fills the gap between the left and right buttons, 20 away from each. At a width of 700 it
    // runs from 126 to 478, which leaves 302 for the bar and 44 for the percentage.
    Layout3->setGeometry(ListLeft + Btn_Remove->width() + 20, rowY,
                         Btn_OK->x() - 20 - (ListLeft + Btn_Remove->width() + 20), 32);
    ProgressBar->setGeometry(0, 14, std::max(0, Layout3->width() - 50), 4);
    Lbl_Progress->setGeometry(Layout3->width() - 44, 0, 44, 32);
    // Header columns: key 80, name the rest, platform 80, date 140, state 80.
    const int name = std::max(0, listWidth - 400);
    // The fixed columns use 380 of the 400 subtracted, so 20 pixels stay free at the right end. A
    // list 660 wide gives a name column of 260.
    const int widths[5] = {80, name, 80, 140, 80};
    int x = 0;
    QLabel* headers[5] = {Hd_Key, Hd_Name, Hd_Platform, Hd_Date, Hd_State};
    for (int i = 0; i < 5; ++i) {
        headers[i]->setGeometry(x, 0, widths[i], HeaderHeight);
        x += widths[i];
    }
    LayoutItems();
}

TItemWidth TFrm_CloudList::HeaderWidths() const
{
    return {float(Hd_Key->width()), float(Hd_Name->width()), float(Hd_Platform->width()), float(Hd_Date->width()),
            float(Hd_State->width())};
}

void TFrm_CloudList::LayoutItems()
{
    LayoutListRows(LstBx_Project, FItems);
}

void TFrm_CloudList::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // Showing a hidden dialog again must not send the request a second time.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

// Lays out first because FillList copies the header widths into the rows, and the answer may
// arrive at once.
void TFrm_CloudList::FormShow()
{
    LayoutForm();
    if (OnCreateComplete)
        RequestList();
}

// Serves the first load and the retry after an error. The indicator goes up before the call, so
// that an immediate answer can take it down again. On a retry the message panel stays until the
// answer comes.
void TFrm_CloudList::RequestList()
{
    FBusy = true;
    GetProgressIndicator()->Show(RectBack());
    QPointer<TFrm_CloudList> self(this);
    // The local copy keeps the function object alive even if the call replaces the handler or
    // destroys the dialog.
    const auto proc = OnCreateComplete;
    proc(
        [self](const TCloudProjectList& AList) {
            if (self)
                self->FillList(AList);
        },
        [self] {
            if (self)
                self->ShowListError();
        });
}

void TFrm_CloudList::HideBusy()
{
    // Hides the indicator only if this dialog's own request showed it; a second call does nothing.
    if (!FBusy)
        return;
    FBusy = false;
    GetProgressIndicator()->Hide();
}

void TFrm_CloudList::ClearItems()
{
    // Reset first, as the pointer refers to one of the rows that go away next.
    FSelected = nullptr;
    ClearListRows(FItems);
}

void TFrm_CloudList::FillList(const TCloudProjectList& AList)
{
    HideBusy();
    ClearItems();
    Btn_Remove->setEnabled(false);
    Btn_OK->setEnabled(false);
    if (AList.isEmpty()) {
        ShowEmptyList();
        return;
    }
    Rect_Msg->hide();
    LstBx_Project->show();
    const TItemWidth widths = HeaderWidths();
    for (const TCloudProjectInfo& project : AList) {
        auto* item = new TSyncProjectListItem(LstBx_Project->widget());
        item->SetSyncProject(project);
        item->SetItemWidth(widths);
        item->OnSelect = [this](QObject* ASender) { SelectItem(static_cast<TSyncProjectListItem*>(ASender)); };
        item->OnDblClick = [this](QObject* ASender) { StartDownload(static_cast<TSyncProjectListItem*>(ASender)); };
        item->OnPublishedChange = [this](QObject* ASender) {
            DoPublishedChange(static_cast<TSyncProjectListItem*>(ASender));
        };
        // A child added to a parent that is already visible stays hidden until it is shown.
        item->show();
        FItems << item;
    }
    LayoutItems();
}

// Both a press on a row and RemoveItem select through here. While the list is locked the selection
// stays as it is.
void TFrm_CloudList::SelectItem(TSyncProjectListItem* AItem)
{
    if (!LstBx_Project->isEnabled())
        return;
    FSelected = SelectListRow(FItems, AItem);
    if (FSelected) {
        EnableButtons();
        LstBx_Project->ensureWidgetVisible(FSelected, 0, 0);
    }
}

// Shared by the empty and the error state. The link look and FMsgClickable change together, so the
// text looks clickable exactly when a click on it can ask for the list again.
void TFrm_CloudList::ShowMessage(const QString& AText, bool AClickable)
{
    HideBusy();
    LstBx_Project->hide();
    Rect_Msg->show();
    FMsgClickable = AClickable;
    Lbl_Msg->SetIsLink(AClickable);
    Lbl_Msg->SetText(AText);
    Btn_Remove->setEnabled(false);
    Btn_OK->setEnabled(false);
    LayoutForm();
}

void TFrm_CloudList::ShowEmptyList()
{
    ShowMessage(QStringLiteral("你还没有云项目。"), false);
}

void TFrm_CloudList::ShowListError()
{
    ShowMessage(QStringLiteral("获取云项目列表失败，点击重新获取。"), true);
}

void TFrm_CloudList::Lbl_MsgClick()
{
    if (!FMsgClickable || !OnCreateComplete)
        return;
    RequestList();
}

void TFrm_CloudList::EnableButtons()
{
    Btn_Remove->setEnabled(true);
    Btn_OK->setEnabled(true);
}

// The OK button and a double click both end here. The disabled list serves as the sign of a
// running download and blocks a second one.
void TFrm_CloudList::StartDownload(TSyncProjectListItem* AItem)
{
    if (!AItem || !OnStartDownload || !LstBx_Project->isEnabled())
        return;
    const auto proc = OnStartDownload;
    proc(AItem->SyncProject().ID, AItem->SyncProject().Name);
}

void TFrm_CloudList::Btn_OKClick()
{
    if (FSelected)
        StartDownload(FSelected);
}

// Asks for the typed word, hands the project to OnRemoveFromCloud and waits for the answer.
// Success goes to RemoveItem; failure turns the buttons on again and leaves the row.
void TFrm_CloudList::Btn_RemoveClick()
{
    if (!FSelected || !OnRemoveFromCloud)
        return;
    // Copied before the input window opens, so the deletion applies to the row selected at the
    // click even if the selection changes meanwhile.
    const QString name = FSelected->SyncProject().Name;
    const QString id = FSelected->SyncProject().ID;
    const QString answer =
        TAlert::InputText(QString(),
                          QStringLiteral("即将删除云端数据，请检查本地是否已备份，删除后将不可恢复\n\n请"
                                         "输入“Delete”继续："),
                          QStringLiteral("Delete"), QStringLiteral("提示"));
    // Case does not matter, so "DELETE" passes too. The word alone is not enough: the input window
    // must also have been closed with OK or Yes.
    if (answer.toLower() != QLatin1String("delete") ||
        (TAlert::LastModalResult != mrOk && TAlert::LastModalResult != mrYes))
        return;
    Btn_Remove->setEnabled(false);
    Btn_OK->setEnabled(false);
    QPointer<TFrm_CloudList> self(this);
    const auto proc = OnRemoveFromCloud;
    proc(
        name, id,
        [self](const QString& AID) {
            if (self)
                self->RemoveItem(AID);
        },
        [self] {
            if (self)
                self->EnableButtons();
        });
}

// Drops the row and selects a neighbour. Removing row 0 of three selects the row that moves up to
// 0; removing row 2 gives min(2, 1) and selects the new last row. An id without a row leaves the
// remaining rows and the selection alone.
void TFrm_CloudList::RemoveItem(const QString& AID)
{
    EnableButtons();
    int index = -1;
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i]->TagString() == AID) {
            index = i;
            break;
        }
    }
    if (index >= 0) {
        TSyncProjectListItem* item = FItems.takeAt(index);
        if (FSelected == item)
            FSelected = nullptr;
        item->hide();
        // Deferred, so that code of this row still on the call stack can finish.
        item->deleteLater();
        LayoutItems();
    }
    // This path turns both buttons off again, as nothing is left to act on.
    if (FItems.isEmpty()) {
        ShowEmptyList();
        return;
    }
    if (index >= 0)
        SelectItem(FItems[std::min<int>(index, int(FItems.size()) - 1)]);
}

// Passes on the present state and changes nothing itself; the padlock and the view code change
// only when the answer comes.
void TFrm_CloudList::DoPublishedChange(TSyncProjectListItem* AItem)
{
    if (!AItem || !OnRelease || !LstBx_Project->isEnabled())
        return;
    QPointer<TSyncProjectListItem> item(AItem);
    const auto proc = OnRelease;
    proc(AItem->SyncProject().ID, AItem->SyncProject().PublishedState, [item](const QString& AKey, bool APublished) {
        if (!item)
            return;
        item->SyncProjectRef().PublishedState = APublished;
        item->SyncProjectRef().key = AKey;
        // SyncProjectRef writes past SetSyncProject, so the repaint has to be requested here.
        item->update();
    });
}

void TFrm_CloudList::Progress(double Value)
{
    // The bar cuts the fraction off while the label rounds: 99.6 sets the bar to 99 and the text
    // to 100%.
    ProgressBar->setValue(int(std::clamp(Value, 0.0, 100.0)));
    Lbl_Progress->setText(QString::number(RoundHalfEven(Value)) + QLatin1Char('%'));
}

// Locks the dialog during a download. The disabled list is also the flag that SelectItem,
// StartDownload and DoPublishedChange test. Unlocking enables the buttons without looking at the
// selection; their click handlers test FSelected themselves.
void TFrm_CloudList::SetIsRuning(bool AValue)
{
    SetFormCanClose(!AValue);
    for (QWidget* control : {static_cast<QWidget*>(Btn_Cancel), static_cast<QWidget*>(Btn_Remove),
                             static_cast<QWidget*>(Btn_OK), static_cast<QWidget*>(LstBx_Project)})
        control->setEnabled(!AValue);
}

void TFrm_CloudList::SetProgressBarVisible(bool AValue)
{
    Layout3->setVisible(AValue);
}
