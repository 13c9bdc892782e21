/*
 * Builds the account dialogs (welcome, sign-in and registration, abnormal account, user
 * information) and the two small widgets they use. Constructors make the controls and connect
 * them, while InitStringResource gives them their texts and those positions that depend on text
 * width. A presenter arrives later through SetPresenter, so handlers check for null before using
 * it. User actions go to the presenter, and the outcome comes back through methods such as
 * LoginSuccess or RefreshFailure, which undo the busy state. Closing runs through done, where two
 * of the dialogs may first ask the user.
 */
#include "services/account/AccountForms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>

#include "components/VantComModels.h"
#include "controls/ControlEx.h"
#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "controls/edits/VantMemo.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "services/ServiceConfig.h"
#include "services/account/FormProxy.h"

namespace {

// The label gets neither text nor size here; most callers leave both to PlaceAccountText. Colour
// #FFFFFF, 30 pixels and bold give "color: #FFFFFF; font-size: 30px; font-weight: bold;".
QLabel* MakeAccountText(QWidget* AParent, const char* AName, int APixels, const char* AColor, bool ABold = false)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;%3")
                             .arg(QLatin1String(AColor))
                             .arg(APixels)
                             .arg(ABold ? QStringLiteral(" font-weight: bold;") : QString()));
    return label;
}

QPushButton* MakeAccountButton(QWidget* AParent, const char* AName, const char* AStyle, const QRect& AGeometry)
{
    QPushButton* button = MakeDialogButton(AParent, AName, AStyle);
    button->setGeometry(AGeometry);
    return button;
}

TUxlabel* MakeAccountLink(QWidget* AParent, const char* AName, TAlphaColor AColor, TAlphaColor AHover)
{
    auto* link = new TUxlabel(AParent);
    link->setObjectName(QLatin1String(AName));
    link->SetIsLink(true);
    link->SetFontNormalColor(AColor);
    link->SetLinkColor(AHover);
    return link;
}

QLineEdit* MakeAccountEdit(QWidget* AParent, const char* AName, const QRect& AGeometry, bool APassword = false)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setGeometry(AGeometry);
    if (APassword)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// These labels sit in no layout, so nothing resizes them when the text changes. Without adjustSize
// a longer text would be cut off at the old width.
void PlaceAccountText(QLabel* ALabel, int AX, int AY, const QString& AText)
{
    ALabel->setText(AText);
    ALabel->adjustSize();
    ALabel->move(AX, AY);
}

// Whether AObject is a widget of the window AWindow.
bool IsInAccountWindow(QObject* AObject, const QWidget* AWindow)
{
    auto* widget = qobject_cast<QWidget*>(AObject);
    // The drop-down list of a combo box is a window of its own, so events inside it do not count
    // as belonging to the dialog.
    return widget && widget->window() == AWindow;
}

constexpr TAlphaColor KCalloutFill = 0xFFFACF4Eu;
constexpr TAlphaColor KCalloutStroke = 0xFF725603u;
constexpr int KCalloutTextHeight = 24;

} // namespace

// ---------------------------------------------------------------- callout

TPromptCallout::TPromptCallout(QWidget* AParent) : TCalloutRectangle(AParent)
{
    setObjectName(QStringLiteral("Callout_Prompt"));
    SetCalloutPosition(TCalloutPosition::Top);
    SetCalloutOffset(8);
    SetCalloutLength(6);
    SetCalloutWidth(12);
    SetFillColor(KCalloutFill);
    SetStrokeColor(KCalloutStroke);
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("Txt_Prompt"));
    FLabel->setStyleSheet(QStringLiteral("color: #403102; font-size: 12px; background: transparent;"));
    FLabel->setAlignment(Qt::AlignCenter);
    // Stays hidden until Prompt gives it a text and a field to point at.
    hide();
}

// Places the callout right below AField, in the coordinates of the callout's parent, which must
// therefore be an ancestor of the field. For a field at 60,152 that is 36 high and a text 100
// wide, the callout goes to 52,188 with width 112 and height 6 + 24 = 30.
void TPromptCallout::Prompt(QWidget* AField, const QString& AText)
{
    FLabel->setText(AText);
    const int width = FLabel->fontMetrics().horizontalAdvance(AText) + 12;
    const QPoint at = AField->mapTo(parentWidget(), QPoint(0, AField->height()));
    setGeometry(at.x() - 8, at.y(), width, int(CalloutLength()) + KCalloutTextHeight);
    // The label starts below the pointer strip at the top, so the text does not run into the
    // pointer.
    FLabel->setGeometry(0, int(CalloutLength()), width, KCalloutTextHeight);
    show();
    // The panels are siblings of the callout and would otherwise be able to cover it.
    raise();
}

QString TPromptCallout::Text() const
{
    return FLabel->text();
}

// ---------------------------------------------------------------- avatar

TAvatarImage::TAvatarImage(QWidget* AParent) : QWidget(AParent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

// Prepares the grey version once, so that painting merely chooses between two ready images.
void TAvatarImage::SetPicture(const QImage& APicture)
{
    FPicture = APicture;
    // The loop below treats each pixel as a QRgb, which needs this 32-bit layout. A null picture
    // stays null, has height 0 and skips the loop.
    FGrey = APicture.isNull() ? QImage() : APicture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < FGrey.height(); ++y) {
        // The non-const scanLine detaches the image data first, so FPicture keeps its colours even
        // when both share one buffer.
        auto* line = reinterpret_cast<QRgb*>(FGrey.scanLine(y));
        for (int x = 0; x < FGrey.width(); ++x) {
            // qGray weighs the channels 11:16:5 out of 32, so pure red (255, 0, 0) becomes 87. The
            // alpha value is carried over unchanged.
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    update();
}

void TAvatarImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The half-pixel inset puts the one-pixel pen on pixel centres: an 80-pixel widget gets a
    // frame from 0.5 to 79.5, which stays sharp and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(frame.adjusted(1, 1, -1, -1), 3, 3);
    // The clip is for the picture alone; restore removes it before the frame is drawn, whose edge
    // lies outside the clip.
    painter.save();
    painter.setClipPath(clip);
    // The picture is grey at rest and coloured while the pointer is over it.
    const QImage& shown = FHovered ? FPicture : FGrey;
    // The picture is stretched to the frame, so one that is not square is distorted.
    if (!shown.isNull())
        painter.drawImage(frame.adjusted(1, 1, -1, -1), shown);
    painter.restore();
    painter.setPen(QPen(QColor::fromRgba(0xFFB9B9B9u), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 3, 3);
}

void TAvatarImage::enterEvent(QEnterEvent* AEvent)
{
    FHovered = true;
    update();
    QWidget::enterEvent(AEvent);
}

void TAvatarImage::leaveEvent(QEvent* AEvent)
{
    FHovered = false;
    update();
    QWidget::leaveEvent(AEvent);
}

void TAvatarImage::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // Releasing outside the widget cancels the click, as with ordinary buttons.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        emit clicked();
}

// ---------------------------------------------------------------- welcome

TFormWelcome1::TFormWelcome1(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FormWelcome1"));
    constexpr int w = 630, h = 440;
    // Both panels fill the same area; SwitchPanel shows one and hides the other.
    Lay_Welcome = new QWidget(this);
    Lay_Welcome->setObjectName(QStringLiteral("Lay_Welcome"));
    Lay_Welcome->setGeometry(0, 0, w, h);
    Lay_Start = new QWidget(this);
    Lay_Start->setObjectName(QStringLiteral("Lay_Start"));
    Lay_Start->setGeometry(0, 0, w, h);

    Txt_Thanks = MakeAccountText(Lay_Welcome, "Txt_Thanks", 20, "#FFFFFF");
    Txt_NeedAccount = MakeAccountText(Lay_Welcome, "Txt_NeedAccount", 14, "#D0D0D0");
    Txt_Offline = MakeAccountText(Lay_Welcome, "Txt_Offline", 13, "#9A9DA3");
    Btn_Register = MakeAccountButton(Lay_Welcome, "Btn_Register", "ButtonRedstyle", QRect(60, 320, 220, 42));
    Btn_Login = MakeAccountButton(Lay_Welcome, "Btn_Login", "buttonstyle", QRect(300, 320, 220, 42));

    Txt_Hello = MakeAccountText(Lay_Start, "Txt_Hello", 20, "#FFFFFF");
    Txt_StartTip = MakeAccountText(Lay_Start, "Txt_StartTip", 14, "#D0D0D0");
    Lay_Group = new QWidget(Lay_Start);
    Lay_Group->setObjectName(QStringLiteral("Lay_Group"));
    // A row layout places the sentence directly after the link whatever the link's width, and the
    // stretch at the end keeps both at the left.
    auto* groupRow = new QHBoxLayout(Lay_Group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(2);
    Lab_Group = MakeAccountLink(Lay_Group, "Lab_Group", 0xFF5BB8F5u, 0xFF8ACFFFu);
    Txt_Share = MakeAccountText(Lay_Group, "Txt_Share", 13, "#9A9DA3");
    groupRow->addWidget(Lab_Group);
    groupRow->addWidget(Txt_Share);
    groupRow->addStretch(1);
    Lay_Group->setGeometry(60, 206, 500, 22);
    Btn_Start = MakeAccountButton(Lay_Start, "Btn_Start", "ButtonRedstyle", QRect(60, 320, 220, 42));

    // A child of the form and not of a panel, because both panels share this caption.
    Txt_Caption = MakeAccountText(this, "Txt_Caption", 30, "#FFFFFF", true);

    connect(Btn_Register, &QPushButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->UserRegister();
    });
    connect(Btn_Login, &QPushButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->UserLogin();
    });
    // Goes through this class's done, so the question about leaving can still appear here.
    connect(Btn_Start, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Lab_Group, &TUxlabel::clicked, this, [this] {
        if (FPresenter)
            FPresenter->Manager()->OpenQQGroupUrl();
    });

    resize(w, h);
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    SetSkin(DsDark);
    SetTitleBarMode(tmFloat);
    // The constructor picks the welcome panel, which needs no presenter; the start panel would
    // look up the current user.
    SwitchPanel(WtWelcome);
}

void TFormWelcome1::InitStringResource()
{
    SetTitle(QString());
    PlaceAccountText(Txt_Thanks, 60, 130, QStringLiteral("感谢你选择Vantplex！"));
    PlaceAccountText(Txt_NeedAccount, 60, 176, QStringLiteral("使用Vantplex，你需要拥有一个账号。"));
    PlaceAccountText(Txt_Offline, 60, 206, QStringLiteral("Vantplex不需要保持在线，你可以离线在本地创建和编辑项目。"));
    Btn_Register->setText(QStringLiteral("1分钟注册完毕"));
    Btn_Login->setText(QStringLiteral("已有账号，直接登录"));
    PlaceAccountText(Txt_StartTip, 60, 176, QStringLiteral("请开始Vantplex之旅，享受简洁高效的原型设计过程。"));
    Lab_Group->SetText(QStringLiteral("加入桌面版用户交流群"));
    Txt_Share->setText(QStringLiteral("与大家分享体验。"));
    Btn_Start->setText(QStringLiteral("朕知道了"));
}

void TFormWelcome1::SetPresenter(IMVPPresenter* APresenter)
{
    // A presenter of another type becomes null, and the handlers then do nothing.
    FPresenter = dynamic_cast<TWelcomePresenter*>(APresenter);
}

// For WtStartUse, set the presenter and have the user signed in beforehand, because the greeting
// takes the e-mail at this moment and is not refreshed later. With no user the name in it is
// simply empty.
void TFormWelcome1::SwitchPanel(TWelcomeType AType)
{
    const bool start = AType == WtStartUse;
    Lay_Welcome->setVisible(!start);
    Lay_Start->setVisible(start);
    PlaceAccountText(Txt_Caption, 60, 60, start ? QStringLiteral("开始") : QStringLiteral("欢迎"));
    // The panels cover the whole form, so the caption has to lie above them.
    Txt_Caption->raise();
    if (start) {
        const TUserInfo* user = FPresenter ? FPresenter->Manager()->CurrentUser() : nullptr;
        PlaceAccountText(Txt_Hello, 60, 130, QStringLiteral("欢迎你，%1！").arg(user ? user->Email() : QString()));
        // The group link needs both a Chinese interface and a configured web site.
        Lay_Group->setVisible(IsChineseUILanguage() && TServiceConfig::HasWebSite());
    }
}

void TFormWelcome1::CloseView()
{
    close();
}

void TFormWelcome1::done(int r)
{
    // The question below runs its own event loop, in which another close request can arrive.
    // FClosing drops that request, so no second question opens on top of the first.
    if (FClosing)
        return;
    // The result code does not matter here: even mrOk asks while the presenter reports that
    // closing is not allowed.
    if (FPresenter && !FPresenter->GetCanClose()) {
        FClosing = true;
        TAlert::OkCanel(QStringLiteral("你还没有完成登录，确定要退出Vantplex吗？"), QStringLiteral("提示"));
        FClosing = false;
        if (TAlert::LastModalResult != mrOk)
            return;
    }
    TFrm_Dialog::done(r);
}

// ---------------------------------------------------------------- sign-in and registration

TFormLoginRegister1::TFormLoginRegister1(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FormLoginRegister1"));
    constexpr int w = 380, h = 480;
    Lay_Login = new QWidget(this);
    Lay_Login->setObjectName(QStringLiteral("Lay_Login"));
    Lay_Login->setGeometry(0, 0, w, h);
    Img_Avatar = new TAvatarImage(Lay_Login);
    Img_Avatar->setObjectName(QStringLiteral("Img_Avatar"));
    Img_Avatar->setGeometry(150, 52, 80, 80);
    Cmb_UserName = new QComboBox(Lay_Login);
    Cmb_UserName->setObjectName(QStringLiteral("Cmb_UserName"));
    Cmb_UserName->setEditable(true);
    // Typed text must not become a list entry when Enter is pressed; the list holds saved users
    // only.
    Cmb_UserName->setInsertPolicy(QComboBox::NoInsert);
    Cmb_UserName->setGeometry(60, 152, 260, 36);
    Edt_Password = MakeAccountEdit(Lay_Login, "Edt_Password", QRect(60, 224, 260, 36), true);
    Chk_RemPassword = new TUxCheckBox(Lay_Login);
    Chk_RemPassword->setObjectName(QStringLiteral("Chk_RemPassword"));
    Chk_AutoLogin = new TUxCheckBox(Lay_Login);
    Chk_AutoLogin->setObjectName(QStringLiteral("Chk_AutoLogin"));
    Lab_ForgotPassword = MakeAccountLink(Lay_Login, "Lab_ForgotPassword", 0xFF9A9DA3u, 0xFF5BB8F5u);
    Lab_ToRegister = MakeAccountLink(Lay_Login, "Lab_ToRegister", 0xFF5BB8F5u, 0xFF8ACFFFu);
    Btn_Login = MakeAccountButton(Lay_Login, "Btn_Login", "ButtonRedstyle", QRect(60, 318, 260, 40));
    Txt_Tagline = MakeAccountText(Lay_Login, "Txt_Tagline", 12, "#80848B");
    Txt_Tagline->setAlignment(Qt::AlignCenter);
    Txt_Tagline->setGeometry(0, 432, w, 20);

    Lay_Register = new QWidget(this);
    Lay_Register->setObjectName(QStringLiteral("Lay_Register"));
    Lay_Register->setGeometry(0, 0, w, h);
    Txt_RegWelcome = MakeAccountText(Lay_Register, "Txt_RegWelcome", 18, "#FFFFFF");
    Txt_RegSlogan = MakeAccountText(Lay_Register, "Txt_RegSlogan", 12, "#9A9DA3");
    Edt_Email = MakeAccountEdit(Lay_Register, "Edt_Email", QRect(60, 116, 260, 34));
    Edt_RegPassword = MakeAccountEdit(Lay_Register, "Edt_RegPassword", QRect(60, 182, 260, 34), true);
    Edt_Confirm = MakeAccountEdit(Lay_Register, "Edt_Confirm", QRect(60, 248, 260, 34), true);
    Lay_NickName = new QWidget(Lay_Register);
    Lay_NickName->setObjectName(QStringLiteral("Lay_NickName"));
    Lay_NickName->setGeometry(60, 314, 260, 34);
    Edt_NickName = MakeAccountEdit(Lay_NickName, "Edt_NickName", QRect(0, 0, 260, 34));
    // The nickname field spans y 314 to 348 and so overlaps the agreement row at 316. It cannot
    // simply be shown without moving that row.
    Lay_NickName->hide();
    Chk_Agree = new TUxCheckBox(Lay_Register);
    Chk_Agree->setObjectName(QStringLiteral("Chk_Agree"));
    Chk_Agree->setGeometry(60, 316, 20, 20);
    Lab_Agreement = MakeAccountLink(Lay_Register, "Lab_Agreement", 0xFF9A9DA3u, 0xFF5BB8F5u);
    Btn_Register = MakeAccountButton(Lay_Register, "Btn_Register", "ButtonRedstyle", QRect(60, 348, 260, 40));
    Btn_Back = MakeAccountButton(Lay_Register, "Btn_Back", "buttonstyle", QRect(60, 396, 260, 36));
    Lab_ToLogin = MakeAccountLink(Lay_Register, "Lab_ToLogin", 0xFF5BB8F5u, 0xFF8ACFFFu);

    FCallout = new TPromptCallout(this);

    connect(Btn_Login, &QPushButton::clicked, this, [this] { DoLogin(); });
    connect(Btn_Register, &QPushButton::clicked, this, [this] { DoRegist(); });
    // Registering needs the agreement: the button follows the tick box and is disabled further
    // down to match its unticked start.
    connect(Chk_Agree, &QCheckBox::toggled, Btn_Register, &QWidget::setEnabled);
    connect(Btn_Back, &QPushButton::clicked, this, [this] {
        // In one-minute registration the dialog was opened just to register, so Back closes it;
        // otherwise it returns to the sign-in panel. SetPresenter labels the button accordingly.
        if (FPresenter && FPresenter->LoginCallFrom == CfRegistOneMinute)
            done(mrCancel);
        else
            SwitchPanel2(stLogin);
    });
    connect(Lab_ToRegister, &TUxlabel::clicked, this, [this] { SwitchPanel2(stRegister); });
    connect(Lab_ToLogin, &TUxlabel::clicked, this, [this] { SwitchPanel2(stLogin); });
    connect(Lab_ForgotPassword, &TUxlabel::clicked, this, [this] {
        if (FPresenter)
            FPresenter->Manager()->OpenForgotPasswordUrl();
    });
    connect(Lab_Agreement, &TUxlabel::clicked, this, [this] {
        if (FPresenter)
            FPresenter->Manager()->OpenRegisterProtocolUrl();
    });
    connect(Img_Avatar, &TAvatarImage::clicked, this, [this] {
        if (FPresenter)
            FPresenter->Manager()->OpenPersonInfoUrl();
    });
    // textEdited fires for typing only. Filling the box from code, as SetPresenter does, therefore
    // leaves the password alone, while a changed address no longer keeps another user's password.
    connect(Cmb_UserName->lineEdit(), &QLineEdit::textEdited, Edt_Password, &QLineEdit::clear);
    // Unlike textEdited, this also fires for a chosen entry or a text set by code, so the
    // presenter learns of each address shown. Blanks alone count as no address.
    connect(Cmb_UserName, &QComboBox::editTextChanged, this, [this](const QString& AText) {
        if (FPresenter && !AText.trimmed().isEmpty())
            FPresenter->UpdateInputEmail(AText.trimmed());
        else if (FPresenter)
            FPresenter->UpdateInputEmail(QString());
    });

    resize(w, h);
    DoCreateInitia({}, {});
    SetSkin(DsDark);
    SetTitleBarMode(tmFloat);
    RectTopLine()->show();
    SetTopLineColor(0xFF808080u);
    BtnAddition()->show();
    BtnAddition()->setToolTip(QStringLiteral("代理配置"));
    LayoutForm();
    const bool site = TServiceConfig::HasWebSite();
    Lab_ForgotPassword->setVisible(site);
    // Without a site the agreement text stays, as plain text.
    Lab_Agreement->SetIsLink(site);
    // Both boxes are ticked and then hidden, so the user cannot change them here.
    Chk_RemPassword->SetIsChecked(true);
    Chk_AutoLogin->SetIsChecked(true);
    Chk_RemPassword->hide();
    Chk_AutoLogin->hide();
    Btn_Register->setEnabled(false);
    SwitchPanel2(stLogin);
    // Installed on the application, because keys and clicks go to the child controls and not to
    // the dialog. It comes last, since eventFilter uses controls that must already exist.
    qApp->installEventFilter(this);
}

TFormLoginRegister1::~TFormLoginRegister1()
{
    // Stops application events from reaching a dialog that is being torn down.
    qApp->removeEventFilter(this);
    // Closing in the middle of a request would otherwise leave the indicator showing.
    GetProgressIndicator()->Hide();
}

void TFormLoginRegister1::InitStringResource()
{
    SetTitle(QStringLiteral("登录"));
    Cmb_UserName->lineEdit()->setPlaceholderText(QStringLiteral("邮箱"));
    Edt_Password->setPlaceholderText(QStringLiteral("密码"));
    Chk_RemPassword->setText(QStringLiteral("记住密码"));
    Chk_AutoLogin->setText(QStringLiteral("自动登录"));
    Lab_ForgotPassword->SetText(QStringLiteral("忘记密码"));
    Lab_ForgotPassword->move(60, 280);
    Lab_ToRegister->SetText(QStringLiteral("注册账号"));
    // Aligns the link with the right edge of the input fields, 60 + 260 = 320: a link 56 wide
    // starts at 264. The width is read after the text is set, because it depends on it.
    Lab_ToRegister->move(320 - Lab_ToRegister->width(), 280);
    Btn_Login->setText(QStringLiteral("登录"));
    Txt_Tagline->setText(QStringLiteral("简洁高效的原型设计工具"));
    PlaceAccountText(Txt_RegWelcome, 60, 44, QStringLiteral("欢迎注册为Vantplex的一员！"));
    PlaceAccountText(Txt_RegSlogan, 60, 76, QStringLiteral("简洁、高效、够用，有助提升你的工作质量。"));
    Edt_Email->setPlaceholderText(QStringLiteral("邮箱"));
    Edt_RegPassword->setPlaceholderText(QStringLiteral("密码"));
    Edt_Confirm->setPlaceholderText(QStringLiteral("确认"));
    Edt_NickName->setPlaceholderText(QStringLiteral("昵称"));
    Lab_Agreement->SetText(QStringLiteral("我同意Vantplex用户许可协议"));
    Lab_Agreement->move(84, 317);
    Btn_Register->setText(QStringLiteral("注册"));
    Btn_Back->setText(QStringLiteral("返回"));
    Lab_ToLogin->SetText(QStringLiteral("登录"));
    Lab_ToLogin->move(320 - Lab_ToLogin->width(), 446);
}

// Fills the address list from the presenter's saved users and selects the last one. The order
// matters: adding the first item makes Qt select it, so the real choice has to follow the loop.
void TFormLoginRegister1::SetPresenter(IMVPPresenter* APresenter)
{
    FPresenter = dynamic_cast<TLoginRegisterPresenter*>(APresenter);
    if (!FPresenter)
        return;
    Img_Avatar->SetPicture(FPresenter->Manager()->GetDefaultAvatar());
    Cmb_UserName->clear();
    for (const std::unique_ptr<TUserInfo>& user : FPresenter->AllUsers())
        Cmb_UserName->addItem(user->Email());
    // The result is -1 when the last user is not among the saved ones, and the box is then left
    // without a selection.
    const int last = Cmb_UserName->findText(FPresenter->LastUserEmail(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    Cmb_UserName->setCurrentIndex(FPresenter->LastUserEmail().isEmpty() ? -1 : last);
    // With nothing selected, the edit line is emptied so that no address from filling the list
    // remains.
    if (Cmb_UserName->currentIndex() < 0)
        Cmb_UserName->setEditText(QString());
    Btn_Back->setText(FPresenter->LoginCallFrom == CfRegistOneMinute ? QStringLiteral("取消") : QStringLiteral("返回"));
}

bool TFormLoginRegister1::IsLoginPanel() const
{
    // isHidden reflects the panel's own setting. isVisible would be false for both panels until
    // the dialog itself is on screen, and showEvent and PopupPrompt need the answer regardless.
    return !Lay_Login->isHidden();
}

void TFormLoginRegister1::SwitchPanel2(TLoginDialogType AType)
{
    // The callout points at a field of the panel being left.
    FCallout->hide();
    const bool login = AType == stLogin;
    Lay_Login->setVisible(login);
    Lay_Register->setVisible(!login);
    SetTitle(login ? QStringLiteral("登录") : QStringLiteral("注册"));
    if (login)
        Cmb_UserName->setFocus();
    else
        Edt_Email->setFocus();
}

// AIndex names the field: 0 the e-mail, 1 the password, anything else the confirmation. The first
// two exist on both panels, so the visible panel decides which control is meant; the confirmation
// exists on the register panel only.
void TFormLoginRegister1::PopupPrompt(int AIndex, const QString& AText)
{
    QWidget* field = nullptr;
    // The cast gives both branches a common type, as a combo box and a line edit do not convert to
    // each other.
    if (AIndex == 0)
        field = IsLoginPanel() ? static_cast<QWidget*>(Cmb_UserName) : Edt_Email;
    else if (AIndex == 1)
        field = IsLoginPanel() ? Edt_Password : Edt_RegPassword;
    else
        field = Edt_Confirm;
    FCallout->Prompt(field, AText);
}

void TFormLoginRegister1::DoLogin()
{
    if (!FPresenter)
        return;
    const QString email = Cmb_UserName->currentText().trimmed();
    // The password is trimmed here and in DoRegist alike. Changing only one of them would lock out
    // users whose password begins or ends with a blank.
    const QString password = Edt_Password->text().trimmed();
    // A failed check has already shown its callout through PopupPrompt, and the button stays
    // usable.
    if (!FPresenter->ValidateLogin(email, password,
                                   [this](int AIndex, const QString& AText) { PopupPrompt(AIndex, AText); }))
        return;
    // Disabled before the request starts: this blocks a second one, from the Enter key too, and an
    // answer arriving during UserLogin can still enable the button again.
    Btn_Login->setEnabled(false);
    GetProgressIndicator()->Show(RectBack());
    FPresenter->UserLogin(email, password);
}

void TFormLoginRegister1::DoRegist()
{
    if (!FPresenter)
        return;
    const QString email = Edt_Email->text().trimmed();
    const QString password = Edt_RegPassword->text().trimmed();
    const QString confirm = Edt_Confirm->text().trimmed();
    if (!FPresenter->ValidateRegister(
            email, password, [this](int AIndex, const QString& AText) { PopupPrompt(AIndex, AText); }, confirm))
        return;
    // The same order as in DoLogin: the busy state is set first, so that an early answer can undo
    // it.
    Btn_Register->setEnabled(false);
    GetProgressIndicator()->Show(RectBack());
    FPresenter->UserRegister(email, password);
}

void TFormLoginRegister1::LoginSuccess()
{
    GetProgressIndicator()->Hide();
    // mrOk skips the question in done.
    done(mrOk);
}

void TFormLoginRegister1::LoginFailure(const QString& AText)
{
    Btn_Login->setEnabled(true);
    GetProgressIndicator()->Hide();
    // An empty text means failing without a message; the dialog just becomes usable again.
    if (!AText.isEmpty())
        TAlert::Ok(AText, QStringLiteral("提示"));
}

void TFormLoginRegister1::RegisterSuccess()
{
    GetProgressIndicator()->Hide();
    Btn_Register->setEnabled(true);
    done(mrOk);
}

void TFormLoginRegister1::RegisterFailure(const QString& AText)
{
    GetProgressIndicator()->Hide();
    // The agreement may have been unticked while the request ran, so the button follows the box
    // instead of being enabled outright.
    Btn_Register->setEnabled(Chk_Agree->IsChecked());
    TAlert::Ok(AText, QStringLiteral("提示"));
}

void TFormLoginRegister1::UpdateTempUserInfoToView()
{
    if (!FPresenter)
        return;
    const TUserInfo* user = FPresenter->TempUserInfo();
    // Both a missing user and a user without a picture show the default avatar.
    Img_Avatar->SetPicture(user && !user->AvaterBitmap().isNull() ? user->AvaterBitmap()
                                                                  : FPresenter->Manager()->GetDefaultAvatar());
}

// Asks first when the dialog closes without success, the presenter wants the question and nobody
// is signed in. Any answer but Yes keeps the dialog open.
void TFormLoginRegister1::done(int r)
{
    if (r != mrOk && FPresenter && FPresenter->IsCloseBeforeAlert && !FPresenter->Manager()->CheckLogin(false)) {
        TAlert::YesNo(QStringLiteral("关闭登录，将会退出Vantplex，确定继续吗？"), QStringLiteral("提示"));
        if (TAlert::LastModalResult != mrYes)
            return;
        // Cleared after a Yes, so that a further call to done does not ask again.
        FPresenter->IsCloseBeforeAlert = false;
    }
    TFrm_Dialog::done(r);
}

void TFormLoginRegister1::DoAdditionClick()
{
    TFrmNetworkProxy proxy(nullptr);
    proxy.exec();
}

void TFormLoginRegister1::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    FCallout->raise();
    // Puts the cursor where typing goes on: with an address already filled in, that is the
    // password field.
    if (!IsLoginPanel())
        Edt_Email->setFocus();
    else if (!Cmb_UserName->currentText().isEmpty())
        Edt_Password->setFocus();
    else
        Cmb_UserName->setFocus();
    GetProgressIndicator()->Hide();
}

// Sees the events of the whole application and acts only on key and mouse presses in this window.
// A click or a Tab hides the callout; Enter submits the visible panel.
bool TFormLoginRegister1::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QEvent::Type type = AEvent->type();
    if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && IsInAccountWindow(AWatched, this)) {
        if (type == QEvent::MouseButtonPress) {
            FCallout->hide();
        } else {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                FCallout->hide();
            // While the drop-down list is open, Enter has to reach it to pick the highlighted
            // address.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Cmb_UserName->view()->isVisible()) {
                if (IsLoginPanel()) {
                    // A disabled button means a request is running, so Enter must not start
                    // another.
                    if (Btn_Login->isEnabled())
                        DoLogin();
                } else if (Chk_Agree->IsChecked() && Btn_Register->isEnabled()) {
                    DoRegist();
                }
                // Enter is swallowed even when nothing was submitted, so the focused control and
                // the dialog's own handling do not act on it as well.
                return true;
            }
        }
    }
    return TFrm_Dialog::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- abnormal account

TFormAbnormalAccount1::TFormAbnormalAccount1(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FormAbnormalAccount1"));
    Txt_Sorry = MakeAccountText(this, "Txt_Sorry", 22, "#333333", true);
    Memo_Alert = new TVantRichMemo(this);
    Memo_Alert->setObjectName(QStringLiteral("Memo_Alert"));
    // The message can be selected and copied but not edited.
    Memo_Alert->setReadOnly(true);
    Memo_Alert->setFrameShape(QFrame::NoFrame);
    Memo_Alert->setStyleSheet(QStringLiteral("QTextEdit { color: #555555; font-size: 14px; background: #F7F8FA; "
                                             "border: 1px solid #E7E7E7; border-radius: 3px; padding: 8px; }"));
    Memo_Alert->setGeometry(40, 116, 520, 220);
    resize(600, 400);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

void TFormAbnormalAccount1::InitStringResource()
{
    SetTitle(QStringLiteral("账号异常"));
    PlaceAccountText(Txt_Sorry, 40, 68, QStringLiteral("抱歉"));
}

void TFormAbnormalAccount1::SetAlertText(const QString& AText)
{
    // Set as plain text, so markup characters in the message appear literally.
    Memo_Alert->setPlainText(AText);
}

// ---------------------------------------------------------------- user information

TFormUserInfo1::TFormUserInfo1(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FormUserInfo1"));
    Img_Avatar = new TAvatarImage(this);
    Img_Avatar->setObjectName(QStringLiteral("Img_Avatar"));
    Img_Avatar->setGeometry(32, 72, 72, 72);
    Txt_Email = MakeAccountText(this, "Txt_Email", 16, "#333333", true);
    Txt_NickName = MakeAccountText(this, "Txt_NickName", 13, "#888888");
    Lab_PersonInfo = MakeAccountLink(this, "Lab_PersonInfo", 0xFF3D8FD6u, 0xFF2A6FB0u);
    Txt_ContactTitle = MakeAccountText(this, "Txt_ContactTitle", 13, "#666666");
    Txt_Contacts = MakeAccountText(this, "Txt_Contacts", 13, "#333333");
    Txt_ReviewTitle = MakeAccountText(this, "Txt_ReviewTitle", 13, "#666666");
    Txt_Received = MakeAccountText(this, "Txt_Received", 13, "#333333");
    Txt_Sent = MakeAccountText(this, "Txt_Sent", 13, "#333333");
    Lab_Logout = MakeAccountLink(this, "Lab_Logout", 0xFFE8504Fu, 0xFFD4403Fu);
    Btn_Refresh = MakeAccountButton(this, "Btn_Refresh", "ButtonRedstyle", QRect(236, 272, 92, 30));
    Btn_Close = MakeAccountButton(this, "Btn_Close", "buttonstyle", QRect(340, 272, 92, 30));

    connect(Btn_Refresh, &QPushButton::clicked, this, [this] { StartRefresh(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Lab_Logout, &TUxlabel::clicked, this, [this] {
        if (FPresenter)
            FPresenter->LogoutUser();
    });
    // The link and the avatar share this one action.
    auto openPersonInfo = [this] {
        if (FPresenter)
            FPresenter->Manager()->OpenPersonInfoUrl();
    };
    connect(Lab_PersonInfo, &TUxlabel::clicked, this, openPersonInfo);
    connect(Img_Avatar, &TAvatarImage::clicked, this, openPersonInfo);

    resize(460, 320);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
    Lab_PersonInfo->setVisible(TServiceConfig::HasWebSite());
}

TFormUserInfo1::~TFormUserInfo1()
{
    // A refresh may still be running when the dialog closes, and the indicator would stay behind.
    GetProgressIndicator()->Hide();
}

void TFormUserInfo1::InitStringResource()
{
    SetTitle(QStringLiteral("用户信息"));
    Btn_Refresh->setText(QStringLiteral("刷新"));
    Btn_Close->setText(QStringLiteral("关闭"));
    Lab_Logout->SetText(QStringLiteral("退出登录"));
    Lab_Logout->move(32, 280);
    Lab_PersonInfo->SetText(QStringLiteral("个人详细信息"));
    Lab_PersonInfo->move(124, 126);
    PlaceAccountText(Txt_ContactTitle, 32, 170, QStringLiteral("联系人"));
    PlaceAccountText(Txt_ReviewTitle, 32, 200, QStringLiteral("审阅信息"));
}

void TFormUserInfo1::SetPresenter(IMVPPresenter* APresenter)
{
    FPresenter = dynamic_cast<TUserInfoPresenter*>(APresenter);
    // A null presenter is allowed here; the fields are then blank and the counts 0.
    UpdateUserInfoToView();
}

// Redraws everything from the presenter's user. Without a user the texts are empty and the counts
// 0, so data of an earlier user does not remain visible.
void TFormUserInfo1::UpdateUserInfoToView()
{
    const TUserInfo* user = FPresenter ? FPresenter->UserInfo() : nullptr;
    const TAdditionInfo counts = user ? user->AdditionInfo() : TAdditionInfo{};
    PlaceAccountText(Txt_Email, 124, 76, user ? user->Email() : QString());
    PlaceAccountText(Txt_NickName, 124, 102, user ? user->NickName() : QString());
    QImage avatar = user ? user->AvaterBitmap() : QImage();
    // Also covers a user whose picture could not be loaded. Without a presenter the avatar stays
    // empty.
    if (avatar.isNull() && FPresenter)
        avatar = FPresenter->Manager()->GetDefaultAvatar();
    Img_Avatar->SetPicture(avatar);
    PlaceAccountText(Txt_Contacts, 112, 170, QStringLiteral(" 共%1个联系人").arg(counts.ContactCount));
    PlaceAccountText(Txt_Received, 112, 200, QStringLiteral("共收到%1条消息").arg(counts.ReceviedReview));
    PlaceAccountText(Txt_Sent, 112, 224, QStringLiteral("共发送%1条消息").arg(counts.SendReviewCount));
}

// Runs on opening and from the refresh button. The button stays disabled until RefreshSuccess or
// RefreshFailure enables it, which keeps a second request from starting.
void TFormUserInfo1::StartRefresh()
{
    GetProgressIndicator()->Show(RectBack());
    Btn_Refresh->setEnabled(false);
    if (FPresenter)
        FPresenter->RefreshUserInfo();
}

void TFormUserInfo1::RefreshSuccess()
{
    GetProgressIndicator()->Hide();
    Btn_Refresh->setEnabled(true);
    UpdateUserInfoToView();
}

// The details shown so far stay in place; only the message appears over them.
void TFormUserInfo1::RefreshFailure(const QString& AText)
{
    GetProgressIndicator()->Hide();
    Btn_Refresh->setEnabled(true);
    // On this dialog, centred, whichever window is active.
    auto* toast = new TToast(this);
    toast->SetText(AText, true, 0);
    // The size is read after SetText. In this 460 by 320 dialog, a toast of 200 by 40 goes to
    // 130,140.
    toast->move((width() - toast->width()) / 2, (height() - toast->height()) / 2);
    toast->Start();
}

void TFormUserInfo1::HideView()
{
    done(mrCancel);
}

void TFormUserInfo1::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    // Shows the data already in memory at once; the refresh started next replaces it when the
    // answer comes.
    UpdateUserInfoToView();
    StartRefresh();
}
