/*
 * Shares a picture of the current page: the dialog renders the page to a temporary PNG, uploads it
 * with the user's text and opens the chosen network's share address in the browser. The
 * constructor queues PreparePageImage, and its result, FUploadImagePath, is what btn_Share needs
 * before it does anything. The first press uploads, and DoUploadSuccess turns the reply into
 * FShareBean; once that holds an image address, further presses only open links. FUploading, the
 * progress indicator and the enabled state of the buttons change together, and EndUpload resets
 * them for both outcomes.
 */
#include "services/share/FormShare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/SysUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/JsonUtils.h"
#include "render/VantCache.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"

namespace {

// Throws when the key is missing or its value is no string; ParseWebSource catches this and gives
// up the whole reply.
QString ShareJsonText(const TJson& AObject, const char* AKey)
{
    const auto it = AObject.find(AKey);
    if (it == AObject.end() || !it->is_string())
        throw std::runtime_error("A share address is missing");
    return QString::fromStdString(it->get<std::string>());
}

QPushButton* MakeShareButton(QWidget* AParent, const char* AName, int AX)
{
    auto* button = new QPushButton(AParent);
    button->setObjectName(QLatin1String(AName));
    button->setProperty("StyleLookup", QStringLiteral("buttonstyle"));
    button->setAutoDefault(false);
    button->setGeometry(AX, 0, 110, 32);
    return button;
}

} // namespace

// =======================================================================================
// TShareBean

TShareBean TShareBean::ParseWebSource(const QString& AText)
{
    // The result is all or nothing: when just one address such as "qzone" is missing, an empty
    // bean comes back, even if the others were read. Callers therefore need to test only ImageURL
    // to know whether the reply was usable.
    try {
        const TJson reply = ParseJsonText(AText.toStdString());
        if (!reply.is_object())
            return {};
        TShareBean bean;
        bean.ImageURL = ShareJsonText(reply, "imageURL");
        const auto urls = reply.find("urls");
        if (urls == reply.end() || !urls->is_object())
            return {};
        bean.Twitter = ShareJsonText(*urls, "twitter");
        bean.Facebook = ShareJsonText(*urls, "facebook");
        bean.GooglePlus = ShareJsonText(*urls, "googlePlus");
        bean.SinaWeibo = ShareJsonText(*urls, "weibo");
        bean.QZone = ShareJsonText(*urls, "qzone");
        return bean;
    } catch (const std::exception&) {
        return {};
    }
}

QString TShareBean::AddressOf(TCouldType AType) const
{
    switch (AType) {
    case ctFacebook:
        return Facebook;
    case ctGooglePlus:
        return GooglePlus;
    case ctTwitter:
        return Twitter;
    case ctSina:
        return SinaWeibo;
    case ctQZone:
        return QZone;
    }
    // Reached only by a value outside the enumerators. Before a successful upload the addresses
    // above are empty as well.
    return QString();
}

// =======================================================================================
// TShareForm

TShareForm::TShareForm(QWidget* AOwner, TVantPageWorker* AWorker) : TFrm_Dialog(AOwner), FWorker(AWorker)
{
    setObjectName(QStringLiteral("ShareForm"));
    // The page is fixed when the dialog is created; PreparePageImage later compares it with the
    // worker's current page. Without a worker it is null and no picture is made.
    FPage = AWorker ? AWorker->CurrentPage() : nullptr;
    lbl_title = new QLabel(this);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    lbl_title->setGeometry(30, 52, 400, 24);
    edt_content = new QLineEdit(this);
    edt_content->setObjectName(QStringLiteral("edt_content"));
    edt_content->setGeometry(30, 80, 440, 32);
    // The filter lets eventFilter see the key releases of the edit, which hide the prompt after
    // typing.
    edt_content->installEventFilter(this);
    Lbl_Prompt = new QLabel(this);
    Lbl_Prompt->setObjectName(QStringLiteral("Lbl_Prompt"));
    Lbl_Prompt->setGeometry(38, 80, 400, 32);
    // The prompt lies over the edit, so mouse clicks have to pass through it to reach the edit.
    Lbl_Prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Text that comes without a key (pasted with the mouse, dropped) hides it too: the
    // prompt must never stand over the text.
    connect(edt_content, &QLineEdit::textChanged, Lbl_Prompt, [this](const QString& AText) {
        if (!AText.isEmpty())
            Lbl_Prompt->hide();
    });
    img_Upload = new QLabel(this);
    img_Upload->setObjectName(QStringLiteral("img_Upload"));
    img_Upload->setGeometry(30, 124, 440, 240);
    img_Upload->setAlignment(Qt::AlignCenter);
    img_Upload->setStyleSheet(QStringLiteral("QLabel { background: #F4F4F4; border: 1px solid #E0E0E0; }"));

    Lay_En = new QWidget(this);
    Lay_En->setObjectName(QStringLiteral("Lay_En"));
    // Both rows take the same place, so only one of them may be visible at a time.
    Lay_En->setGeometry(30, 380, 440, 32);
    btn_facebook = MakeShareButton(Lay_En, "btn_facebook", 0);
    btn_googlePlus = MakeShareButton(Lay_En, "btn_googlePlus", 120);
    btn_twitter = MakeShareButton(Lay_En, "btn_twitter", 240);
    Lay_Zh = new QWidget(this);
    Lay_Zh->setObjectName(QStringLiteral("Lay_Zh"));
    Lay_Zh->setGeometry(30, 380, 440, 32);
    btn_Sina = MakeShareButton(Lay_Zh, "btn_Sina", 0);
    btn_qZone = MakeShareButton(Lay_Zh, "btn_qZone", 120);
    // The Chinese row whatever the interface language.
    Lay_Zh->show();
    Lay_En->hide();

    const std::pair<QPushButton*, TCouldType> buttons[] = {{btn_facebook, ctFacebook},
                                                           {btn_googlePlus, ctGooglePlus},
                                                           {btn_twitter, ctTwitter},
                                                           {btn_Sina, ctSina},
                                                           {btn_qZone, ctQZone}};
    for (const auto& [button, type] : buttons) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // The handler keeps its own value after the loop has ended.
        const TCouldType network = type;
        connect(button, &QPushButton::clicked, this, [this, network] { btn_Share(network); });
    }

    resize(500, 430);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
    // The picture is made right after the current event, once the dialog exists.
    QMetaObject::invokeMethod(
        this, [this] { PreparePageImage(); }, Qt::QueuedConnection);
}

TShareForm::~TShareForm()
{
    // If the dialog goes while uploading, its request is cancelled and EndUpload is not called, so
    // the indicator is hidden here.
    if (FUploading)
        GetProgressIndicator()->Hide();
    // The temporary picture belongs to the dialog and is removed with it; the path is empty when
    // no picture was saved.
    if (!FUploadImagePath.isEmpty())
        QFile::remove(FUploadImagePath);
}

QString TShareForm::UploadImagePath()
{
    // The name is fixed, so a new picture replaces an earlier one at the same path and the files
    // do not pile up.
    return QDir(GetTempPath()).filePath(QStringLiteral("D91AA310-6A5F-4C8F-84F0-8355F6CF8F95.png"));
}

void TShareForm::InitStringResource()
{
    SetTitle(QStringLiteral("分享"));
    lbl_title->setText(QStringLiteral("想说些什么"));
    Lbl_Prompt->setText(QStringLiteral("说点什么吧..."));
    btn_facebook->setText(QStringLiteral("Facebook"));
    btn_googlePlus->setText(QStringLiteral("Google"));
    btn_twitter->setText(QStringLiteral("Twitter"));
    btn_Sina->setText(QStringLiteral("新浪微博"));
    btn_qZone->setText(QStringLiteral("QQ空间"));
}

void TShareForm::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    edt_content->setFocus();
}

bool TShareForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // On key release the typed character is already in the text, so the check sees it. The event
    // is only observed and goes on to the base class.
    if (AWatched == edt_content && AEvent->type() == QEvent::KeyRelease && !edt_content->text().isEmpty())
        Lbl_Prompt->hide();
    return TFrm_Dialog::eventFilter(AWatched, AEvent);
}

QList<QPushButton*> TShareForm::NetworkButtons() const
{
    // Holds the buttons of both rows, the hidden one included, so SetButtonsEnabled treats them
    // alike.
    return {btn_facebook, btn_googlePlus, btn_twitter, btn_Sina, btn_qZone};
}

QPushButton* TShareForm::ButtonOf(TCouldType AType) const
{
    switch (AType) {
    case ctFacebook:
        return btn_facebook;
    case ctGooglePlus:
        return btn_googlePlus;
    case ctTwitter:
        return btn_twitter;
    case ctSina:
        return btn_Sina;
    case ctQZone:
        return btn_qZone;
    }
    return nullptr;
}

void TShareForm::PreparePageImage()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each way out, including the early returns below;
    // override cursors are stacked, so every set needs its restore.
    struct TRestoreCursor {
        ~TRestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // The page must still be the worker's: the dialog may outlive a page change.
    if (!FPage || !FWorker || FWorker->CurrentPage() != FPage)
        return;
    TVantPageCacheQueryParameter query(FPage);
    // The picture shows the whole page, not just its content, on an opaque ground and at its
    // original scale.
    query.Transparent = false;
    query.OnlyContent = false;
    query.Scale = 1.0f;
    query.IncludeBorder = false;
    query.IncludeOverBoundsCom = true;
    query.IncludeComment = true;
    query.IncludeOverBoundsCommentCom = true;
    query.IncludeComData = false;
    QImage picture;
    if (const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true))
        picture = entry->GetSnapBitmap();
    // Without a picture FUploadImagePath stays empty, and btn_Share then tells the user that there
    // is nothing to share.
    if (picture.isNull())
        return;
    const QString path = UploadImagePath();
    // The old file goes first, so that a failed save cannot leave an earlier page's picture to be
    // uploaded. After a failure a partly written file is removed too.
    QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !picture.save(path, "PNG")) {
        QFile::remove(path);
        FUploadImagePath.clear();
        return;
    }
    FUploadImagePath = path;
    // Only the preview is scaled; the file keeps the full size. The label's 440 x 240 less 4
    // leaves 436 x 236, so a page of 1200 x 800 is shown at 354 x 236, limited by its height.
    img_Upload->setPixmap(QPixmap::fromImage(
        picture.scaled(img_Upload->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TShareForm::SetButtonsEnabled(bool AEnabled)
{
    for (QPushButton* button : NetworkButtons())
        button->setEnabled(AEnabled);
}

void TShareForm::btn_Share(TCouldType AType)
{
    // The file is checked again at each press, as something else may have emptied the temporary
    // folder since it was saved.
    if (FUploadImagePath.isEmpty() || !QFileInfo::exists(FUploadImagePath)) {
        TAlert::Ok(QStringLiteral("没有找到分享图片"), QStringLiteral("提示"));
        return;
    }
    // One successful upload serves every later press.
    if (!FShareBean.ImageURL.isEmpty()) {
        // Nothing is uploaded again, so the picture and text of that first upload stand for the
        // other networks as well.
        OpenExternalLink(FShareBean.AddressOf(AType));
        return;
    }
    // A press during a running upload or without a configured service does nothing.
    if (FUploading || !TServiceConfig::IsConfigured())
        return;
    // The reply arrives later, so the pressed network is kept for DoUploadSuccess to pick its
    // address.
    FCouldType = AType;
    auto* request = new THttpRequest(TServiceConfig::WebServiceURL() + QStringLiteral("/share/image"));
    request->Method = HmPOST;
    request->AddFormHeader(QStringLiteral("text"), edt_content->text().trimmed(), FhText);
    // For a file field the value is the path of the picture, not its contents.
    request->AddFormHeader(QStringLiteral("file"), FUploadImagePath, FhFile);
    // Destroying the dialog cancels the upload.
    request->AddFreeNotifySelf(this);
    QPointer<TShareForm> self(this);
    request->SuccessProc = [self](const QString& AText) {
        if (self)
            self->DoUploadSuccess(AText);
    };
    request->FailProc = [self](THttpError) {
        if (self)
            self->DoUploadFailed();
    };
    // The busy state is set before the request starts, so that an outcome, however early, finds it
    // in place and EndUpload has the last word.
    FUploading = true;
    GetProgressIndicator()->Show(this);
    SetButtonsEnabled(false);
    request->Start();
}

void TShareForm::EndUpload()
{
    FUploading = false;
    GetProgressIndicator()->Hide();
    SetButtonsEnabled(true);
}

void TShareForm::DoUploadSuccess(const QString& AText)
{
    // The busy state ends first, even when the dialog is no longer visible, because the indicator
    // is shared with other windows.
    EndUpload();
    // A reply after the dialog closed tells nothing.
    if (!isVisible())
        return;
    // The code starts at -1, so a reply without an integer code counts as a failure; only an
    // explicit 0 is a success.
    int code = -1;
    QString message;
    try {
        const TJson reply = ParseJsonText(AText.toStdString());
        const auto it = reply.is_object() ? reply.find("code") : reply.end();
        if (reply.is_object() && it != reply.end() && it->is_number_integer())
            code = it->get<int>();
        const auto text = reply.is_object() ? reply.find("message") : reply.end();
        if (reply.is_object() && text != reply.end() && text->is_string())
            message = QString::fromStdString(text->get<std::string>());
    } catch (const std::exception&) {
        code = -1;
    }
    // A refused token brings the sign-in dialog; the share can be pressed again after it.
    if (GetUserManager()->RecoverExpiredSignIn(AText))
        return;
    if (code != 0) {
        TAlert::Ok(message.isEmpty() ? QStringLiteral("分享失败") : message, QStringLiteral("提示"));
        return;
    }
    FShareBean = TShareBean::ParseWebSource(AText);
    // A reply with code 0 can still lack an address. The bean is empty in that case, so the share
    // has failed and a later press starts a new upload.
    if (FShareBean.ImageURL.isEmpty()) {
        TAlert::Ok(QStringLiteral("分享失败"), QStringLiteral("提示"));
        return;
    }
    OpenExternalLink(FShareBean.AddressOf(FCouldType));
}

void TShareForm::DoUploadFailed()
{
    EndUpload();
    // As after a success, a dialog the user has already closed shows no alert.
    if (!isVisible())
        return;
    TAlert::Ok(QStringLiteral("网络连接异常！"), QStringLiteral("提示"));
}
