// The main window's component drawer: the basic kinds in a list above it and the other
// classes of the catalogue in its six sections, one three-column list each; a double click
// on a kind adds it to the open page.
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <array>

#include "app/window/FormMain.h"
#include "app/MainManager.h"
#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "controls/HintManager.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/tabs/UxTabButtons.h"
#include "controls/drawer/VantDrawer.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/settings/AppOption.h"

namespace {

// The sections of the drawer: the catalogue's classes 2 to 7.
struct TComSection {
    // Its number does three jobs: it names the section's widgets, is stored as the item's Tag, and
    // gives the list's slot in FillComDrawer.
    TVantComsClassify Classify;
    const char* Title;
};
// The array order is the order on screen and the meaning of the remembered section index.
// FillComDrawer subtracts McInteractive from a class to get a slot from 0 to 5, so the classes
// must stay consecutive: class 2 goes to slot 0 and class 7 to slot 5.
constexpr std::array<TComSection, 6> KComSections{{
    {McInteractive, "交互"},
    {McExtention, "扩展"},
    {McLayout, "布局"},
    {McMobile, "移动"},
    {McStatic, "静态"},
    {McComment, "批注"},
}};

// Item data of the component lists.
constexpr int KTypeIDRole = Qt::UserRole;
constexpr int KModelIndexRole = Qt::UserRole + 1;
constexpr int KThumbRole = Qt::UserRole + 2;

constexpr int KBasicItemHeight = 32;
constexpr int KSectionItemHeight = 80;

// Draws a kind of a component list: its thumbnail, and under it its name unless the list
// shows pictures only; a soft highlight under the pointer and when selected.
class TComItemDelegate : public QStyledItemDelegate {
public:
    TComItemDelegate(QObject* AParent, bool AWithName) : QStyledItemDelegate(AParent), FWithName(AWithName) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // The view paints its other items with the same painter, so pen, brush, font and hints are
        // put back at the end.
        APainter->save();
        APainter->setRenderHint(QPainter::Antialiasing, true);
        APainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The inset keeps the rounded outline inside the cell and leaves a gap between neighbours.
        const QRectF cell = QRectF(AOption.rect).adjusted(1.5, 1.5, -1.5, -1.5);
        // Tested before the pointer, so a selected kind keeps its own look while hovered.
        if (AOption.state & QStyle::State_Selected) {
            APainter->setPen(QPen(QColor(0x41, 0xC7, 0xDB), 1));
            APainter->setBrush(QColor(0xE3, 0xF6, 0xF9));
            APainter->drawRoundedRect(cell, 3, 3);
        } else if (AOption.state & QStyle::State_MouseOver) {
            APainter->setPen(Qt::NoPen);
            APainter->setBrush(QColor(0, 0, 0, 18));
            APainter->drawRoundedRect(cell, 3, 3);
        }
        // A kind without a thumbnail gives a null image here; its picture is left out and the name
        // is still drawn.
        const QImage thumb = AIndex.data(KThumbRole).value<QImage>();
        const qreal nameHeight = FWithName ? 18 : 0;
        const QRectF pictureArea = cell.adjusted(3, 3, -3, -3 - nameHeight);
        if (!thumb.isNull() && pictureArea.width() > 0 && pictureArea.height() > 0) {
            // The size in device-independent pixels keeps a high-resolution thumbnail at its
            // intended size; the source rectangle in drawImage uses the real pixels.
            QSizeF size = thumb.deviceIndependentSize();
            // Bounding the area by the thumbnail's own size means it is shrunk but never enlarged.
            // For a 120 by 80 item with a name the cell is 117 by 77 and the area 111 by 53, so a
            // 64 by 64 thumbnail is drawn at 53 by 53.
            size.scale(pictureArea.size().boundedTo(size), Qt::KeepAspectRatio);
            const QRectF target(pictureArea.center().x() - size.width() / 2,
                                pictureArea.center().y() - size.height() / 2, size.width(), size.height());
            APainter->drawImage(target, thumb, QRectF(thumb.rect()));
        }
        if (FWithName) {
            QFont font;
            font.setPixelSize(IsChineseUILanguage() ? 11 : 10);
            APainter->setFont(font);
            APainter->setPen(QColor(0x40, 0x40, 0x40));
            const QRectF nameRect(cell.left() + 2, cell.bottom() - nameHeight - 2, cell.width() - 4, nameHeight);
            const QString name = QFontMetrics(font).elidedText(AIndex.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                               int(nameRect.width()));
            APainter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, name);
        }
        APainter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex&) const override
    {
        // Proposes no size of its own; the spacing of the cells comes from the grid size that
        // SetListGrid sets.
        return AOption.rect.size();
    }

private:
    bool FWithName;
};

// Calls its procedure whenever the watched widget changes size.
class TResizeWatch : public QObject {
public:
    // Being a child of the watched widget, the watch is deleted with it, which is why callers
    // create it without keeping the pointer.
    TResizeWatch(QWidget* AWidget, std::function<void()> AProc) : QObject(AWidget), FProc(std::move(AProc))
    {
        AWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize && AWatched == parent())
            FProc();
        // Returning false lets the widget handle its resize as usual.
        return false;
    }

private:
    std::function<void()> FProc;
};

// A component list: icons in a grid of the given columns and row height.
void SetListGrid(TUXListBox* AList, int AColumns, int ARowHeight)
{
    // An unset "columns" property reads as 0; raising it to 1 also protects the division below.
    AColumns = std::max(1, AColumns);
    AList->setProperty("columns", AColumns);
    // Rounds down so that the columns fit side by side: a viewport of 250 with 3 columns gives
    // cells of 83, 249 in all. Rounding up would push the third into the next row.
    const int width = std::max(1, AList->viewport()->width() / AColumns);
    AList->setGridSize(QSize(width, ARowHeight));
}

TUXListBox* MakeComList(QWidget* AParent, const QString& AName, bool AWithName)
{
    auto* list = new TUXListBox(AParent);
    list->setObjectName(AName);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    list->setSpacing(0);
    // A view does not own its delegate, so the list is made its parent to have it deleted along
    // with the list.
    list->setItemDelegate(new TComItemDelegate(list, AWithName));
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; }"));
    list->setFocusPolicy(Qt::NoFocus);
    // A kind dragged onto the page lands where it is dropped.
    list->SetAllowDrag(true);
    return list;
}

} // namespace

void TFrm_Main::BuildComDrawer()
{
    // Runs again on each FillComDrawer, so the old drawer goes first; on the first call the
    // pointer must be null. Section lists have to be fetched from the new drawer afterwards.
    delete FVantComDrawer;
    FVantComDrawer = new TVantDrawerGroup(CalloutRectangle_Coms);
    FVantComDrawer->setObjectName(QStringLiteral("VantComDrawer"));
    CalloutRectangle_Coms->layout()->addWidget(FVantComDrawer);
    FVantComDrawer->OnItemOpened = [this](TVantDrawerItem* AItem) { ComDrawerItemOpened(AItem); };

    Lst_BasicComs->setFixedHeight(KBasicItemHeight);
    SetListGrid(Lst_BasicComs, Lst_BasicComs->property("columns").toInt(), KBasicItemHeight);

    for (const TComSection& section : KComSections) {
        auto* item = new TVantDrawerItem(FVantComDrawer);
        item->setObjectName(QStringLiteral("ComDrawerItem%1").arg(int(section.Classify)));
        // FillComDrawer reads this number back to find which class the section's list serves.
        item->setProperty("Tag", QString::number(int(section.Classify)));
        item->SetTitleText(QString::fromUtf8(section.Title));
        item->SetTitleHeight(25);
        item->SetSides(TSides{TSide::Top});
        item->SetTitleBgColor(0x00FFFFFFu);
        item->SetTitleBorderColor(0xFFB9B9B9u);
        TUXListBox* list = MakeComList(item, QStringLiteral("Lst_Coms%1").arg(int(section.Classify)), true);
        // Only a starting value: the first resize replaces it with a count worked out from the
        // list's width.
        list->setProperty("columns", 3);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { Lst_ComsDblClick(list); });
        new TResizeWatch(list->viewport(), [this, list] { Lst_ComsResize(list); });
        item->SetContentTargetCtrl(list);
        FVantComDrawer->AddItem(item);
    }

    // The remembered section opens, else the first; the drawer has not been shown yet, so
    // it opens in place.
    const QList<TVantDrawerItem*>& items = FVantComDrawer->Items();
    // This is a position among the drawer's items, not a class number. A value outside the list,
    // such as 6 with six sections, falls back to 0 and is stored that way.
    int opened = GetAppOption().GetComClassifyOpenedIndex();
    if (opened < 0 || opened >= items.size()) {
        opened = 0;
        GetAppOption().SetComClassifyOpenedIndex(0);
    }
    const qreal duration = FVantComDrawer->AnimationDuration();
    // Zero makes the section open at once; the earlier duration is put back so that later openings
    // are animated.
    FVantComDrawer->SetAnimationDuration(0);
    FVantComDrawer->OpenItem(items[opened]);
    FVantComDrawer->SetAnimationDuration(duration);
}

void TFrm_Main::FillComDrawer(const QList<TVantComModel*>& AModels)
{
    BuildComDrawer();
    // BuildComDrawer has set the basic list back to a height of one row, so the height and columns
    // for the present panel width are worked out again.
    Lay_LeftPanelResize();
    Lst_BasicComs->clear();
    QList<TUXListBox*> lists(int(KComSections.size()), nullptr);
    for (TVantDrawerItem* item : FVantComDrawer->Items()) {
        const int classify = item->property("Tag").toInt();
        // The cast is unchecked and relies on BuildComDrawer having given every section a
        // TUXListBox as its content.
        lists[classify - int(McInteractive)] = static_cast<TUXListBox*>(item->ContentTargetCtrl());
    }
    for (int i = 0; i < AModels.size(); ++i) {
        const TVantComModel* model = AModels[i];
        // A model without a class belongs to no list and is left out, as is one whose class is
        // neither basic nor one of the six sections.
        if (!model->ComClassify)
            continue;
        const int classify = int(*model->ComClassify);
        TUXListBox* owner = nullptr;
        if (classify == int(McBasic))
            owner = Lst_BasicComs;
        else if (classify >= int(McInteractive) && classify - int(McInteractive) < lists.size())
            owner = lists[classify - int(McInteractive)];
        if (!owner)
            continue;
        QString name = model->GetDisplayName();
        if (!IsChineseUILanguage()) {
            const QString english = JsonReadText(model->Data, "displayName_En");
            // Outside the Chinese interface a kind lacking an English name shows its type ID, not
            // its Chinese name.
            name = english.isEmpty() ? model->GetTypeID() : english;
        }
        // Constructing the item with a list appends it there and gives the list ownership, so
        // kinds appear in the order of AModels.
        auto* listItem = new QListWidgetItem(name, owner);
        listItem->setData(KTypeIDRole, model->GetTypeID());
        // The position in AModels, counting the skipped models too, and not the row in the list.
        listItem->setData(KModelIndexRole, i);
        if (model->ThumbBmp)
            listItem->setData(KThumbRole, *model->ThumbBmp);
        // The basic list shows pictures only: its kinds name themselves in a hint.
        if (owner == Lst_BasicComs)
            listItem->setData(THintManager::KItemHintRole, name);
    }
}

void TFrm_Main::Lay_LeftPanelResize()
{
    if (!Lst_BasicComs)
        return;
    const int panelWidth = Lay_LeftPanel->width();
    // A narrow panel: the my-libraries tab bar keeps 5 pixels on each side.
    if (CustomLibTabBar && panelWidth <= 242)
        CustomLibTabBar->setFixedWidth(std::max(0, panelWidth - 10));
    else if (CustomLibTabBar)
        CustomLibTabBar->setFixedWidth(232);
    const int listWidth = Lst_BasicComs->width();
    int columns = 8;
    int height = 32;
    // Fewer columns need more rows of 32: three columns get 96 for three rows, four columns get 68
    // for two rows and 4 spare pixels, and eight columns get 32 for one. A panel of 210 with a
    // list of 190 takes four columns.
    if (panelWidth <= 110) {
        columns = 3;
        height = 96;
    } else if (listWidth > 110 && listWidth <= 200) {
        columns = 4;
        height = 68;
    }
    // Changing the height can resize the viewport and bring the watch back here. That settles,
    // because every value is worked out from widths alone and the second pass sets the same
    // height.
    Lst_BasicComs->setFixedHeight(height);
    SetListGrid(Lst_BasicComs, columns, KBasicItemHeight);
}

void TFrm_Main::Lst_ComsResize(TUXListBox* AList)
{
    // Adds a column for each full 120 pixels: a width of 239 gives 2 columns and 240 gives 3.
    SetListGrid(AList, AList->width() / 120 + 1, KSectionItemHeight);
}

void TFrm_Main::Lst_ComsDblClick(TUXListBox* AList)
{
    QListWidgetItem* item = AList->currentItem();
    // The current item must also be selected, since a list can keep a current item after its
    // selection is cleared. While the application is busy the double click is ignored.
    if (!item || !item->isSelected() || GetAppStatusManager()->AppStatus() != asNormal)
        return;
    const QString id = item->data(KTypeIDRole).toString();
    // Kinds whose class is still to come are listed but not added.
    IVantFactory* factory = ComFactory();
    if (id.isEmpty() || !factory || !factory->HasKind(id))
        return;
    FMainManager->CreateComponentCopies(id, true, 0, 0, false, nullptr);
    ActionListUpdate();
}

void TFrm_Main::ComDrawerItemOpened(TVantDrawerItem* AItem)
{
    Lst_BasicComs->clearSelection();
    // Clearing the selection alone would leave the current item that Lst_ComsDblClick starts from,
    // so both are reset, here and in every section list.
    Lst_BasicComs->setCurrentRow(-1);
    for (TVantDrawerItem* item : FVantComDrawer->Items())
        if (auto* list = qobject_cast<TUXListBox*>(item->ContentTargetCtrl())) {
            list->clearSelection();
            list->setCurrentRow(-1);
        }
    // Stores the position that BuildComDrawer reads to reopen the section. An item not found gives
    // -1, which is taken there as the first section.
    GetAppOption().SetComClassifyOpenedIndex(int(FVantComDrawer->Items().indexOf(AItem)));
}

void TFrm_Main::BuildComPanel(QVBoxLayout* ALayout)
{
    // Must exist before BuildComDrawer is called at the end, because that sets the list's height
    // and reads its "columns" property.
    Lst_BasicComs = MakeComList(Pnl_Coms, QStringLiteral("Lst_BasicComs"), false);
    Lst_BasicComs->setProperty("columns", 8);
    Lst_BasicComs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hints come from the text FillComDrawer stores under KItemHintRole, the only place the
    // nameless basic kinds show their names.
    GetHintManager()->SetItemHints(Lst_BasicComs);
    connect(Lst_BasicComs, &QListWidget::itemDoubleClicked, this, [this] { Lst_ComsDblClick(Lst_BasicComs); });
    new TResizeWatch(Lst_BasicComs->viewport(), [this] { Lay_LeftPanelResize(); });
    new TResizeWatch(Pnl_Coms, [this] { Lay_LeftPanelResize(); });
    ALayout->addWidget(Lst_BasicComs);
    CalloutRectangle_Coms = new QWidget(Pnl_Coms);
    CalloutRectangle_Coms->setObjectName(QStringLiteral("CalloutRectangle_Coms"));
    // BuildComDrawer adds the drawer through this widget's layout, so the layout has to be in
    // place first.
    auto* drawerLayout = new QVBoxLayout(CalloutRectangle_Coms);
    drawerLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the drawer all the height that the fixed-height basic list leaves.
    ALayout->addWidget(CalloutRectangle_Coms, 1);
    // The sections are built empty here; FillComDrawer builds them anew when it has models to
    // list.
    BuildComDrawer();
}
