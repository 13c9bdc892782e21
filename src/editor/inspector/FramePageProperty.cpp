/*
 * Builds a scrollable property panel for one page and moves values between its controls and the
 * page's document. BuildControls makes the widgets once, then SetPage picks a page and
 * LoadPageValues copies its values in. A change in a style control leads to UpdateApplyEnabled,
 * which compares the controls with the document afresh instead of keeping a changed flag; Apply
 * gathers the values, raises OnApply and loads again. FIsCanResponseChanged is false until the
 * first load ends and during later loads, so filling the controls cannot enable Apply. The remark
 * goes its own way: eventFilter opens the memo on a click, and RemarkExit writes the text straight
 * to the document.
 */
#include "editor/inspector/FramePageProperty.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <QVBoxLayout>

#include "components/VantComModels.h"
#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "controls/edits/VantMemo.h"
#include "controls/small/SmallControls.h"
#include "editor/inspector/VantColorsManager.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

namespace {

constexpr int KRowHeight = 22;
// The height of a group with both rows showing: 22 for the line, 6 for the spacing in makeGroup
// and 22 for the apply row. A change to one of these needs a change here, since the group's height
// is fixed.
constexpr int KRowGroupShown = 50;
constexpr int KTitleWidth = 40;
constexpr int KMaxRemarkLength = 5000;
// The alpha byte comes first, so this is the opaque form of the #B9B9B9 used for the border in
// KFrameStyle.
constexpr TAlphaColor KLineColor = 0xFFB9B9B9u;
constexpr int KSizeMax = 6000;
constexpr int KDesktopSizeMin = 200;
constexpr int KWebWidthMin = 500;
constexpr int KWebWidthMax = 3000;

// The selectors find widgets by object name, so renaming one in BuildControls drops its style
// without an error. The two Rectangle2 rules are chosen by the "editing" property that
// SetRemarkEditable sets; both have a 1px border, so the memo does not shift when editing begins.
const char* const KFrameStyle = R"(
#Frame_PageProperty { background: #E5E5E5; }
#Frame_PageProperty QLabel { color: #404040; }
#Lbl_Properties, #Lab_Remark { font-weight: bold; }
#Rectangle2[editing="true"] { background: #FFFFFF; border: 1px solid #B9B9B9; border-radius: 2px; }
#Rectangle2[editing="false"] { background: transparent; border: 1px solid transparent; }
#Mem_Remark { background: transparent; border: none; }
#Text1 { color: #9A9A9A; }
)";

// An unknown picture name gives an empty image rather than a null pointer, so callers can pass the
// result on unchecked.
QImage Picture(const QString& AName)
{
    const QImage* image = TResourceManager::GetPicRes(AName);
    return image ? *image : QImage();
}

// With AWidth 0 the label keeps its natural width. The default of 40 gives the row titles one
// common width, so the editors after them start in one column.
QLabel* MakeLabel(const QString& AName, const QString& AText, QWidget* AParent, int AWidth = KTitleWidth)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    if (AWidth > 0)
        label->setFixedWidth(AWidth);
    return label;
}

TUXSpeedButton* MakeButton(const QString& AName, const QString& APicture, QWidget* AParent)
{
    auto* button = new TUXSpeedButton(AParent);
    button->setObjectName(AName);
    button->setFixedSize(20, 20);
    button->SetBitmapSize(16);
    button->SetBitmap(Picture(APicture));
    // Without focus, a click on a toggle or reset leaves the focus where it is, so a remark being
    // typed stays open and is not written by such a click.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A number typed in an edit; false for text that is no number.
bool EditNumber(const TNumberEdit* AEdit, int& AValue)
{
    bool ok = false;
    // toInt also fails on empty text and on numbers too large for an int, and AValue is then 0.
    // Callers must look at the result first, because 0 can be a typed number too.
    AValue = AEdit->text().trimmed().toInt(&ok);
    return ok;
}

// The size a size edit hands on: the page's own size while the edit holds no number or
// that same size, else the typed number kept within the edit's limits (a text not yet
// committed may lie outside them).
int TypedSize(const TNumberEdit* AEdit, int APageValue)
{
    int value = 0;
    if (!EditNumber(AEdit, value) || value == APageValue)
        return APageValue;
    // On a web page a typed width of 50 becomes 500 and 4000 becomes 3000. A page that is already
    // 4000 wide and left untouched has returned above and keeps its 4000.
    return std::clamp(value, AEdit->MinValue(), AEdit->MaxValue());
}

} // namespace

int DefaultPageFontSize(TVantPlatform APlatform)
{
    return APlatform == MtMobile || APlatform == MtPad ? 14 : 12;
}

TFrame_PageProperty::TFrame_PageProperty(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("Frame_PageProperty"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromUtf8(KFrameStyle));
    BuildControls();
    // The toggles start with their rows shown.
    for (int i = 0; i < 4; ++i)
        SetToggle(i, true);
    // The controls must exist by now, and FPage is still null. Platform therefore answers
    // MtMobile, and the loop above has left the size group hidden until a desktop or web page is
    // loaded.
    SetRemarkEditable(false);
    UpdateApplyEnabled();
}

TFrame_PageProperty::~TFrame_PageProperty()
{
    if (FPage)
        FPage->FreeNotification(this);
}

// Order matters here. The handlers connected below end in UpdateApplyEnabled, which writes to
// Btn_Apply, and that button is made only after the style rows. Settings that can raise a change
// signal must therefore come before the control is connected.
void TFrame_PageProperty::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(ScrollBox);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    Lyt_Context = new QWidget;
    Lyt_Context->setObjectName(QStringLiteral("Lyt_Context"));
    // A click on the empty panel takes the focus from an edit, which commits it.
    Lyt_Context->setFocusPolicy(Qt::ClickFocus);
    ScrollBox->setWidget(Lyt_Context);
    auto* layout = new QVBoxLayout(Lyt_Context);
    layout->setContentsMargins(10, 4, 8, 10);
    layout->setSpacing(10);

    // title
    auto* bar = new QWidget(Lyt_Context);
    bar->setObjectName(QStringLiteral("Lyt_Bar"));
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(4);
    Lbl_Properties = MakeLabel(QStringLiteral("Lbl_Properties"), QStringLiteral("页面样式"), bar, 0);
    Line1 = new TUxLine(bar);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetLineType(TLineType::Top);
    Line1->SetStrokeColor(KLineColor);
    Line1->setFixedHeight(1);
    barLayout->addWidget(Lbl_Properties);
    barLayout->addWidget(Line1);
    layout->addWidget(bar);

    // A row group: its line (title, editors, the toggle at the end) and its apply row.
    const auto makeGroup = [&](const QString& AGroupName, const QString& AApplyName, const QString& ACheckName,
                               QWidget*& AGroup, QWidget*& AApplyRow, TUxCheckBox*& ACheck, QHBoxLayout*& ALine) {
        // AGroup, AApplyRow, ACheck and ALine are references to the caller's variables, filled in
        // here. The controls of a row can be made only after this call, since they take the group
        // as their parent.
        AGroup = new QWidget(Lyt_Context);
        AGroup->setObjectName(AGroupName);
        auto* groupLayout = new QVBoxLayout(AGroup);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(6);
        auto* line = new QWidget(AGroup);
        line->setFixedHeight(KRowHeight);
        ALine = new QHBoxLayout(line);
        ALine->setContentsMargins(0, 0, 0, 0);
        ALine->setSpacing(4);
        groupLayout->addWidget(line);
        AApplyRow = new QWidget(AGroup);
        AApplyRow->setObjectName(AApplyName);
        AApplyRow->setFixedHeight(KRowHeight);
        auto* applyLayout = new QHBoxLayout(AApplyRow);
        // The title's 40 plus the line's spacing of 4 puts the check box at 44, right under the
        // first editor of the line above.
        applyLayout->setContentsMargins(KTitleWidth + 4, 0, 0, 0);
        ACheck = new TUxCheckBox(QStringLiteral("应用到所有页面"), AApplyRow);
        ACheck->setObjectName(ACheckName);
        applyLayout->addWidget(ACheck);
        applyLayout->addStretch(1);
        groupLayout->addWidget(AApplyRow);
        AGroup->setFixedHeight(KRowGroupShown);
        layout->addWidget(AGroup);
    };

    // Shared by the four groups: each makeGroup call points it at the new group's line, so a
    // group's addWidget calls must stay between its own makeGroup call and the next one.
    QHBoxLayout* line = nullptr;
    // page size
    makeGroup(QStringLiteral("Lyt_PageSize"), QStringLiteral("Lay_ApplySizeToAllPage"),
              QStringLiteral("Chk_Apply_PageSize"), Lyt_PageSize, Lay_ApplySizeToAllPage, Chk_Apply_PageSize, line);
    Lbl_Size = MakeLabel(QStringLiteral("Lbl_Size"), QStringLiteral("尺寸"), Lyt_PageSize);
    const auto makeSizeEdit = [&](const QString& AName) {
        auto* edit = new TNumberEdit(Lyt_PageSize);
        edit->setObjectName(AName);
        edit->setFixedSize(60, KRowHeight);
        edit->SetMinValue(0);
        edit->SetMaxValue(KSizeMax);
        edit->SetFilterChar(QStringLiteral("-0123456789"));
        // textChanged comes with each keystroke, so Apply follows the text while it is still being
        // typed and not yet committed. TypedSize deals with such text when Apply is clicked.
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateApplyEnabled(); });
        edit->SetOnChange([this](QObject*) { UpdateApplyEnabled(); });
        return edit;
    };
    Edt_W = makeSizeEdit(QStringLiteral("Edt_W"));
    Edt_H = makeSizeEdit(QStringLiteral("Edt_H"));
    // The toggle's picture is set by SetToggle, first from the constructor and then on each click,
    // according to whether the apply row is shown.
    UXSpeedButton1 = MakeButton(QStringLiteral("UXSpeedButton1"), QString(), Lyt_PageSize);
    line->addWidget(Lbl_Size);
    line->addWidget(Edt_W);
    line->addWidget(MakeLabel(QStringLiteral("Lbl_Times"), QStringLiteral("×"), Lyt_PageSize, 0));
    line->addWidget(Edt_H);
    line->addStretch(1);
    line->addWidget(UXSpeedButton1);

    // background
    makeGroup(QStringLiteral("Lyt_BG"), QStringLiteral("Lay_ApplyColorToAllPage"), QStringLiteral("Chk_Apply_BgColor"),
              Lyt_BG, Lay_ApplyColorToAllPage, Chk_Apply_BgColor, line);
    Lbl_Bg = MakeLabel(QStringLiteral("Lbl_Bg"), QStringLiteral("背景"), Lyt_BG);
    Cob_BgColor = new TUxComboColorBox(Lyt_BG);
    Cob_BgColor->setObjectName(QStringLiteral("Cob_BgColor"));
    Cob_BgColor->setFixedSize(60, KRowHeight);
    Cob_BgColor->OnChanged = [this](QObject*) { UpdateApplyEnabled(); };
    // The user's own favourite and recent colours, and the drop-down's open sections as the
    // user left them in any colour box.
    Cob_BgColor->SetShowRecentColors(true);
    Cob_BgColor->SetShowFavoriteolors(true);
    Cob_BgColor->SetLocalFavoriteColors(GetColorsManager()->FavoriteColors());
    Cob_BgColor->SetLocalRecentColors(GetColorsManager()->RecentColors());
    Cob_BgColor->OnPopupBox = [this](QObject*) { Cob_BgColor->SetExpandModes(GetColorsManager()->ExpandModes()); };
    Cob_BgColor->OnExpandModeChange = [this](QObject*) {
        GetColorsManager()->SetExpandModes(Cob_BgColor->ExpandModes());
    };
    UXSBtn_BGColor = MakeButton(QStringLiteral("UXSBtn_BGColor"), QStringLiteral("page_prop_reset"), Lyt_BG);
    UXSpeedButton2 = MakeButton(QStringLiteral("UXSpeedButton2"), QString(), Lyt_BG);
    line->addWidget(Lbl_Bg);
    line->addWidget(Cob_BgColor);
    line->addWidget(UXSBtn_BGColor);
    line->addStretch(1);
    line->addWidget(UXSpeedButton2);

    // font size
    makeGroup(QStringLiteral("Lyt_FontSize"), QStringLiteral("Lay_AppllyFontSizeToAllPage"),
              QStringLiteral("Chk_Apply_FontSize"), Lyt_FontSize, Lay_AppllyFontSizeToAllPage, Chk_Apply_FontSize,
              line);
    Lbl_FontSize = MakeLabel(QStringLiteral("Lbl_FontSize"), QStringLiteral("字号"), Lyt_FontSize);
    Sb_FontSize = new TUxSpinBox(Lyt_FontSize);
    Sb_FontSize->setObjectName(QStringLiteral("Sb_FontSize"));
    Sb_FontSize->SetNumberType(TNumberType::Integer);
    // Raising the minimum to 8 moves a fresh spin box from 0 to 8 and raises valueChanged, so this
    // stays ahead of the connect below.
    Sb_FontSize->setRange(8, 300);
    Sb_FontSize->setSingleStep(2);
    Sb_FontSize->setFixedSize(86, KRowHeight);
    connect(Sb_FontSize, &QDoubleSpinBox::valueChanged, this, [this] { UpdateApplyEnabled(); });
    UXSBtn_DefaultFontSize =
        MakeButton(QStringLiteral("UXSBtn_DefaultFontSize"), QStringLiteral("page_prop_reset"), Lyt_FontSize);
    UXSpeedButton3 = MakeButton(QStringLiteral("UXSpeedButton3"), QString(), Lyt_FontSize);
    line->addWidget(Lbl_FontSize);
    line->addWidget(Sb_FontSize);
    line->addWidget(UXSBtn_DefaultFontSize);
    line->addStretch(1);
    line->addWidget(UXSpeedButton3);

    // font family
    makeGroup(QStringLiteral("Lay_Family"), QStringLiteral("Lay_ApplyFamilyToAllPage"),
              QStringLiteral("Chk_Apply_FontFamily"), Lay_Family, Lay_ApplyFamilyToAllPage, Chk_Apply_FontFamily, line);
    Lab_Family = MakeLabel(QStringLiteral("Lab_Family"), QStringLiteral("字体"), Lay_Family);
    Cmb_FontFamily = new TUxComboBox(Lay_Family);
    Cmb_FontFamily->setObjectName(QStringLiteral("Cmb_FontFamily"));
    Cmb_FontFamily->setMaxVisibleItems(20);
    Cmb_FontFamily->setMinimumWidth(60);
    Cmb_FontFamily->setFixedHeight(KRowHeight);
    // The box's width hint comes from a length of 8 characters, not from its longest entry. A long
    // family name thus cannot widen the panel, which has no horizontal scroll bar to reach the
    // part cut off.
    Cmb_FontFamily->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Cmb_FontFamily->setMinimumContentsLength(8);
    Cmb_FontFamily->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 24px; }"));
    Cmb_FontFamily->setView(new QListView(Cmb_FontFamily));
    // Filling an empty box selects its first entry and raises currentTextChanged. The connect has
    // to come afterwards, because Btn_Apply does not exist yet.
    Cmb_FontFamily->addItems(GetAppFonts()->FontList());
    connect(Cmb_FontFamily, &QComboBox::currentTextChanged, this, [this] { UpdateApplyEnabled(); });
    Btn_DefaultFontFamily =
        MakeButton(QStringLiteral("Btn_DefaultFontFamily"), QStringLiteral("page_prop_reset"), Lay_Family);
    UXSpeedButton4 = MakeButton(QStringLiteral("UXSpeedButton4"), QString(), Lay_Family);
    line->addWidget(Lab_Family);
    line->addWidget(Cmb_FontFamily, 1);
    line->addWidget(Btn_DefaultFontFamily);
    line->addWidget(UXSpeedButton4);

    // centre theme
    Lay_IsCenterTheme = new QWidget(Lyt_Context);
    Lay_IsCenterTheme->setObjectName(QStringLiteral("Lay_IsCenterTheme"));
    auto* centreLayout = new QHBoxLayout(Lay_IsCenterTheme);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    Chk_IsCenterTheme = new TUxCheckBox(QStringLiteral("运行演示时，主题居中"), Lay_IsCenterTheme);
    Chk_IsCenterTheme->setObjectName(QStringLiteral("Chk_IsCenterTheme"));
    Chk_IsCenterTheme->OnChange = [this](QObject*) { UpdateApplyEnabled(); };
    centreLayout->addWidget(Chk_IsCenterTheme);
    centreLayout->addStretch(1);
    Lay_IsCenterTheme->setFixedHeight(KRowHeight);
    layout->addWidget(Lay_IsCenterTheme);

    // the apply button
    auto* bottom = new QWidget(Lyt_Context);
    bottom->setObjectName(QStringLiteral("Lay_Bottom"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addStretch(1);
    Btn_Apply = new QPushButton(QStringLiteral("应用"), bottom);
    Btn_Apply->setObjectName(QStringLiteral("Btn_Apply"));
    Btn_Apply->setFixedSize(72, 26);
    // Stays off until LoadPageValues has filled the controls and UpdateApplyEnabled finds
    // something to hand on.
    Btn_Apply->setEnabled(false);
    connect(Btn_Apply, &QPushButton::clicked, this, [this] { Apply(); });
    bottomLayout->addWidget(Btn_Apply);
    layout->addWidget(bottom);

    // remark
    auto* remarkHead = new QWidget(Lyt_Context);
    remarkHead->setObjectName(QStringLiteral("Layout3"));
    auto* headLayout = new QVBoxLayout(remarkHead);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(4);
    Lab_Remark = MakeLabel(QStringLiteral("Lab_Remark"), QStringLiteral("页面备注"), remarkHead, 0);
    Line2 = new TUxLine(remarkHead);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->SetLineType(TLineType::Top);
    Line2->SetStrokeColor(KLineColor);
    Line2->setFixedHeight(1);
    headLayout->addWidget(Lab_Remark);
    headLayout->addWidget(Line2);
    layout->addWidget(remarkHead);

    Rectangle2 = new QWidget(Lyt_Context);
    Rectangle2->setObjectName(QStringLiteral("Rectangle2"));
    Rectangle2->setAttribute(Qt::WA_StyledBackground, true);
    Rectangle2->setMinimumHeight(120);
    auto* remarkLayout = new QGridLayout(Rectangle2);
    remarkLayout->setContentsMargins(2, 2, 2, 2);
    Mem_Remark = new TVantMemo(Rectangle2);
    Mem_Remark->setObjectName(QStringLiteral("Mem_Remark"));
    Mem_Remark->setFrameShape(QFrame::NoFrame);
    // Lets the background of Rectangle2 show through, so the memo changes its look together with
    // the frame around it.
    Mem_Remark->viewport()->setAutoFillBackground(false);
    Text1 = new QLabel(QStringLiteral("点击这里进行编辑"), Rectangle2);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The hint lies over the memo in the same grid cell. Letting mouse events through sends a
    // click on it to the memo's viewport, where eventFilter starts the editing.
    Text1->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    Text1->setContentsMargins(4, 4, 4, 4);
    remarkLayout->addWidget(Mem_Remark, 0, 0);
    remarkLayout->addWidget(Text1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Rectangle2, 1);
    // Both objects are needed: focus events arrive at the memo itself, while mouse presses arrive
    // at its viewport.
    Mem_Remark->installEventFilter(this);
    Mem_Remark->viewport()->installEventFilter(this);
    connect(Mem_Remark, &QPlainTextEdit::textChanged, this, [this] {
        // At most 5000 characters: what goes beyond is cut off once the edit under way (a
        // paste, say) is over; the memo must not be changed from inside its own edit.
        if (Mem_Remark->document()->characterCount() - 1 > KMaxRemarkLength)
            QTimer::singleShot(0, Mem_Remark, [this] { TrimRemark(); });
        UpdateRemarkPlaceholder();
    });

    // The toggles show and hide their apply rows.
    for (int i = 0; i < 4; ++i) {
        TUXSpeedButton* toggle = RowToggle(i);
        connect(toggle, &QAbstractButton::clicked, this, [this, i] { ToggleApplyRow(i); });
    }
    for (TUxCheckBox* check : {Chk_Apply_PageSize, Chk_Apply_BgColor, Chk_Apply_FontSize, Chk_Apply_FontFamily})
        check->OnChange = [this](QObject*) { UpdateApplyEnabled(); };

    // The three resets.
    connect(UXSBtn_BGColor, &QAbstractButton::clicked, this, [this] {
        if (!FPage || !FPage->GetPageDocument())
            return;
        const TAlphaColor color = FPage->GetPageDocument()->GetBackgroundColor();
        // A stored colour of 0 is fully transparent, and the box gets opaque white in its place.
        // That differs from the stored 0, so Apply can then be enabled.
        Cob_BgColor->SetSolidColor(color == 0 ? 0xFFFFFFFFu : color);
        UpdateApplyEnabled();
    });
    connect(UXSBtn_DefaultFontSize, &QAbstractButton::clicked, this,
            [this] { Sb_FontSize->setValue(DefaultPageFontSize(Platform())); });
    connect(Btn_DefaultFontFamily, &QAbstractButton::clicked, this, [this] {
        // If the list lacks the catalogue's family, the box keeps its present choice.
        const int index = Cmb_FontFamily->findText(ComModelManager()->FontFamily());
        if (index >= 0)
            Cmb_FontFamily->setCurrentIndex(index);
    });
}

// RowGroup, ApplyRow and RowToggle share one numbering, 0 size, 1 colour, 2 font size and 3
// family, which is also the index into FApplyRowShown. Any other index falls to the family row, so
// callers check the range first.
QWidget* TFrame_PageProperty::RowGroup(int AIndex) const
{
    switch (AIndex) {
    case 0:
        return Lyt_PageSize;
    case 1:
        return Lyt_BG;
    case 2:
        return Lyt_FontSize;
    default:
        return Lay_Family;
    }
}

QWidget* TFrame_PageProperty::ApplyRow(int AIndex) const
{
    switch (AIndex) {
    case 0:
        return Lay_ApplySizeToAllPage;
    case 1:
        return Lay_ApplyColorToAllPage;
    case 2:
        return Lay_AppllyFontSizeToAllPage;
    default:
        return Lay_ApplyFamilyToAllPage;
    }
}

TUXSpeedButton* TFrame_PageProperty::RowToggle(int AIndex) const
{
    switch (AIndex) {
    case 0:
        return UXSpeedButton1;
    case 1:
        return UXSpeedButton2;
    case 2:
        return UXSpeedButton3;
    default:
        return UXSpeedButton4;
    }
}

void TFrame_PageProperty::SetToggle(int AIndex, bool AShowRow)
{
    if (AIndex < 0 || AIndex > 3)
        return;
    FApplyRowShown[AIndex] = AShowRow;
    TUXSpeedButton* toggle = RowToggle(AIndex);
    // The picture tells what a click does: hide a shown row, show a hidden one.
    toggle->setProperty("tag", AShowRow ? 1 : 0);
    toggle->SetBitmap(
        Picture(AShowRow ? QStringLiteral("interactive_panel_hide") : QStringLiteral("interactive_panel_show")));
    // Hiding the row is not enough, as the group has a fixed height; UpdateRowGroupHeight then
    // takes the space back.
    ApplyRow(AIndex)->setVisible(AShowRow);
    UpdateRowGroupHeight(AIndex);
}

bool TFrame_PageProperty::ToggleApplyRow(int AIndex)
{
    if (AIndex < 0 || AIndex > 3)
        return false;
    SetToggle(AIndex, !FApplyRowShown[AIndex]);
    // The context grows or shrinks with the rows shown.
    int base = FApplyRowShown[3] ? 400 : 378;
    for (int i = 0; i < 3; ++i)
        if (!FApplyRowShown[i])
            base -= 22;
    // isVisibleTo asks whether the row would show if Lyt_Context did, so the sum also holds while
    // the whole panel is hidden.
    if (!Lay_IsCenterTheme->isVisibleTo(Lyt_Context))
        base -= 22;
    Lyt_Context->setMinimumHeight(base);
    return FApplyRowShown[AIndex];
}

bool TFrame_PageProperty::IsApplyRowShown(int AIndex) const
{
    return AIndex >= 0 && AIndex < 4 && FApplyRowShown[AIndex];
}

void TFrame_PageProperty::UpdateRowGroupHeight(int AIndex)
{
    QWidget* group = RowGroup(AIndex);
    // The size row of phone, tablet and blank pages is not shown at all.
    if (AIndex == 0 && Platform() != MtDesktop && Platform() != MtWeb) {
        // The whole group goes, with its toggle. ToggleApplyRow(0) still flips the stored state
        // here, and that state counts once a desktop or web page is loaded.
        group->setVisible(false);
        return;
    }
    group->setVisible(true);
    group->setFixedHeight(FApplyRowShown[AIndex] ? KRowGroupShown : KRowHeight);
}

TVantPlatform TFrame_PageProperty::Platform() const
{
    TVantBasePageDocument* document = FPage ? FPage->GetPageDocument() : nullptr;
    return document ? document->GetVantPlatform() : MtMobile;
}

// A stored size of 0 means that the page has none of its own. LoadPageValues and
// UpdateApplyEnabled both read the size through here, so a default shown in the box does not count
// as a change.
int TFrame_PageProperty::PageFontSize() const
{
    TVantBasePageDocument* document = FPage ? FPage->GetPageDocument() : nullptr;
    const int size = document ? document->GetFontSize() : 0;
    return size != 0 ? size : DefaultPageFontSize(Platform());
}

// Serves the same purpose as PageFontSize: loading and comparing use the same fallback, so a page
// without a family does not look changed.
QString TFrame_PageProperty::PageFontFamily() const
{
    TVantBasePageDocument* document = FPage ? FPage->GetPageDocument() : nullptr;
    const QString family = document ? document->GetFontFamily() : QString();
    return family.isEmpty() ? ComModelManager()->FontFamily() : family;
}

void TFrame_PageProperty::SetPage(TVantPage* APage)
{
    if (APage == FPage)
        return;
    // A remark still being typed belongs to the page it was typed for: it is written there
    // before the panel turns to another page (or to none), as leaving the memo does.
    if (!Mem_Remark->isReadOnly())
        RemarkExit();
    if (FPage)
        FPage->FreeNotification(this);
    FPage = APage;
    if (FPage)
        FPage->RemoveFreeNotification(this);
    LoadPageValues();
}

void TFrame_PageProperty::DoFreeNotification(TCommonInterfaced* ASender)
{
    // The cast to the base lets the two addresses be compared as the same type. Only the address
    // is used; nothing is called on the page from here.
    if (FPage && static_cast<TCommonInterfaced*>(FPage) == ASender) {
        FPage = nullptr;
        UpdateApplyEnabled();
    }
}

void TFrame_PageProperty::LoadPageValues()
{
    // The setters below raise the controls' change signals while some controls still hold the
    // former page's values. With this flag off, UpdateApplyEnabled does not compare such a
    // mixture.
    FIsCanResponseChanged = false;
    TVantBasePageDocument* document = FPage ? FPage->GetPageDocument() : nullptr;
    if (document) {
        for (TUxCheckBox* check :
             {Chk_Apply_PageSize, Chk_Apply_BgColor, Chk_Apply_FontSize, Chk_Apply_FontFamily, Chk_IsCenterTheme})
            check->SetIsChecked(false);
        const TVantPlatform platform = document->GetVantPlatform();
        // Limits by platform.
        Edt_W->SetMinValue(0);
        Edt_W->SetMaxValue(KSizeMax);
        Edt_H->SetMinValue(0);
        Edt_H->SetMaxValue(KSizeMax);
        if (platform == MtWeb) {
            Edt_W->SetMinValue(KWebWidthMin);
            Edt_W->SetMaxValue(KWebWidthMax);
        } else if (platform == MtDesktop) {
            Edt_W->SetMinValue(KDesktopSizeMin);
            Edt_H->SetMinValue(KDesktopSizeMin);
        }
        const QSize size = document->GetPageSize();
        // The page's own size is shown as it is, even outside the limits.
        {
            // With signals blocked, the listeners of the edits do not hear of this text.
            // UpdateApplyEnabled is called once at the end instead.
            const QSignalBlocker blockW(Edt_W);
            const QSignalBlocker blockH(Edt_H);
            Edt_W->setText(QString::number(size.width()));
            Edt_H->setText(QString::number(size.height()));
        }
        Cob_BgColor->SetSolidColor(document->GetBackgroundColor());
        Sb_FontSize->setValue(PageFontSize());
        const QString family = PageFontFamily();
        // findText matches the whole name and its case, so a name differing only in case counts as
        // not found and is listed as an entry of its own.
        int index = Cmb_FontFamily->findText(family);
        if (index < 0 && !family.isEmpty()) {
            // A family the system does not have is still the page's: it is listed first,
            // so that the box shows it and an untouched box changes nothing.
            Cmb_FontFamily->insertItem(0, family);
            index = 0;
        }
        if (index >= 0)
            Cmb_FontFamily->setCurrentIndex(index);
        UpdateRowGroupHeight(0);
        Lay_IsCenterTheme->setVisible(platform == MtWeb);
        Edt_W->setEnabled(platform == MtDesktop || platform == MtWeb);
        Edt_H->setEnabled(platform == MtDesktop);
        // Only a desktop page leaves this choice to the user. On a web page the box is ticked just
        // below and cannot be unticked.
        Chk_Apply_PageSize->setEnabled(platform == MtDesktop);
        // A web project's pages always share their size.
        if (platform == MtWeb)
            Chk_Apply_PageSize->SetIsChecked(true);
        {
            // Blocking textChanged also keeps the length check from running, so a stored remark of
            // more than 5000 characters is shown whole. The placeholder must then be updated by
            // hand below.
            const QSignalBlocker block(Mem_Remark);
            Mem_Remark->setPlainText(document->GetRemark());
        }
        UpdateRemarkPlaceholder();
    }
    // Must come before the last call, which would otherwise leave Apply disabled.
    FIsCanResponseChanged = true;
    UpdateApplyEnabled();
}

void TFrame_PageProperty::UpdateApplyEnabled()
{
    TVantBasePageDocument* document = FPage ? FPage->GetPageDocument() : nullptr;
    if (!FIsCanResponseChanged || !document) {
        Btn_Apply->setEnabled(false);
        return;
    }
    const QSize size = document->GetPageSize();
    int width = 0;
    int height = 0;
    // Text that is no number counts as a difference. Clearing the width thus enables Apply,
    // TypedSize then hands on the page's own width, and the load afterwards puts that number back
    // in the edit.
    bool enabled = !EditNumber(Edt_W, width) || width != size.width();
    enabled = enabled || !EditNumber(Edt_H, height) || height != size.height();
    enabled = enabled || Cob_BgColor->Color() != document->GetBackgroundColor();
    enabled = enabled || int(Sb_FontSize->value()) != PageFontSize();
    enabled = enabled || Cmb_FontFamily->currentText() != PageFontFamily();
    // A tick alone counts as a change, because loading clears this box and reads no state for it
    // from the page. On other platforms the row is hidden and the box is ignored.
    enabled = enabled || (Platform() == MtWeb && Chk_IsCenterTheme->IsChecked());
    // On a web page the size box is ticked by the load itself, so this line keeps Apply enabled
    // there even when no value differs.
    enabled = enabled || Chk_Apply_PageSize->IsChecked() || Chk_Apply_BgColor->IsChecked() ||
        Chk_Apply_FontSize->IsChecked() || Chk_Apply_FontFamily->IsChecked();
    Btn_Apply->setEnabled(enabled);
}

void TFrame_PageProperty::Apply()
{
    if (!OnApply)
        return;
    // Brings the button up to date before it is tested. An enabled button also proves that FPage
    // and its document exist, which the lines below rely on without checking again.
    UpdateApplyEnabled();
    if (!Btn_Apply->isEnabled())
        return;
    TPageProperties options;
    options.BackgroundColor = Cob_BgColor->Color();
    options.PageSize = QSize(TypedSize(Edt_W, FPage->GetPageDocument()->GetPageSize().width()),
                             TypedSize(Edt_H, FPage->GetPageDocument()->GetPageSize().height()));
    // int() drops any fraction of the spin box's double, and QFont accepts only pixel sizes above
    // 0, hence the lower bound of 1.
    options.Font.setPixelSize(std::max(1, int(Sb_FontSize->value())));
    options.Font.setFamily(Cmb_FontFamily->currentText());
    options.Remark = Mem_Remark->toPlainText();
    options.IsCenterThemeWithPreview = Chk_IsCenterTheme->IsChecked();
    TApplyRec rec;
    rec.ApplyBackground = Chk_Apply_BgColor->IsChecked();
    rec.ApplyFontSize = Chk_Apply_FontSize->IsChecked();
    rec.ApplyPageSize = Chk_Apply_PageSize->IsChecked();
    rec.ApplyFontFamily = Chk_Apply_FontFamily->IsChecked();
    bool isApply = false;
    // The handler may replace the page (a reload); the frame shows what is there afterwards.
    const QPointer<TFrame_PageProperty> alive(this);
    // options is a local of this method, so its address is good only during the call; a handler
    // that needs the values later has to copy them.
    OnApply(&options, rec, isApply);
    if (!alive)
        return;
    // Shows what the page holds now, so typed values that the handler did not write disappear from
    // the controls, and the apply boxes return to their initial state.
    LoadPageValues();
}

// ---------------------------------------------------------------------------------------
// the remark

void TFrame_PageProperty::SetRemarkEditable(bool AEditable)
{
    Mem_Remark->setReadOnly(!AEditable);
    // Changing a property does not make Qt match the style sheet again. The unpolish and polish
    // below do that, and without them the frame would keep its old look.
    Rectangle2->setProperty("editing", AEditable);
    Rectangle2->style()->unpolish(Rectangle2);
    Rectangle2->style()->polish(Rectangle2);
    if (AEditable)
        Mem_Remark->setFocus(Qt::MouseFocusReason);
    UpdateRemarkPlaceholder();
    if (AEditable)
        Text1->setVisible(false);
}

void TFrame_PageProperty::UpdateRemarkPlaceholder()
{
    // A remark of only spaces or line breaks counts as empty here, though RemarkExit still stores
    // it as typed.
    Text1->setVisible(Mem_Remark->toPlainText().trimmed().isEmpty());
}

void TFrame_PageProperty::TrimRemark()
{
    // A QTextDocument counts a final paragraph separator, so an empty memo reports 1 and a full
    // one 5001. Several trims may be queued by quick edits, and the later ones end here.
    if (Mem_Remark->document()->characterCount() - 1 <= KMaxRemarkLength)
        return;
    QTextCursor cursor(Mem_Remark->document());
    // With 5003 characters the cursor selects from position 5000 to the end and removes the last
    // three. The removal raises textChanged again, but the length is then 5000 and no further trim
    // is queued.
    cursor.setPosition(KMaxRemarkLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Ends an edit of the remark, called when the memo loses focus and by SetPage, which calls it
// while FPage is still the old page. Without a page document the text is not stored.
void TFrame_PageProperty::RemarkExit()
{
    // Comes first because eventFilter ignores a focus loss on a read-only memo, so the same edit
    // is not ended twice.
    SetRemarkEditable(false);
    TrimRemark();
    TVantBasePageDocument* document = FPage ? FPage->GetPageDocument() : nullptr;
    if (!document)
        return;
    const QString text = Mem_Remark->toPlainText();
    // Trimming came before this, so what is stored has at most 5000 characters. The page is marked
    // modified only when the text differs; merely clicking into a short remark and leaving it
    // changes nothing.
    if (document->GetRemark() != text) {
        document->SetRemark(text);
        FPage->SetIsModified(true);
    }
}

bool TFrame_PageProperty::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Only the first press on a read-only memo switches to editing; later presses just move the
    // caret. The reason for a focus loss is not looked at, so switching to another window ends the
    // edit as well.
    if (AWatched == Mem_Remark->viewport() && AEvent->type() == QEvent::MouseButtonPress && Mem_Remark->isReadOnly())
        SetRemarkEditable(true);
    else if (AWatched == Mem_Remark && AEvent->type() == QEvent::FocusOut && !Mem_Remark->isReadOnly())
        RemarkExit();
    // The event is not consumed, so the press that opens the memo also reaches it and places the
    // caret where the user clicked.
    return QWidget::eventFilter(AWatched, AEvent);
}
