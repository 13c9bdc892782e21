/*
 * Builds the parameter editors for interaction commands and keeps their controls in step with the
 * command's stored parameters. Each constructor lays out its rows first, sets any starting choice,
 * and then attaches the change handlers, so the starting state is not taken for an edit. After
 * that, data moves two ways: LoadCommand reads parameters through Value and sets the controls, and
 * the handlers pass user changes to WriteValue. List positions and radio positions are themselves
 * the stored numbers, so reordering items changes the meaning of saved commands. A registration
 * function at the end ties a factory for each frame to a class name string.
 */
#include "editor/interactions/CmdFrames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>

#include "components/InteractivePanels.h"
#include "controls/ControlEx.h"
#include "editor/interactions/FrameCmdControls.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveCommandMap.h"
#include "interactions/InteractiveEntries.h"

namespace {

// The width of a line's caption.
constexpr int KCaptionWidth = 56;
// The width of a list when the caller gives none; the move mode and panel switch lists pass wider
// ones.
constexpr int KListWidth = 96;

// Visibility and popup share this key, and resize, scale and rotate share the next one. Loading
// and writing go through the same constant, so the two sides can't drift apart.
const QString ValueParam = QStringLiteral("Value");
const QString ValueModeParam = QStringLiteral("ValueMode");
// The last entry of both the scale and the rotate centre lists, where it lands at index 5, the
// KCustomCentre of each class.
const QString CustomText = QStringLiteral("自定义");

// Filling an empty combo box makes item 0 current and signals it. The items go in here, before the
// caller has connected a handler, so that first signal reaches nobody.
TUxComboBox* NewCmdList(const QString& AName, const QStringList& AItems, QWidget* AOwner, int AWidth = KListWidth)
{
    auto* list = new TUxComboBox(AOwner);
    list->setObjectName(AName);
    list->addItems(AItems);
    list->setFixedSize(AWidth, KCmdRowHeight);
    return list;
}

// The limits and the step go to the box at construction; the caller connects its handler
// afterwards.
TCmdSpinBox* NewCmdBox(const QString& AName, double AMin, double AMax, double AStep, QWidget* AOwner)
{
    auto* box = new TCmdSpinBox(AOwner, AMin, AMax, AStep);
    box->setObjectName(AName);
    return box;
}

// AGroup names the set of alternatives the radio belongs to. Two independent choices in one frame
// need different names, as the horizontal and vertical directions of the move frame have.
TUxRadioButton* NewCmdRadio(const QString& AName, const QString& AText, const QString& AGroup, QWidget* AOwner)
{
    auto* radio = new TUxRadioButton(AText, AOwner);
    radio->setObjectName(AName);
    radio->SetGroupName(AGroup);
    radio->setFixedHeight(KCmdRowHeight);
    return radio;
}

// The "X" and "Y" boxes of a position line.
void AddPositionBoxes(QWidget* AOwner, QHBoxLayout* ARow, TCmdSpinBox*& AX, TCmdSpinBox*& AY)
{
    // AX and AY are references to the frame's own pointers, so the frame can use both boxes as
    // soon as this returns. The range is symmetric because a position or an offset can be
    // negative.
    AX = NewCmdBox(QStringLiteral("Spn_X"), -100000, 100000, 10, AOwner);
    AY = NewCmdBox(QStringLiteral("Spn_Y"), -100000, 100000, 10, AOwner);
    ARow->addWidget(NewCmdLabel(QStringLiteral("Label3"), QStringLiteral("X"), AOwner));
    ARow->addWidget(AX);
    ARow->addSpacing(4);
    ARow->addWidget(NewCmdLabel(QStringLiteral("Label4"), QStringLiteral("Y"), AOwner));
    ARow->addWidget(AY);
}

// Checks the radio whose number is the value (none for another value).
void CheckRadioOfValue(const QList<TUxRadioButton*>& ARadios, int AValue)
{
    // The range test must come before the indexing, which needs a valid index. With three radios,
    // 2 checks the last one, while 3 or -1 changes nothing.
    if (AValue >= 0 && AValue < ARadios.size())
        ARadios[AValue]->SetIsChecked(true);
}

// The radios of a three-way choice ("Value" 0, 1 and 2): the one switched on writes its number.
void BindRadioValues(const QList<TUxRadioButton*>& ARadios, const std::function<void(int)>& AWrite)
{
    // The position in the list is the number written, so callers must pass the radios in the order
    // of the parameter's values, the same order they use when loading. Rotate passes only two and
    // so writes 0 or 1.
    for (int i = 0; i < ARadios.size(); ++i) {
        TUxRadioButton* radio = ARadios[i];
        // The handler outlives this call, so the radio, its number and the writer are all captured
        // by value.
        radio->OnChange = [radio, i, AWrite](QObject*) {
            // A radio that is being switched off also changes. Going from the first radio to the
            // second must write 1 alone, so the one that lost its check stays silent.
            if (radio->IsChecked())
                AWrite(i);
        };
    }
}

// The centre lists of resize and rotate; scale's puts the centre first.
QStringList CornerItems()
{
    // The order gives the stored numbers: 0 top left, 1 top right, 2 bottom left, 3 bottom right,
    // 4 centre. Rotate appends its custom entry, which therefore becomes 5; inserting an item here
    // would shift that away from KCustomCentre.
    return {QStringLiteral("左上角"), QStringLiteral("右上角"), QStringLiteral("左下角"), QStringLiteral("右下角"),
            QStringLiteral("中心点")};
}

} // namespace

// =======================================================================================
// TFrame_CmdVisibility

TFrame_CmdVisibility::TFrame_CmdVisibility(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdVisibility"));
    QHBoxLayout* row = nullptr;
    // AddLine returns the new line's widget and hands back its layout through the second argument.
    // Controls take the widget as parent and are placed through the layout.
    QWidget* line = AddLine(QStringLiteral("Lay_Visibility"), &row);
    const QString group = QStringLiteral("visiblity");
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Visibility"), QStringLiteral("可见性"), line, KCaptionWidth));
    FRadShow = NewCmdRadio(QStringLiteral("Rad_Show"), QStringLiteral("显示"), group, line);
    FRadHide = NewCmdRadio(QStringLiteral("Rad_Hide"), QStringLiteral("隐藏"), group, line);
    FRadToggle = NewCmdRadio(QStringLiteral("Rad_Toggle"), QStringLiteral("切换"), group, line);
    row->addWidget(FRadShow);
    row->addWidget(FRadHide);
    row->addWidget(FRadToggle);
    row->addStretch(1);
    // Show, hide and toggle take 0, 1 and 2 from their places in this list.
    BindRadioValues({FRadShow, FRadHide, FRadToggle}, [this](int AValue) { WriteValue(ValueParam, AValue); });
    FHelper->AppendAnimate();
    FHelper->AppendDelayFrame();
    AlignFrame();
}

void TFrame_CmdVisibility::LoadCommand(TInteractiveTarget*)
{
    // The list repeats the order given to BindRadioValues in the constructor; if the two differed,
    // a saved command would show the wrong radio.
    CheckRadioOfValue({FRadShow, FRadHide, FRadToggle}, Value(ValueParam).toInt());
}

// =======================================================================================
// TFrame_CmdMove

TFrame_CmdMove::TFrame_CmdMove(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdMove"));
    // The top area: the mode with the X and Y boxes beside it, or the mode with the
    // direction line under it.
    FLayTop = new QWidget(this);
    FLayTop->setObjectName(QStringLiteral("Lay_MoveTop"));
    auto* top = new QVBoxLayout(FLayTop);
    top->setContentsMargins(0, 0, 0, 0);
    // Two lines of KCmdRowHeight plus this gap add up to exactly KTopHeightDir, the height
    // ShowMode gives the area when the direction line is visible.
    top->setSpacing(KTopHeightDir - 2 * KCmdRowHeight);
    FColumn->addWidget(FLayTop);

    auto* modeLine = new QWidget(FLayTop);
    modeLine->setObjectName(QStringLiteral("Lay_Mode"));
    modeLine->setFixedHeight(KCmdRowHeight);
    auto* modeRow = new QHBoxLayout(modeLine);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(6);
    top->addWidget(modeLine);
    modeRow->addWidget(NewCmdLabel(QStringLiteral("Label1"), QStringLiteral("移动方式"), modeLine, KCaptionWidth));
    // The item index is the mode that ShowMode and LoadCommand test: 0 moves by an offset, 1 moves
    // to a position, 2 moves one own width sideways and 3 one own height up or down.
    FCmbMoveMode = NewCmdList(QStringLiteral("Cmb_MoveMode"),
                              {QStringLiteral("移动"), QStringLiteral("移动到"), QStringLiteral("水平移动1个身位"),
                               QStringLiteral("垂直移动1个身位")},
                              modeLine, 150);
    modeRow->addWidget(FCmbMoveMode);
    modeRow->addSpacing(6);
    QHBoxLayout* moveRow = nullptr;
    // The X and Y boxes sit in a sub-line of their own so that ShowMode can hide them together
    // while the mode list stays.
    FLayMove = AddSubLine(modeLine, modeRow, QStringLiteral("Lay_move"), &moveRow);
    AddPositionBoxes(FLayMove, moveRow, FSpnX, FSpnY);
    modeRow->addStretch(1);

    FLayDir = new QWidget(FLayTop);
    FLayDir->setObjectName(QStringLiteral("Lay_Dir"));
    FLayDir->setFixedHeight(KCmdRowHeight);
    auto* dirRow = new QHBoxLayout(FLayDir);
    dirRow->setContentsMargins(0, 0, 0, 0);
    dirRow->setSpacing(6);
    top->addWidget(FLayDir);
    dirRow->addWidget(NewCmdLabel(QStringLiteral("Label2"), QStringLiteral("移动方向"), FLayDir, KCaptionWidth));
    QHBoxLayout* horiRow = nullptr;
    FLayHori = AddSubLine(FLayDir, dirRow, QStringLiteral("Lay_Hori"), &horiRow);
    // The horizontal and vertical pairs use separate group names, so the choice in one pair is
    // independent of the choice in the other.
    FRadRight = NewCmdRadio(QStringLiteral("Rad_Right"), QStringLiteral("向右"), QStringLiteral("hori"), FLayHori);
    FRadLeft = NewCmdRadio(QStringLiteral("Rad_Left"), QStringLiteral("向左"), QStringLiteral("hori"), FLayHori);
    horiRow->addWidget(FRadRight);
    horiRow->addWidget(FRadLeft);
    QHBoxLayout* vertRow = nullptr;
    FLayVert = AddSubLine(FLayDir, dirRow, QStringLiteral("Lay_Vert"), &vertRow);
    FRadDown = NewCmdRadio(QStringLiteral("Rad_Down"), QStringLiteral("向下"), QStringLiteral("vert"), FLayVert);
    FRadUp = NewCmdRadio(QStringLiteral("Rad_Up"), QStringLiteral("向上"), QStringLiteral("vert"), FLayVert);
    vertRow->addWidget(FRadDown);
    vertRow->addWidget(FRadUp);
    dirRow->addStretch(1);
    // Right and down are the starting choices. They are checked before the OnChange handlers are
    // assigned below, so they write nothing into a command.
    FRadRight->SetIsChecked(true);
    FRadDown->SetIsChecked(true);

    // An index of -1 means no item is current. The layout still follows it, falling back to the X
    // and Y boxes, but -1 is not stored as a mode.
    connect(FCmbMoveMode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        ShowMode(AIndex);
        if (AIndex >= 0)
            WriteValue(QStringLiteral("MoveMode"), AIndex);
    });
    // One box serves two parameters, and the key is picked when the value changes: ByX while the
    // mode is 0, ToX otherwise. The mode list must therefore be right before the box is set from
    // code.
    connect(FSpnX, &QDoubleSpinBox::valueChanged, this, [this] {
        WriteValue(FCmbMoveMode->currentIndex() == 0 ? QStringLiteral("ByX") : QStringLiteral("ToX"),
                   FSpnX->ValueText());
    });
    connect(FSpnY, &QDoubleSpinBox::valueChanged, this, [this] {
        WriteValue(FCmbMoveMode->currentIndex() == 0 ? QStringLiteral("ByY") : QStringLiteral("ToY"),
                   FSpnY->ValueText());
    });
    // Both radios share this handler. The sender test lets only the newly checked one through, and
    // the state of the left radio then decides between 0 for left and 1 for right.
    const auto horizontal = [this](QObject* ASender) {
        if (static_cast<TUxRadioButton*>(ASender)->IsChecked())
            WriteValue(QStringLiteral("MovePlaceHori"), FRadLeft->IsChecked() ? 0 : 1);
    };
    FRadLeft->OnChange = horizontal;
    FRadRight->OnChange = horizontal;
    // The vertical directions continue the numbering of the horizontal ones, with 2 for up and 3
    // for down, in a parameter of their own.
    const auto vertical = [this](QObject* ASender) {
        if (static_cast<TUxRadioButton*>(ASender)->IsChecked())
            WriteValue(QStringLiteral("MovePlaceVert"), FRadUp->IsChecked() ? 2 : 3);
    };
    FRadUp->OnChange = vertical;
    FRadDown->OnChange = vertical;

    FHelper->AppendAnimate();
    FHelper->AppendDelayFrame();
    // The list already stood at item 0 before its handler was connected, so no signal has arranged
    // the layout yet. This call does it, and it also aligns the frame, which the other
    // constructors do directly.
    ShowMode(0);
}

// Arranges the top area for a mode without writing a parameter, so both the list handler and
// LoadCommand can call it.
void TFrame_CmdMove::ShowMode(int AMode)
{
    // Modes 2 and 3 swap the X and Y boxes for the direction line. Mode 3, for example, shows only
    // the up and down pair and makes the area 54 high; modes 0 and 1 make it 22.
    const bool byPlace = AMode == 2 || AMode == 3;
    FLayMove->setVisible(!byPlace);
    FLayDir->setVisible(byPlace);
    FLayHori->setVisible(AMode == 2);
    FLayVert->setVisible(AMode == 3);
    FLayTop->setFixedHeight(byPlace ? KTopHeightDir : KTopHeightXY);
    // The height of the top area may just have changed, so the frame is aligned again after it.
    AlignFrame();
}

void TFrame_CmdMove::LoadCommand(TInteractiveTarget*)
{
    const int mode = Value(QStringLiteral("MoveMode")).toInt();
    // The mode goes first because the X and Y handlers choose their parameter from the list's
    // current index. Setting ByX with the list still on mode 1 would aim the value at ToX.
    FCmbMoveMode->setCurrentIndex(mode);
    // The list signals only a real change of index, so loading a second command with the same mode
    // would not reach the handler. It uses the list's own index, which is -1 when the stored mode
    // has no item.
    ShowMode(FCmbMoveMode->currentIndex());
    // Only the parameters of the stored mode are shown. In mode 0 the boxes take ByX and ByY, and
    // the ToX and ToY values are left alone.
    switch (mode) {
    case 0:
        FSpnX->SetValue(Value(QStringLiteral("ByX")).toFloat());
        FSpnY->SetValue(Value(QStringLiteral("ByY")).toFloat());
        break;
    case 1:
        FSpnX->SetValue(Value(QStringLiteral("ToX")).toFloat());
        FSpnY->SetValue(Value(QStringLiteral("ToY")).toFloat());
        break;
    // 0 is left and any other number counts as right, matching what the horizontal handler writes.
    case 2:
        (Value(QStringLiteral("MovePlaceHori")).toInt() == 0 ? FRadLeft : FRadRight)->SetIsChecked(true);
        break;
    // 2 is up and any other number counts as down, so the frame always ends with one of the two
    // checked.
    case 3:
        (Value(QStringLiteral("MovePlaceVert")).toInt() == 2 ? FRadUp : FRadDown)->SetIsChecked(true);
        break;
    default:
        break;
    }
}

// =======================================================================================
// TFrame_CmdResize

TFrame_CmdResize::TFrame_CmdResize(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdResize"));
    QHBoxLayout* row = nullptr;
    QWidget* line = AddLine(QStringLiteral("Lay_Mode"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Mode"), QStringLiteral("调整方式"), line, KCaptionWidth));
    // Index 0 resizes by the given amounts and 1 resizes to them.
    FCmbValueMode =
        NewCmdList(QStringLiteral("Cmb_ValueMode"), {QStringLiteral("调整"), QStringLiteral("调整到")}, line);
    row->addWidget(FCmbValueMode);
    row->addSpacing(6);
    // Width and height start at 0, with no negative amounts; whether an amount is added or taken
    // away is chosen in the separate type list.
    FSpnW = NewCmdBox(QStringLiteral("Spn_W"), 0, 100000, 10, line);
    FSpnH = NewCmdBox(QStringLiteral("Spn_H"), 0, 100000, 10, line);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_W"), QStringLiteral("W"), line));
    row->addWidget(FSpnW);
    row->addSpacing(4);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_H"), QStringLiteral("H"), line));
    row->addWidget(FSpnH);
    row->addStretch(1);

    // The same two variables now point at the next line; the first line stays with the frame.
    line = AddLine(QStringLiteral("Lay_Dir"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Dir"), QStringLiteral("固定到"), line, KCaptionWidth));
    FCmbDir = NewCmdList(QStringLiteral("Cmb_Dir"), CornerItems(), line);
    row->addWidget(FCmbDir);
    row->addSpacing(6);
    QHBoxLayout* typeRow = nullptr;
    // The caption and the list share a sub-line, so hiding this one widget removes both.
    FLayResizeType = AddSubLine(line, row, QStringLiteral("Lay_ResizeType"), &typeRow);
    typeRow->addWidget(NewCmdLabel(QStringLiteral("Label1"), QStringLiteral("修改方式"), FLayResizeType));
    FCmbResizeType =
        NewCmdList(QStringLiteral("Cmb_ResizeType"), {QStringLiteral("扩展"), QStringLiteral("收缩")}, FLayResizeType);
    typeRow->addWidget(FCmbResizeType);
    row->addStretch(1);

    connect(FCmbValueMode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Growing or shrinking only means something when resizing by an amount.
        FLayResizeType->setVisible(AIndex == 0);
        if (AIndex >= 0)
            WriteValue(ValueModeParam, AIndex);
    });
    connect(FCmbDir, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(QStringLiteral("ResizeDirection"), AIndex);
    });
    connect(FCmbResizeType, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(QStringLiteral("ResizeType"), AIndex);
    });
    // ToWidth and ToHeight are written in both modes, unlike the move frame with its separate
    // keys. ValueMode alone tells whether 50 means by 50 or to 50.
    connect(FSpnW, &QDoubleSpinBox::valueChanged, this,
            [this](double AValue) { WriteValue(QStringLiteral("ToWidth"), AValue); });
    connect(FSpnH, &QDoubleSpinBox::valueChanged, this,
            [this](double AValue) { WriteValue(QStringLiteral("ToHeight"), AValue); });

    FHelper->AppendAnimate();
    FHelper->AppendDelayFrame();
    AlignFrame();
}

void TFrame_CmdResize::LoadCommand(TInteractiveTarget*)
{
    FSpnW->SetValue(Value(QStringLiteral("ToWidth")).toFloat());
    FSpnH->SetValue(Value(QStringLiteral("ToHeight")).toFloat());
    FCmbDir->setCurrentIndex(Value(QStringLiteral("ResizeDirection")).toInt());
    FCmbResizeType->setCurrentIndex(Value(QStringLiteral("ResizeType")).toInt());
    FCmbValueMode->setCurrentIndex(Value(ValueModeParam).toInt());
    // If the stored mode equals the one already showing, the list sends no signal, so the
    // visibility is set here as well.
    FLayResizeType->setVisible(FCmbValueMode->currentIndex() == 0);
}

// =======================================================================================
// TFrame_CmdScale

TFrame_CmdScale::TFrame_CmdScale(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdScale"));
    QHBoxLayout* row = nullptr;
    QWidget* line = AddLine(QStringLiteral("Lay_Mode"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lbl_Mode"), QStringLiteral("缩放方式"), line, KCaptionWidth));
    FCmbValueMode =
        NewCmdList(QStringLiteral("Cmb_ValueMode"), {QStringLiteral("缩放"), QStringLiteral("缩放到")}, line);
    row->addWidget(FCmbValueMode);
    row->addStretch(1);

    line = AddLine(QStringLiteral("Lay_Scale"), &row);
    // A factor runs from 0 to 10. The step starts at 0.1 and FactorChanged alters it when the
    // value reaches 2.
    FSpnScaleX = NewCmdBox(QStringLiteral("Spn_ScaleX"), 0, 10, 0.1, line);
    FSpnScaleY = NewCmdBox(QStringLiteral("Spn_ScaleY"), 0, 10, 0.1, line);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Scale_X"), QStringLiteral("宽度倍数"), line, KCaptionWidth));
    row->addWidget(FSpnScaleX);
    row->addSpacing(6);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Scale_Y"), QStringLiteral("高度倍数"), line));
    row->addWidget(FSpnScaleY);
    row->addStretch(1);

    line = AddLine(QStringLiteral("Lay_Center"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Center"), QStringLiteral("缩放中心"), line, KCaptionWidth));
    // The centre comes first here, so the numbers differ from CornerItems: 0 is the centre and 1
    // to 4 are the corners, whereas in resize and rotate 0 is the top left corner. The custom
    // entry is 5 in both orders.
    FCmbDir = NewCmdList(QStringLiteral("Cmb_Dir"),
                         {QStringLiteral("中心点"), QStringLiteral("左上角"), QStringLiteral("右上角"),
                          QStringLiteral("左下角"), QStringLiteral("右下角"), CustomText},
                         line);
    row->addWidget(FCmbDir);
    row->addSpacing(6);
    QHBoxLayout* positionRow = nullptr;
    FLayPosition = AddSubLine(line, row, QStringLiteral("Lay_Position"), &positionRow);
    AddPositionBoxes(FLayPosition, positionRow, FSpnX, FSpnY);
    row->addStretch(1);
    // The list starts on the centre point, which needs no coordinates.
    FLayPosition->setVisible(false);

    connect(FCmbValueMode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(ValueModeParam, AIndex);
    });
    connect(FCmbDir, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(QStringLiteral("ScaleDirection"), AIndex);
        // The position boxes appear only for the custom entry; the frame is then aligned to its
        // new content.
        FLayPosition->setVisible(AIndex == KCustomCentre);
        AlignFrame();
    });
    connect(FSpnScaleX, &QDoubleSpinBox::valueChanged, this,
            [this] { FactorChanged(FSpnScaleX, QStringLiteral("ToScaleX")); });
    connect(FSpnScaleY, &QDoubleSpinBox::valueChanged, this,
            [this] { FactorChanged(FSpnScaleY, QStringLiteral("ToScaleY")); });
    // The custom centre is the point the player keeps in place, in the component's own
    // coordinates ("ToX", "ToY"); the factors stay the factor boxes' alone.
    connect(FSpnX, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        if (FCmbDir->currentIndex() == KCustomCentre)
            WriteValue(QStringLiteral("ToX"), AValue);
    });
    connect(FSpnY, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        if (FCmbDir->currentIndex() == KCustomCentre)
            WriteValue(QStringLiteral("ToY"), AValue);
    });

    FHelper->AppendAnimate();
    FHelper->AppendDelayFrame();
    AlignFrame();
}

// Stores a changed factor and sets how far the next click on the box's arrows will go.
void TFrame_CmdScale::FactorChanged(TCmdSpinBox* ABox, const QString& AParam)
{
    // Values put in by loading are not edits: they are neither written back nor allowed to change
    // the step.
    if (IsLoading() || !FCommand)
        return;
    // The old factor has to be read before WriteValue replaces it, because it is the only record
    // of the side from which the value arrived.
    const double old = Value(AParam).toDouble();
    WriteValue(AParam, ABox->value());
    // Above 2 the box steps by whole factors, below by tenths; at 2 by the side the value
    // came from.
    if (ABox->value() == 2)
        ABox->setSingleStep(old > 2 ? 0.1 : 1);
}

void TFrame_CmdScale::LoadCommand(TInteractiveTarget*)
{
    // The centre is set before X and Y because their handlers look at the list's current index to
    // decide whether the point counts.
    FCmbDir->setCurrentIndex(Value(QStringLiteral("ScaleDirection")).toInt());
    FSpnX->SetValue(Value(QStringLiteral("ToX")).toFloat());
    FSpnY->SetValue(Value(QStringLiteral("ToY")).toFloat());
    FCmbValueMode->setCurrentIndex(Value(ValueModeParam).toInt());
    FSpnScaleX->SetValue(Value(QStringLiteral("ToScaleX")).toFloat());
    FSpnScaleY->SetValue(Value(QStringLiteral("ToScaleY")).toFloat());
    // Covers the case in which the centre index did not change and the list's handler was not
    // called.
    FLayPosition->setVisible(FCmbDir->currentIndex() == KCustomCentre);
}

// =======================================================================================
// TFrame_CmdRotate

TFrame_CmdRotate::TFrame_CmdRotate(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdRotate"));
    QHBoxLayout* row = nullptr;
    QWidget* line = AddLine(QStringLiteral("Lay_Mode"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lbl_Mode"), QStringLiteral("旋转方式"), line, KCaptionWidth));
    FCmbValueMode =
        NewCmdList(QStringLiteral("Cmb_ValueMode"), {QStringLiteral("旋转"), QStringLiteral("旋转到")}, line);
    row->addWidget(FCmbValueMode);
    row->addSpacing(6);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Angle"), QStringLiteral("旋转角度"), line));
    // The angle has no sign; the direction radios below carry that, so a quarter turn to the left
    // is 90 with counter-clockwise.
    FSpnAngle = NewCmdBox(QStringLiteral("Spn_Angle"), 0, 360, 5, line);
    row->addWidget(FSpnAngle);
    row->addStretch(1);

    line = AddLine(QStringLiteral("Lay_Dir"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Dir"), QStringLiteral("旋转方向"), line, KCaptionWidth));
    const QString group = QStringLiteral("RotationMode");
    FRbtClockwise = NewCmdRadio(QStringLiteral("Rbt_Clockwise"), QStringLiteral("顺时针"), group, line);
    FRbtCounterClockwise = NewCmdRadio(QStringLiteral("Rbt_CounterClockwise"), QStringLiteral("逆时针"), group, line);
    row->addWidget(FRbtClockwise);
    row->addWidget(FRbtCounterClockwise);
    row->addStretch(1);
    // Checked before BindRadioValues attaches the handlers, so this default isn't written.
    FRbtClockwise->SetIsChecked(true);

    line = AddLine(QStringLiteral("Lay_Center"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_Center"), QStringLiteral("旋转中心"), line, KCaptionWidth));
    // The custom entry must stay last: after the five shared items it gets index 5, which the
    // handlers compare with KCustomCentre.
    QStringList centres = CornerItems();
    centres << CustomText;
    FCmbCenterMode = NewCmdList(QStringLiteral("Cmb_CenterMode"), centres, line);
    row->addWidget(FCmbCenterMode);
    row->addSpacing(6);
    QHBoxLayout* positionRow = nullptr;
    FLayCenterPosition = AddSubLine(line, row, QStringLiteral("Lay_CenterPosition"), &positionRow);
    AddPositionBoxes(FLayCenterPosition, positionRow, FSpnX, FSpnY);
    row->addStretch(1);
    FLayCenterPosition->setVisible(false);

    // Clockwise writes 0 and counter-clockwise 1, the numbers LoadCommand tests for.
    BindRadioValues({FRbtClockwise, FRbtCounterClockwise},
                    [this](int AValue) { WriteValue(QStringLiteral("RotateDirection"), AValue); });
    connect(FCmbCenterMode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(QStringLiteral("CenterMode"), AIndex);
        FLayCenterPosition->setVisible(AIndex == KCustomCentre);
        AlignFrame();
    });
    connect(FCmbValueMode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(ValueModeParam, AIndex);
    });
    connect(FSpnAngle, &QDoubleSpinBox::valueChanged, this,
            [this](double AValue) { WriteValue(QStringLiteral("ToAngle"), AValue); });
    // The coordinates are stored only while the custom centre is chosen; with a corner or the
    // centre point selected, a change in the box leaves the parameters alone.
    connect(FSpnX, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        if (FCmbCenterMode->currentIndex() == KCustomCentre)
            WriteValue(QStringLiteral("RotateCenterX"), AValue);
    });
    connect(FSpnY, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        if (FCmbCenterMode->currentIndex() == KCustomCentre)
            WriteValue(QStringLiteral("RotateCenterY"), AValue);
    });

    FHelper->AppendAnimate();
    FHelper->AppendDelayFrame();
    AlignFrame();
}

void TFrame_CmdRotate::LoadCommand(TInteractiveTarget*)
{
    // A number other than 0 or 1 leaves the radios as they are.
    const int direction = Value(QStringLiteral("RotateDirection")).toInt();
    if (direction == 0)
        FRbtClockwise->SetIsChecked(true);
    else if (direction == 1)
        FRbtCounterClockwise->SetIsChecked(true);
    // Set ahead of the coordinates for the same reason as in the scale frame: their handlers
    // depend on the chosen centre.
    FCmbCenterMode->setCurrentIndex(Value(QStringLiteral("CenterMode")).toInt());
    FCmbValueMode->setCurrentIndex(Value(ValueModeParam).toInt());
    FSpnX->SetValue(Value(QStringLiteral("RotateCenterX")).toFloat());
    FSpnY->SetValue(Value(QStringLiteral("RotateCenterY")).toFloat());
    FSpnAngle->SetValue(Value(QStringLiteral("ToAngle")).toFloat());
    FLayCenterPosition->setVisible(FCmbCenterMode->currentIndex() == KCustomCentre);
}

// =======================================================================================
// TFrame_CmdPopup

TFrame_CmdPopup::TFrame_CmdPopup(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdPopup"));
    QHBoxLayout* row = nullptr;
    QWidget* line = AddLine(QStringLiteral("Lay_State"), &row);
    const QString group = QStringLiteral("popupstate");
    row->addWidget(NewCmdLabel(QStringLiteral("Lab_State"), QStringLiteral("状态"), line, KCaptionWidth));
    FRadPopup = NewCmdRadio(QStringLiteral("Rad_Popup"), QStringLiteral("弹出"), group, line);
    FRadClose = NewCmdRadio(QStringLiteral("Rad_Close"), QStringLiteral("关闭"), group, line);
    FRadToggle = NewCmdRadio(QStringLiteral("Rad_Toggle"), QStringLiteral("切换"), group, line);
    row->addWidget(FRadPopup);
    row->addWidget(FRadClose);
    row->addWidget(FRadToggle);
    row->addStretch(1);
    // Popup, close and toggle take 0, 1 and 2 from this order, which LoadCommand repeats.
    BindRadioValues({FRadPopup, FRadClose, FRadToggle}, [this](int AValue) { WriteValue(ValueParam, AValue); });
    // This frame gets a delay row but no animation row.
    FHelper->AppendDelayFrame();
    AlignFrame();
}

void TFrame_CmdPopup::LoadCommand(TInteractiveTarget*)
{
    CheckRadioOfValue({FRadPopup, FRadClose, FRadToggle}, Value(ValueParam).toInt());
}

// =======================================================================================
// TFrame_CmdHover

TFrame_CmdHover::TFrame_CmdHover(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_CmdHover"));
    // With no parameters there are no lines to add and nothing to load, so LoadCommand isn't
    // overridden.
    AlignFrame();
}

// =======================================================================================
// TFrame_StackPanelSwitch

TFrame_StackPanelSwitch::TFrame_StackPanelSwitch(QWidget* AOwner) : TFrame_CmdBase(AOwner)
{
    setObjectName(QStringLiteral("Frame_StackPanelSwitch"));
    QHBoxLayout* row = nullptr;
    QWidget* line = AddLine(QStringLiteral("Lay_Target"), &row);
    row->addWidget(NewCmdLabel(QStringLiteral("Label1"), QStringLiteral("切换到"), line, KCaptionWidth));
    // Starts empty because the choices depend on the command's target; LoadCommand fills it.
    FCmbTargetCom = NewCmdList(QStringLiteral("Cmb_TargetCom"), {}, line, 160);
    row->addWidget(FCmbTargetCom);
    row->addStretch(1);
    // Clearing a filled list signals -1. Skipping negative indexes keeps that from replacing the
    // stored choice.
    connect(FCmbTargetCom, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            WriteValue(QStringLiteral("SelecedIndex"), AIndex);
    });
    FHelper->AppendDelayFrame();
    AlignFrame();
}

void TFrame_StackPanelSwitch::LoadCommand(TInteractiveTarget* ATarget)
{
    // Cleared before the target is checked, so a command without a target doesn't keep showing the
    // previous target's panels.
    FCmbTargetCom->clear();
    QObject* com = ATarget ? ATarget->TargetCom() : nullptr;
    if (!com)
        return;
    // Read before the items are added: filling the empty list makes item 0 current and calls the
    // handler above with 0, so the wanted index has to be in hand by then.
    const int index = Value(QStringLiteral("SelecedIndex")).toInt();
    // The target is held as a plain QObject, and the casts ask at run time which panel interface
    // it has. A failed cast gives null and moves on to the next test.
    if (const auto* stack = dynamic_cast<const IVantStackPanel*>(com)) {
        FCmbTargetCom->addItems(stack->ChildTags());
        FCmbTargetCom->setCurrentIndex(index);
    } else if (const auto* content = dynamic_cast<const IVantContentPanel*>(com)) {
        const QStringList aliases = content->ItemAliases();
        FCmbTargetCom->addItems(aliases);
        // Adding the aliases has already selected item 0, so a stored index that no longer fits
        // must be turned into -1 to show no choice. With three aliases, 1 stays 1 while 3 becomes
        // -1.
        FCmbTargetCom->setCurrentIndex(index >= 0 && index < aliases.size() ? index : -1);
    } else {
        // By this point the list is already empty, so no choices of an earlier target remain when
        // the exception leaves.
        throw TVantException(QStringLiteral("Need a TVantStackPanel Component."));
    }
}

// =======================================================================================

void RegisterInteractiveCmdFrames()
{
    // Wraps each factory so that it can be stored under its name. The factory arrives by value and
    // is moved on, which spares a second copy.
    const auto bind = [](const char* AClassName, std::function<QWidget*(QWidget*)> ACreate) {
        RegisterInteractiveCmdFrameClass(QLatin1String(AClassName), std::move(ACreate));
    };
    // The names are spelled out as strings, so renaming a class does not change its key; the
    // string must go on matching the command table. Each factory passes the given parent to the
    // frame's constructor.
    bind("TFrame_CmdVisibility", [](QWidget* AParent) { return new TFrame_CmdVisibility(AParent); });
    bind("TFrame_CmdMove", [](QWidget* AParent) { return new TFrame_CmdMove(AParent); });
    bind("TFrame_CmdResize", [](QWidget* AParent) { return new TFrame_CmdResize(AParent); });
    bind("TFrame_CmdScale", [](QWidget* AParent) { return new TFrame_CmdScale(AParent); });
    bind("TFrame_CmdRotate", [](QWidget* AParent) { return new TFrame_CmdRotate(AParent); });
    bind("TFrame_CmdPopup", [](QWidget* AParent) { return new TFrame_CmdPopup(AParent); });
    bind("TFrame_CmdHover", [](QWidget* AParent) { return new TFrame_CmdHover(AParent); });
    bind("TFrame_StackPanelSwitch", [](QWidget* AParent) { return new TFrame_StackPanelSwitch(AParent); });
}
