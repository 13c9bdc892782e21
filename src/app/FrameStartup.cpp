/*
 * Builds the fixed-size start page in code, paints its card by hand and keeps its list in step
 * with the recent-projects manager, which it observes from the end of the constructor to the
 * destructor. Each row carries its full path in Qt::UserRole; PathAt reads it back for the menu
 * commands, and a click on a row hands it on directly. Requests to open or create leave through
 * the std::function members, tested at the moment of the click, so the owner can set them after
 * construction. Removing and cleaning change only the manager; the rows follow when it notifies
 * the page.
 */
#include "app/FrameStartup.h"

#include <QCheckBox>
#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/Uxlabel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/recent/HistoryProjectManager.h"
#include "services/ServiceConfig.h"
#include "services/cloud/SyncManager.h"

namespace {

constexpr int KStartupWidth = 760;
constexpr int KStartupHeight = 440;
constexpr int KStartupRadius = 8;

// The # selectors match the object names set in the constructor, not the members. A name changed
// on one side only loses its styling without any error.
const char* const KStartupStyle = R"(
QLabel#Lab_title { color: #2B2B2B; }
QLabel#Lab_tagline { color: #8C8C8C; }
QLabel#Lab_recent { color: #5A5A5A; }
QLabel#Lab_empty { color: #A0A0A0; }
QPushButton { border-radius: 4px; padding: 0 18px; font-size: 14px; min-height: 36px; }
QPushButton#Btn_new { background: #2F80ED; color: white; border: none; }
QPushButton#Btn_new:hover { background: #4A91F0; }
QPushButton#Btn_open, QPushButton#Btn_HistoryProject { background: white; color: #3A3A3A;
    border: 1px solid #CFCFCF; }
QPushButton#Btn_open:hover, QPushButton#Btn_HistoryProject:hover { border-color: #2F80ED; color: #2F80ED; }
QListWidget { border: none; background: transparent; outline: none; }
QListWidget::item { border-radius: 4px; padding: 0 8px; }
QListWidget::item:hover { background: #EEF4FD; }
QListWidget::item:selected { background: #E2ECFB; color: #1F1F1F; }
)";

// Sizes are in pixels, not points, so the text keeps its proportion to the page's fixed pixel
// layout.
QFont StartupFont(int APixelSize, bool ABold = false)
{
    QFont font;
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    return font;
}

} // namespace

// The order matters at the end: the list and the empty label must exist before
// RefreshHistoryProjectList fills and toggles them, and the page registers as an observer only
// once it can answer a notification.
TFrameStartup::TFrameStartup(QWidget* AOwner) : QFrame(AOwner)
{
    setObjectName(QStringLiteral("FrameStartup"));
    // The background comes from paintEvent, which draws the rounded card itself.
    setAttribute(Qt::WA_StyledBackground, false);
    setStyleSheet(QString::fromUtf8(KStartupStyle));
    setFixedSize(KStartupWidth, KStartupHeight);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(48, 44, 40, 36);
    columns->setSpacing(40);

    // ---- left column: title and the project buttons ----
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    Lab_title = new QLabel(QStringLiteral("Vantplex"), this);
    Lab_title->setObjectName(QStringLiteral("Lab_title"));
    Lab_title->setFont(StartupFont(34, true));
    left->addWidget(Lab_title);
    auto* tagline = new QLabel(QStringLiteral("简洁高效的原型设计工具"), this);
    tagline->setObjectName(QStringLiteral("Lab_tagline"));
    tagline->setFont(StartupFont(14));
    left->addSpacing(6);
    left->addWidget(tagline);
    left->addSpacing(40);
    Btn_new = new QPushButton(QStringLiteral("新建项目"), this);
    Btn_new->setObjectName(QStringLiteral("Btn_new"));
    Btn_open = new QPushButton(QStringLiteral("打开项目..."), this);
    Btn_open->setObjectName(QStringLiteral("Btn_open"));
    Btn_HistoryProject = new QPushButton(QStringLiteral("查看我的云项目"), this);
    Btn_HistoryProject->setObjectName(QStringLiteral("Btn_HistoryProject"));
    for (QPushButton* button : {Btn_new, Btn_open, Btn_HistoryProject}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedWidth(200);
        left->addWidget(button);
        left->addSpacing(12);
    }
    // The cloud projects need the web service and the window's sync manager, which only
    // the Chinese interface has: elsewhere the button would do nothing.
    Btn_HistoryProject->setVisible(TSyncManager::IsAvailable());
    left->addStretch(1);
    Lab_demo1 = new TUxlabel(this);
    Lab_demo1->SetText(QStringLiteral("组件交互演示 "));
    Lab_demo2 = new TUxlabel(this);
    Lab_demo2->SetText(QStringLiteral("母板演示"));
    // Read once: the links' visibility is set from this value and the click handlers keep a copy
    // of it, so an address changed later does not reach a page that already exists.
    const QString site = GetAppOption().GetWebSiteURL();
    auto* demos = new QHBoxLayout();
    demos->setSpacing(16);
    for (TUxlabel* link : {Lab_demo1, Lab_demo2}) {
        link->SetIsLink(true);
        link->setVisible(!site.isEmpty());
        demos->addWidget(link);
    }
    demos->addStretch(1);
    left->addLayout(demos);
    connect(Lab_demo1, &TUxlabel::clicked, this, [site] { OpenBrowser(site + QStringLiteral("/skill")); });
    connect(Lab_demo2, &TUxlabel::clicked, this,
            [site] { OpenBrowser(site + QStringLiteral("/redirect/static?to=master")); });
    columns->addLayout(left);

    // ---- right column: the recent projects ----
    auto* right = new QVBoxLayout();
    right->setSpacing(8);
    Lab_recent = new QLabel(QStringLiteral("最近使用"), this);
    Lab_recent->setObjectName(QStringLiteral("Lab_recent"));
    Lab_recent->setFont(StartupFont(14, true));
    right->addWidget(Lab_recent);
    Lst_startup_Recent = new QListWidget(this);
    Lst_startup_Recent->setObjectName(QStringLiteral("Lst_startup_Recent"));
    Lst_startup_Recent->setCursor(Qt::PointingHandCursor);
    Lst_startup_Recent->setFont(StartupFont(13));
    // With this policy a right click only emits customContextMenuRequested, which is connected to
    // ShowPopupAt below.
    Lst_startup_Recent->setContextMenuPolicy(Qt::CustomContextMenu);
    Lst_startup_Recent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows fit without a bar: six of 34 pixels take 204, while the margins leave 440 - 44 - 36
    // = 360 for the whole column.
    Lst_startup_Recent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    right->addWidget(Lst_startup_Recent, 1);
    Lab_empty = new QLabel(QStringLiteral("还没有最近使用的项目"), this);
    Lab_empty->setObjectName(QStringLiteral("Lab_empty"));
    Lab_empty->setFont(StartupFont(13));
    right->addWidget(Lab_empty);
    right->addStretch(0);
    columns->addLayout(right, 1);

    // ---- context menu of a recent entry ----
    PopupMenu1 = new QMenu(this);
    QAction* open = PopupMenu1->addAction(QStringLiteral("打开项目"));
    open->setObjectName(QStringLiteral("Mem_OpenProject"));
    QAction* dir = PopupMenu1->addAction(QStringLiteral("打开所在文件夹"));
    dir->setObjectName(QStringLiteral("Mem_OpenDir"));
    QAction* remove = PopupMenu1->addAction(QStringLiteral("从列表中删除"));
    remove->setObjectName(QStringLiteral("Mem_RemoveProject"));
    PopupMenu1->addSeparator();
    QAction* clean = PopupMenu1->addAction(QStringLiteral("清除所有"));
    clean->setObjectName(QStringLiteral("Mem_CleanAll"));
    // The commands capture this, not a point, so each reads FPopupPoint when it is triggered and
    // gets the place of the latest right click.
    connect(open, &QAction::triggered, this, [this] { OpenEntryAt(FPopupPoint); });
    connect(dir, &QAction::triggered, this, [this] { OpenDirAt(FPopupPoint); });
    connect(remove, &QAction::triggered, this, [this] { RemoveEntryAt(FPopupPoint); });
    connect(clean, &QAction::triggered, this, [this] { CleanAll(); });

    // Hidden in this version; ticked when the start page is switched off.
    Chk_NoShowAgain = new QCheckBox(QStringLiteral("不再显示开始页"), this);
    Chk_NoShowAgain->setChecked(!GetAppOption().GetIsShowStartupForm());
    Chk_NoShowAgain->hide();

    connect(Btn_new, &QPushButton::clicked, this, [this] {
        if (OnNewProject)
            OnNewProject();
    });
    connect(Btn_open, &QPushButton::clicked, this, [this] {
        if (OnOpenProject)
            OnOpenProject();
    });
    connect(Btn_HistoryProject, &QPushButton::clicked, this, [this] {
        if (OnCloudProjects)
            OnCloudProjects();
    });
    connect(Lst_startup_Recent, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) {
        // Copied out of the item before the call: a handler that changes the recent projects can
        // cause a rebuild, and that deletes AItem.
        const QString path = AItem->data(Qt::UserRole).toString();
        if (OnOpenRecent && !path.isEmpty())
            OnOpenRecent(path);
    });
    connect(Lst_startup_Recent, &QWidget::customContextMenuRequested, this, &TFrameStartup::ShowPopupAt);

    // The observer list is looked up by the manager's address; the destructor must use the same
    // address, ID and pointer to take the page out again.
    TVantObservers::GetObservers(&GetHistoryProjectManager())->AddObserver(KObserverID, this);
    RefreshHistoryProjectList();
}

TFrameStartup::~TFrameStartup()
{
    // Without this the manager's observer list would keep a pointer to a destroyed page.
    TVantObservers::GetObservers(&GetHistoryProjectManager())->RemoveObserver(KObserverID, this);
}

// Starts from an empty list each time, so no row can be left over or doubled. Clearing deletes the
// old items; an item pointer must not be kept across this call.
void TFrameStartup::RefreshHistoryProjectList()
{
    Lst_startup_Recent->clear();
    const QStringList& list = GetHistoryProjectManager().HistoryList();
    // A history of nine gives six rows, one of two gives two, and an empty one gives none. The
    // list's order is kept, so the first entries are the ones shown.
    const int count = std::min<int>(int(list.size()), KMaxRecent);
    for (int i = 0; i < count; ++i) {
        const QFileInfo info(list.at(i));
        // Passing the list as parent appends the item and gives the list its ownership. The row
        // shows the bare file name; the full path goes into the data and, with native separators,
        // the tooltip.
        auto* item = new QListWidgetItem(info.fileName(), Lst_startup_Recent);
        item->setData(Qt::UserRole, list.at(i));
        item->setToolTip(QDir::toNativeSeparators(list.at(i)));
        item->setSizeHint(QSize(0, 34));
    }
    // The list and the empty label take turns: exactly one of them is switched on.
    Lab_empty->setVisible(count == 0);
    Lst_startup_Recent->setVisible(count > 0);
}

void TFrameStartup::UpdateObserver(TVantMessage* AMessage)
{
    Q_UNUSED(AMessage);
    // Rebuilt while hidden as well: the page may be shown before the next change.
    RefreshHistoryProjectList();
}

// The point is in the coordinates of the list's viewport, as itemAt expects and
// customContextMenuRequested delivers. A point below the last row has no item and gives an empty
// string, which the menu commands take as nothing to do.
QString TFrameStartup::PathAt(const QPoint& AListPoint) const
{
    QListWidgetItem* item = Lst_startup_Recent->itemAt(AListPoint);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TFrameStartup::OpenEntryAt(const QPoint& AListPoint)
{
    const QString path = PathAt(AListPoint);
    if (!path.isEmpty() && OnOpenRecent)
        OnOpenRecent(path);
}

void TFrameStartup::OpenDirAt(const QPoint& AListPoint)
{
    const QString path = PathAt(AListPoint);
    // The folder is worked out from the path text alone: "D:/work/shop.x" gives "D:/work", whether
    // or not the file still exists.
    if (!path.isEmpty())
        OpenFolder(QFileInfo(path).absolutePath());
}

// Asks the manager to forget the path and leaves the row alone; the row goes when UpdateObserver
// rebuilds the list.
void TFrameStartup::RemoveEntryAt(const QPoint& AListPoint)
{
    const QString path = PathAt(AListPoint);
    if (!path.isEmpty())
        GetHistoryProjectManager().Clean(path);
}

void TFrameStartup::CleanAll()
{
    GetHistoryProjectManager().CleanAll();
}

// No menu opens over the blank part of the list, since its first three commands need an entry.
void TFrameStartup::ShowPopupAt(const QPoint& AListPoint)
{
    if (PathAt(AListPoint).isEmpty())
        return;
    // Stored before the menu opens: popup returns at once, and the chosen command runs later, when
    // AListPoint is gone.
    FPopupPoint = AListPoint;
    PopupMenu1->popup(Lst_startup_Recent->viewport()->mapToGlobal(AListPoint));
}

void TFrameStartup::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Inset by half a pixel so that the one-pixel border, centred on the path, covers whole pixels
    // and is not cut at the widget's edge: 760 wide gives 0.5 to 759.5.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, KStartupRadius, KStartupRadius);
    painter.fillPath(path, QColor(0xFF, 0xFF, 0xFF));
    painter.setPen(QPen(QColor(0xD9, 0xD9, 0xD9), 1));
    painter.drawPath(path);
    // The divider between the two columns.
    const qreal x = Lst_startup_Recent->parentWidget() ? Lab_recent->x() - 20.5 : 0;
    painter.setPen(QPen(QColor(0xEA, 0xEA, 0xEA), 1));
    // Runs from y 40 to y 400 on a page 440 high. Its x lies 20.5 left of the right column's
    // heading, about the middle of the 40-pixel gap between the columns.
    painter.drawLine(QPointF(x, 40), QPointF(x, height() - 40));
}
