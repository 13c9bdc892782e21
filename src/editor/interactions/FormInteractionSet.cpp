/*
 * Builds a dialog with trigger events on the left, command tiles on the right and a one-line
 * summary below, and answers which pair is chosen. SetCom loads both lists for a source and a
 * target, and a change of row in either list runs UpdateInfo to rebuild the summary. The row
 * number links a list to its data: row n of the events stands for FEvents[n], row n of the tiles
 * for FCommandNames[n]. The getters for the choice use the same rows as the summary. Before SetCom
 * both lists are empty and the getters return empty strings.
 */
#include "editor/interactions/FormInteractionSet.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include "components/VantComponent.h"
#include "controls/dialogs/DialogParts.h"
#include "editor/interactions/InteractivePanel.h"
#include "interactions/InteractiveCommandMap.h"

namespace {

constexpr int KEventColumnWidth = 140;
// The vertical scroll bar of the tiles and a little air beside it.
constexpr int KScrollBarAllowance = 20;

// The border rules find the frames by object name, so the names passed to NewFramedList must stay
// Rect_Event and Rect_Command, or the borders vanish.
const char* const KInteractionSetFrameStyle =
    "QFrame#Rect_Event, QFrame#Rect_Command { border: 1px solid #C8C8C8; background: #FBFBFB; }"
    "QListWidget { border: none; background: transparent; outline: none; }"
    "QListWidget::item:selected { background: #41C7D6; color: #FFFFFF; }"
    "QListWidget::item:hover { background: #E6F7F9; }";

// The list inside a framed box with a margin of 4 on every side.
QListWidget* NewFramedList(QWidget* AParent, QVBoxLayout* ALayout, const QString& AFrameName, const QString& AListName)
{
    // The list becomes a child of the frame, not of AParent; the constructor relies on this when
    // it reaches the event frame through parentWidget() to fix its width.
    auto* frame = new QFrame(AParent);
    frame->setObjectName(AFrameName);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* list = new QListWidget(frame);
    list->setObjectName(AListName);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list);
    ALayout->addWidget(frame, 1);
    return list;
}

} // namespace

TFrm_InteractionSet::TFrm_InteractionSet(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_InteractionSet"));
    // The events on the left, the command tiles on the right, the summary under both.
    QVBoxLayout* content = AddClientContent(this, QMargins(16, 8, 16, 4));
    QWidget* host = content->parentWidget();
    host->setStyleSheet(QString::fromUtf8(KInteractionSetFrameStyle));
    content->setSpacing(6);
    auto* columns = new QHBoxLayout();
    columns->setSpacing(12);
    content->addLayout(columns, 1);
    auto* left = new QVBoxLayout();
    left->setSpacing(4);
    auto* right = new QVBoxLayout();
    right->setSpacing(4);
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);
    auto* label1 = new QLabel(QStringLiteral("怎样触发？"), host);
    label1->setObjectName(QStringLiteral("Label1"));
    left->addWidget(label1);
    FLstEvent = NewFramedList(host, left, QStringLiteral("Rect_Event"), QStringLiteral("lst_Event"));
    FLstEvent->setStyleSheet(QStringLiteral("QListWidget::item { height: 30px; padding-left: 6px; }"));
    FLstEvent->parentWidget()->setFixedWidth(KEventColumnWidth);
    auto* label2 = new QLabel(QStringLiteral("想做什么？"), host);
    label2->setObjectName(QStringLiteral("Label2"));
    right->addWidget(label2);
    FLstCommand = NewFramedList(host, right, QStringLiteral("Rect_Command"), QStringLiteral("Lst_Command"));
    // Three columns of tiles 72 high: the picture above the title.
    FLstCommand->setViewMode(QListView::IconMode);
    FLstCommand->setFlow(QListView::LeftToRight);
    FLstCommand->setWrapping(true);
    FLstCommand->setMovement(QListView::Static);
    FLstCommand->setResizeMode(QListView::Adjust);
    FLstCommand->setIconSize(QSize(32, 32));
    // The bar shows even when nothing scrolls, so the width left for the tiles doesn't depend on
    // how many there are.
    FLstCommand->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FLstCommand->setWordWrap(true);
    FLstCommand->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 490 less 32 for the side margins, 140 for the events, 12 between the columns, 8 for the
    // frame's inner margins, 2 for its borders and 20 for the scroll bar gives 276, so a cell is
    // 92 wide. A change to one of these margins, spacings or borders must be repeated here, or
    // three columns may no longer fit.
    const int tiles = FormWidth - 2 * 16 - KEventColumnWidth - 12 - 2 * 4 - 2 - KScrollBarAllowance;
    FLstCommand->setGridSize(QSize(tiles / 3, 72));
    FLabInfo = new QLabel(host);
    FLabInfo->setObjectName(QStringLiteral("Lab_Info"));
    FLabInfo->setTextFormat(Qt::PlainText);
    FLabInfo->setStyleSheet(QStringLiteral("color: #555555;"));
    content->addWidget(FLabInfo);

    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    SetFormWidth(FormWidth);
    SetFormHeight(FormHeight);
    // Connected only after FLabInfo exists, as UpdateInfo writes to it.
    connect(FLstEvent, &QListWidget::currentRowChanged, this, &TFrm_InteractionSet::UpdateInfo);
    connect(FLstCommand, &QListWidget::currentRowChanged, this, &TFrm_InteractionSet::UpdateInfo);
}

void TFrm_InteractionSet::InitStringResource()
{
    SetTitle(QStringLiteral("选择"));
}

QString TFrm_InteractionSet::PictureNameOf(const QString& ACmdName)
{
    static const QList<std::pair<QString, QString>> pictures = {
        {QStringLiteral("Popup State Change"), QStringLiteral("Popup")},
        {QStringLiteral("Switch Stack Panel"), QStringLiteral("StackPanelSwitch")},
        {QStringLiteral("Hover"), QStringLiteral("Hover")},
        {QStringLiteral("Change Visibility"), QStringLiteral("Visible")},
        {QStringLiteral("Move"), QStringLiteral("Move")},
        {QStringLiteral("Rotate"), QStringLiteral("Rotate")},
        {QStringLiteral("Scale"), QStringLiteral("Scale")},
        {QStringLiteral("Resize"), QStringLiteral("Resize")},
        {QStringLiteral("Set Image"), QStringLiteral("Image")},
        {QStringLiteral("Set Text"), QStringLiteral("Text")},
        {QStringLiteral("Terminate"), QStringLiteral("Terminate")},
    };
    // The match is exact and case-sensitive. A command missing from the table gives an empty name,
    // which GetBmp turns into a null image and FillCommands into a tile without an icon.
    for (const auto& [name, picture] : pictures)
        if (name == ACmdName)
            return picture;
    return QString();
}

QImage TFrm_InteractionSet::GetBmp(const QString& AName)
{
    if (AName.isEmpty())
        return QImage();
    const QImage picture = InteractionPicture(QStringLiteral("cmd_") + AName);
    // A null picture is passed on as it is, and so is one of the right size; others are fitted
    // into 32 x 32 with their proportions kept, so 64 x 64 is halved.
    if (picture.isNull() || picture.size() == QSize(32, 32))
        return picture;
    return picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void TFrm_InteractionSet::SetCom(TVantComponent* ASourceCom, TVantComponent* ATargetCom)
{
    FSourceCom = ASourceCom;
    FTargetCom = ATargetCom;
    FLstEvent->clear();
    FEvents.clear();
    if (ASourceCom)
        ASourceCom->QueryInteractiveEventsSupported(FEvents, ATargetCom);
    for (const TEventReco& reco : std::as_const(FEvents))
        new QListWidgetItem(reco.EventCaption, FLstEvent);
    // Selecting the row already runs UpdateInfo, while the tiles may still be those of the
    // previous target. FillCommands therefore has to follow: it replaces them and refreshes the
    // summary again.
    if (FLstEvent->count() > 0)
        FLstEvent->setCurrentRow(0);
    FillCommands();
}

void TFrm_InteractionSet::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    FLstEvent->setFocus();
}

void TFrm_InteractionSet::FillCommands()
{
    FLstCommand->clear();
    FCommandNames.clear();
    if (!FTargetCom)
        return UpdateInfo();
    const bool isSelf = FSourceCom == FTargetCom;
    for (const TInteractiveCommand* command : FTargetCom->InteractiveCmdsSupported()) {
        // The source cannot open or hover itself.
        if (isSelf &&
            (command->CmdName == QLatin1String("Popup State Change") || command->CmdName == QLatin1String("Hover")))
            continue;
        const QString title = GetCommandTitle(command->CmdName);
        auto* tile = new QListWidgetItem(title.isEmpty() ? command->CmdName : title, FLstCommand);
        tile->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        tile->setSizeHint(FLstCommand->gridSize());
        const QImage picture = GetBmp(PictureNameOf(command->CmdName));
        if (!picture.isNull())
            tile->setIcon(QIcon(QPixmap::fromImage(picture)));
        // Added only for commands that got a tile: if a skipped command took a place here, the
        // rows after it would name the wrong command.
        FCommandNames << command->CmdName;
    }
    if (FLstCommand->count() > 0)
        FLstCommand->setCurrentRow(0);
    // Called outright because currentRowChanged can't be counted on here: with no tiles no row is
    // selected, and an old summary would stay.
    UpdateInfo();
}

int TFrm_InteractionSet::TakenEventRow() const
{
    if (FLstEvent->count() == 0)
        return -1;
    // With items but no current row the first one counts as taken, so -1 means only that the list
    // is empty.
    return FLstEvent->currentRow() >= 0 ? FLstEvent->currentRow() : 0;
}

int TFrm_InteractionSet::TakenCommandRow() const
{
    if (FLstCommand->count() == 0)
        return -1;
    return FLstCommand->currentRow() >= 0 ? FLstCommand->currentRow() : 0;
}

QString TFrm_InteractionSet::SelEventType() const
{
    const int row = TakenEventRow();
    return row >= 0 && row < FEvents.size() ? FEvents[row].EventType : QString();
}

QString TFrm_InteractionSet::SelCommandName() const
{
    const int row = TakenCommandRow();
    return row >= 0 && row < FCommandNames.size() ? FCommandNames[row] : QString();
}

void TFrm_InteractionSet::UpdateInfo()
{
    const int eventRow = TakenEventRow();
    const int commandRow = TakenCommandRow();
    // Also blank once the target is destroyed: FTargetCom is a QPointer and turns null by itself.
    if (!FTargetCom || eventRow < 0 || commandRow < 0 || eventRow >= FEvents.size()) {
        FLabInfo->clear();
        return;
    }
    // The three texts go in through one arg call, so a caption that itself contains %2 or %3 is
    // left as it is instead of being filled in by a later call.
    FLabInfo->setText(QStringLiteral("%1，对%2执行''%3''命令")
                          .arg(FEvents[eventRow].EventCaption, FTargetCom->Caption(),
                               GetCommandTitle(FCommandNames.value(commandRow))));
}
