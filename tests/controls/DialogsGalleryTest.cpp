// Writes build/gallery/dialogs.png: the four message forms, a toast, the info panel and
// the progress overlay, for a reviewer to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "controls/ControlEx.h"
#include "controls/PromptWindows.h"
#include "controls/dialogs/FormAlert.h"
#include "controls/dialogs/FormConfirmDlg.h"
#include "controls/dialogs/FormMemStrInput.h"
#include "controls/dialogs/FormPromptAgain.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "support/PictureCompare.h"

namespace {

// A stand-in for the main window: title band, page tree, canvas with a few shapes.
class TMockWindow : public QWidget {
public:
    // The fixed coordinates in paintEvent count on this size: the page ends at x 560 and y 350,
    // inside the window.
    TMockWindow() { resize(600, 380); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0xF3, 0xF4, 0xF6));
        p.fillRect(QRect(0, 0, width(), 36), QColor(0x2F, 0x31, 0x36));
        p.fillRect(QRect(0, 36, 150, height() - 36), Qt::white);
        p.setPen(QColor(0xE4, 0xE4, 0xE4));
        p.drawLine(150, 36, 150, height());
        // Each third bar starts at the left as a parent row, the two after it are indented by 14
        // and get shorter: x 18 and width 90, then x 32 with 78 and 66, then the same again.
        for (int i = 0; i < 7; ++i)
            p.fillRect(QRect(18 + (i % 3 == 0 ? 0 : 14), 56 + i * 24, 90 - (i % 3) * 12, 8), QColor(0xDD, 0xDF, 0xE3));
        const QRect page(190, 60, 370, 290);
        // A faint shadow: the page drawn next covers all of it but the lowest 2 pixels.
        p.fillRect(page.translated(0, 2), QColor(0, 0, 0, 18));
        p.fillRect(page, Qt::white);
        p.setPen(QPen(QColor(0x5C, 0x5C, 0x5C), 1));
        // The half pixels put the 1 pixel pen on pixel centres; on whole coordinates antialiasing
        // would smear each line over two pixels.
        p.drawRect(QRectF(page.left() + 30.5, page.top() + 30.5, 140, 90));
        p.drawEllipse(QRectF(page.left() + 210.5, page.top() + 40.5, 100, 70));
        p.setBrush(QColor(0x41, 0xC7, 0xDB));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(page.left() + 30, page.top() + 170, 120, 36), 4, 4);
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRect(page.left() + 190, page.top() + 170 + i * 16, 140 - i * 30, 6), QColor(0xDD, 0xDF, 0xE3));
    }
};

} // namespace

TEST(DialogsGallery, WritesDialogsPicture)
{
    // Nothing below advances this clock, so whatever runs on it stays at its start while the
    // pictures are taken.
    TVantClock::UseFakeClock();
    QList<std::pair<QString, QImage>> tiles;

    TFrm_ConfirmDlg confirm;
    confirm.ConfigDlg({BtYes, BtNo}, QStringLiteral("确定要删除选中的 3 个页面吗？删除后可以通过撤销恢复。"),
                      QStringLiteral("删除页面"));
    tiles << std::pair{QStringLiteral("TAlert.YesNo"), vantplex::test::GrabWindow(&confirm)};

    TFrmAlert alert;
    alert.ConfigDlg({BtOk}, QStringLiteral("发现新版本 2.1.0，建议更新以获得更好的体验。"),
                    QStringLiteral("https://example.com"), QStringLiteral("查看更新说明"), QStringLiteral("版本更新"));
    tiles << std::pair{QStringLiteral("TAlert.Ok with a link"), vantplex::test::GrabWindow(&alert)};

    TFrm_Input input;
    input.SetTitle(QStringLiteral("删除项目"));
    input.SetIsMultiLine(false);
    input.SetLabelText(QStringLiteral("此操作无法撤销。请输入 delete 确认删除项目“电商 App 原型”："));
    input.SetFormHeight(230);
    input.SetResultText(QStringLiteral("delete"));
    // Stops short of the result text set above, so the picture shows the dialog before the two
    // match.
    input.SetText(QStringLiteral("dele"));
    tiles << std::pair{QStringLiteral("TAlert.InputText (typed confirmation)"), vantplex::test::GrabWindow(&input)};

    TFrm_PromptAgain prompt;
    prompt.SetMessage(QStringLiteral("项目“电商 App 原型”上次没有正常关闭，已从自动备份中恢复了最近的修改。"));
    prompt.SetHelpText(QStringLiteral("了解自动备份"));
    prompt.ConfigDlg({BtOk, BtCancel});
    tiles << std::pair{QStringLiteral("TAlert.PromptAgain"), vantplex::test::GrabWindow(&prompt)};

    TFrm_Input memo;
    memo.SetTitle(QStringLiteral("页面备注"));
    memo.SetLabelText(QStringLiteral("备注会显示在预览和导出的说明中："));
    memo.SetFormHeight(300);
    memo.SetText(QStringLiteral("登录页：\n1. 手机号登录和微信登录两种方式；\n2. 忘记密码跳转到找回页面。"));
    tiles << std::pair{QStringLiteral("TAlert.InputText (multi-line)"), vantplex::test::GrabWindow(&memo)};

    // A toast and the info panel over a window.
    TMockWindow toastWindow;
    auto* toast = new TToast(&toastWindow);
    toast->SetText(QStringLiteral("复制成功"), true, 0);
    // Comes after SetText so that the width is the one for this text. A toast 120 wide in the 600
    // wide window would go to x 240.
    toast->move((toastWindow.width() - toast->width()) / 2, 70);
    toast->Start();
    TPopInfo::Show(&toastWindow, QStringLiteral("正在复制页面…"), QStringLiteral("已完成 12 / 40 个页面"));
    TPopInfo::Current()->move(TPopInfo::Current()->x(), 200);
    tiles << std::pair{QStringLiteral("TToast and TPopInfo"), vantplex::test::GrabWindow(&toastWindow)};
    TPopInfo::Release();

    TMockWindow overlayWindow;
    // The overlay is made without a parent yet has to appear in the grab of this window, so the
    // main form is set and shown before it is created.
    SetApplicationMainForm(&overlayWindow);
    overlayWindow.show();
    QCoreApplication::processEvents();
    auto* overlay = new TFullScreenAlertWindow();
    overlay->SetPrompt(QStringLiteral("正在导出 HTML"), QStringLiteral("第 3 页，共 12 页：首页 / 登录"));
    overlay->SetCanCancel(true);
    tiles << std::pair{QStringLiteral("TFullScreenAlertWindow"), vantplex::test::GrabWindow(&overlayWindow)};
    // overlayWindow is a local, so the application must not keep a pointer to it past this test.
    SetApplicationMainForm(nullptr);

    // The toolkit's controls as the style sheet draws them.
    QWidget controls;
    // The selector matches the object name set next, which keeps the white background to this
    // widget and off the controls in it.
    controls.setStyleSheet(DialogStyleSheet() + QStringLiteral("\nQWidget#controls { background: white; }"));
    controls.setObjectName(QStringLiteral("controls"));
    controls.setAttribute(Qt::WA_StyledBackground, true);
    controls.resize(420, 250);
    // Passes ownership to the panel and positions the control. The size is adjusted last because
    // the style sheet reaches the control only through its parent and can change the size it
    // needs.
    auto place = [&](QWidget* w, int x, int y) {
        w->setParent(&controls);
        w->move(x, y);
        w->adjustSize();
    };
    auto* grid = new TUxCheckBox(QStringLiteral("显示网格"));
    grid->SetIsChecked(true);
    place(grid, 30, 30);
    place(new TUxCheckBox(QStringLiteral("吸附到参考线")), 30, 62);
    auto* locked = new TUxCheckBox(QStringLiteral("锁定比例"));
    locked->SetIsChecked(true);
    locked->setEnabled(false);
    place(locked, 30, 94);
    place(new TUxCheckBox(QStringLiteral("导出隐藏页面")), 30, 126);
    // Must directly follow the place call above: children are found in the order they were added,
    // so the last check box is the one just placed.
    controls.findChildren<TUxCheckBox*>().last()->setEnabled(false);
    auto* current = new TUxRadioButton(QStringLiteral("当前页面"));
    current->SetGroupName(QStringLiteral("Scope"));
    current->SetIsChecked(true);
    place(current, 220, 30);
    auto* all = new TUxRadioButton(QStringLiteral("全部页面"));
    all->SetGroupName(QStringLiteral("Scope"));
    place(all, 220, 62);
    auto* disabled = new TUxRadioButton(QStringLiteral("选中的组件"));
    disabled->setEnabled(false);
    place(disabled, 220, 94);
    auto* combo = new TUxComboBox();
    combo->addItems({QStringLiteral("iPhone 14（390 × 844）"), QStringLiteral("iPad（820 × 1180）")});
    place(combo, 30, 176);
    // Done after place, whose adjustSize would undo it; the same goes for the spinner below.
    combo->resize(240, combo->height());
    auto* spinner = new TActivityIndicator();
    place(spinner, 300, 170);
    spinner->resize(32, 32);
    tiles << std::pair{QStringLiteral("TUxCheckBox, TUxRadioButton, TUxComboBox, TActivityIndicator"),
                       vantplex::test::GrabWindow(&controls)};

    // Two columns of tiles with captions.
    const int gap = 24, caption = 24, columns = 2;
    QList<int> rowHeights;
    int columnWidth = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        // Logical size, so a picture of 1200 pixels grabbed at a ratio of 2 counts as 600, the
        // size at which drawImage puts it on the sheet.
        const QSize s = tiles[i].second.deviceIndependentSize().toSize();
        columnWidth = std::max(columnWidth, s.width());
        if (i % columns == 0)
            rowHeights << 0;
        rowHeights.last() = std::max(rowHeights.last(), s.height() + caption);
    }
    // Starts with the top gap, and each row brings the gap below it. Rows of 300 and 250, captions
    // included, give 24 + 324 + 274 = 622.
    int height = gap;
    for (int h : rowHeights)
        height += h + gap;
    QImage sheet(gap + columns * (columnWidth + gap), height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE9, 0xEB, 0xEE));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    int y = gap;
    for (int r = 0; r < rowHeights.size(); ++r) {
        // The second condition ends the last row early when the number of tiles is odd: with 7
        // tiles, row 3 would ask for index 7 in column 1.
        for (int c = 0; c < columns && r * columns + c < tiles.size(); ++c) {
            const auto& [name, image] = tiles[r * columns + c];
            const int x = gap + c * (columnWidth + gap);
            p.setPen(QColor(0x6B, 0x6F, 0x76));
            // The text box is 6 pixels lower than the caption strip, which leaves that much room
            // above the picture.
            p.drawText(QRect(x, y, columnWidth, caption - 6), Qt::AlignLeft | Qt::AlignBottom, name);
            p.drawImage(QPoint(x, y + caption), image);
        }
        y += rowHeights[r] + gap;
    }
    p.end();
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    // Saving does not create directories, so the path is made first; one that exists already is
    // fine.
    QDir().mkpath(dir);
    // The picture is compared with nothing: apart from a crash, the test fails only when the file
    // can't be written.
    ASSERT_TRUE(sheet.save(dir + "/dialogs.png"));
    TVantClock::UseRealClock();
}
