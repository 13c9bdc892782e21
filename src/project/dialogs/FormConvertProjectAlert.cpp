/*
 * Builds the question asked before an older project is converted and turns the answer into a
 * dialog result. The constructor stacks the rows, wires the signals and ends with FormCreate,
 * which reads the settings once and decides from them which rows show, how tall the form is and
 * whether Yes starts enabled. A click on the link opens the help page and unlocks Yes. Both
 * buttons go through done, where FormClose turns the notes off for later dialogs after a Yes,
 * before the base class closes the form.
 */
#include "project/dialogs/FormConvertProjectAlert.h"

#include "controls/Uxlabel.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/settings/AppOption.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kYesRead = QStringLiteral("是，我已经知道注意事项");
constexpr int kContentWidth = 520;
constexpr int kHeightWithNotes = 408;
constexpr int kHeightWithoutNotes = 236;
constexpr int kButtonHeight = 30;

// Fixes the height alone and leaves the width to the caller: Btn_NO gets a constant one, Btn_Yes
// one measured from its text.
QPushButton* MakeRowButton(QWidget* parent, const char* name, const char* style)
{
    QPushButton* button = MakeDialogButton(parent, name, style);
    button->setFixedHeight(kButtonHeight);
    return button;
}

} // namespace

TFormConvertProjectAlert::TFormConvertProjectAlert(QWidget* owner) : TFrm_Dialog(owner)
{
    QVBoxLayout* content = AddClientContent(this, QMargins(24, 20, 18, 18));
    QWidget* area = content->parentWidget();

    // Must stay a direct child of area: FormCreate finds the content area again as this widget's
    // parent.
    Layout_Background = new QWidget(area);
    Layout_Background->setObjectName(QStringLiteral("Layout_Background"));
    auto* background = new QVBoxLayout(Layout_Background);
    background->setContentsMargins(0, 0, 6, 0);
    Txt_Alert = AddMessageLabel(background);
    Txt_Alert->setObjectName(QStringLiteral("Txt_Alert"));
    content->addWidget(Layout_Background);
    content->addSpacing(16);

    Layout2 = new QWidget(area);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    auto* pictureRow = new QHBoxLayout(Layout2);
    pictureRow->setContentsMargins(0, 0, 6, 0);
    Img_explain = new QLabel(Layout2);
    Img_explain->setObjectName(QStringLiteral("Img_explain"));
    if (const QImage* picture = TResourceManager::GetPicRes(QStringLiteral("convertExplain")))
        Img_explain->setPixmap(QPixmap::fromImage(*picture));
    pictureRow->addWidget(Img_explain, 0, Qt::AlignCenter);
    content->addWidget(Layout2);
    content->addSpacing(12);

    Layout1 = new QWidget(area);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    auto* linkRow = new QHBoxLayout(Layout1);
    linkRow->setContentsMargins(0, 0, 0, 0);
    Lab_Explain = new TUxlabel(Layout1);
    Lab_Explain->setObjectName(QStringLiteral("Lab_Explain"));
    Lab_Explain->SetIsLink(true);
    Lab_Explain->SetIsUnderLineAlways(true);
    Lab_Explain->SetFontNormalColor(0xFFEB6840u);
    Lab_Explain->SetLinkColor(0xFFD4532Bu);
    linkRow->addWidget(Lab_Explain, 0, Qt::AlignVCenter);
    linkRow->addStretch(1);
    content->addWidget(Layout1);
    content->addStretch(1);

    Layout_Bottom = new QWidget(area);
    Layout_Bottom->setObjectName(QStringLiteral("Layout_Bottom"));
    auto* buttons = new QHBoxLayout(Layout_Bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    Btn_NO = MakeRowButton(Layout_Bottom, "Btn_NO", "buttonstyle");
    Btn_NO->setFixedWidth(86);
    Btn_Yes = MakeRowButton(Layout_Bottom, "Btn_Yes", "ButtonRedstyle");
    buttons->addWidget(Btn_NO);
    buttons->addWidget(Btn_Yes);
    content->addWidget(Layout_Bottom);

    connect(Btn_NO, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(Btn_Yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(Lab_Explain, &TUxlabel::clicked, this, [this] { Lab_ExplainClick(); });
    FormCreate();
}

void TFormConvertProjectAlert::FormCreate()
{
    TAppOption& options = GetAppOption();
    // Read before the sizing and visibility below, which depend on it, and not changed afterwards:
    // a click on the link leaves it as it was. A help address of blanks alone becomes empty
    // through trimmed and counts as none.
    FNotesPending = options.GetIsTransVXTo21Notify();
    FHelpUrl = options.GetProjectConvertHelpURL().trimmed();
    resize(kContentWidth, FNotesPending ? kHeightWithNotes : kHeightWithoutNotes);
    // No buttons of the base form's own; Escape closes.
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
    Layout2->setVisible(FNotesPending);
    Layout1->setVisible(FNotesPending && !FHelpUrl.isEmpty());
    Btn_Yes->setEnabled(!FNotesPending || FHelpUrl.isEmpty());
    // Never shorter than the texts need (fonts differ between systems).
    QWidget* area = Layout_Background->parentWidget();
    LayoutForm(); // places the content area in the form as it is now
    // Measured at the area's real width, since wrapped text needs more height the narrower it is.
    // With a form of 236, an area of 150 and a need of 180, the form becomes 236 + 180 - 150 = 266
    // high; a need of 150 or less changes nothing.
    const int needed = area->layout()->totalHeightForWidth(area->width());
    if (needed > area->height())
        resize(width(), height() + needed - area->height());
}

void TFormConvertProjectAlert::InitStringResource()
{
    setWindowTitle(QStringLiteral("项目转换"));
    SetYesText(FNotesPending ? QStringLiteral("是") : kYesRead);
    Btn_NO->setText(QStringLiteral("否"));
    Txt_Alert->setText(
        QStringLiteral("你将要打开低版本的项目文件，Vantplex需要对其进行转换。\n\n"
                       "在转换之前，建议你先备份目前项目文件。转换后，将不能再用低版本Vantplex打开它。\n\n"
                       "你确定要进行转换吗？"));
    Lab_Explain->SetText(QStringLiteral("请务必点击这里，仔细阅读注意事项"));
}

void TFormConvertProjectAlert::SetYesText(const QString& text)
{
    Btn_Yes->setText(text);
    Btn_Yes->ensurePolished();
    // The polish above applies the style sheet's font first, so that the text is measured in the
    // font it is drawn with. A text 20 pixels wide gives 48 and is raised to 66; one of 170 gives
    // 198.
    Btn_Yes->setFixedWidth(std::max(66, Btn_Yes->fontMetrics().horizontalAdvance(text) + 28));
}

void TFormConvertProjectAlert::Lab_ExplainClick()
{
    OpenExternalLink(FHelpUrl);
    SetYesText(kYesRead);
    Btn_Yes->setEnabled(true);
}

void TFormConvertProjectAlert::FormClose(int result)
{
    // Any other answer leaves the setting alone, so the next dialog asks for the notes again if
    // this one did.
    if (result == mrYes)
        GetAppOption().SetIsTransVXTo21Notify(false);
}

void TFormConvertProjectAlert::done(int r)
{
    FormClose(r);
    TFrm_Dialog::done(r);
}
