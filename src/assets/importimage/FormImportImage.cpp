/*
 * Lets the user pick one picture from a local file, a web address or one of two search services,
 * and hands it out as a bitmap with its address. SelectSource decides which page is current, and
 * closing with OK goes through done, which first takes over a path or address that was typed but
 * not yet loaded. Web pictures and search cells load through TPictureFetch: download, decode on a
 * pool thread, then report back on the main thread. Its run number, raised by each Start and
 * Cancel, makes late answers of older runs harmless. GetImageBitmap and GetImageURL read whatever
 * the current source holds.
 */
#include "assets/importimage/FormImportImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <cmath>

#include "components/VantComModels.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/AppOption.h"

namespace {

const QString KFaultText = QStringLiteral("图片下载失败。");
const QString KAccept = QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8");
const QString KUserAgent = QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like "
                                          "Gecko) Chrome/43.0.2357.130 Safari/537.36");

// The one chooser shared by all dialogs of the process. It is empty until SetFileChooser fills it,
// and OpenLocalFile then uses the system's file dialog. Being a local static, it is built at its
// first use, whatever the order in which other statics are initialized.
std::function<QString(QWidget*)>& FileChooser()
{
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

// Without keyboard focus the button leaves the cursor in the line edit beside it when it is
// clicked.
QPushButton* SmallButton(QWidget* AParent, const QString& AText)
{
    auto* button = new QPushButton(AText, AParent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// =======================================================================================
// picture downloads

TPictureFetch::TPictureFetch(QObject* AOwner) : QObject(AOwner)
{
}

// Raises the run number a last time, so callbacks of a download still in progress find themselves
// outdated.
TPictureFetch::~TPictureFetch()
{
    Cancel();
}

// Ends the current run without calling OnDone. The number goes up before the download is
// cancelled, so a failure callback fired from inside that cancel is already outdated and cannot
// report a null picture. A decode already on the pool thread is not stopped; its result is dropped
// when it arrives.
void TPictureFetch::Cancel()
{
    ++FRun;
    if (FDownload) {
        FDownload->Cancel();
        FDownload = nullptr;
    }
}

// Starts a new run and gives up the one before. With FRun at 4, Cancel makes it 5 and this run's
// callbacks keep 5; a second Start makes it 6, and whatever still arrives with 5 is ignored. An
// address that is refused ends like a failed download, with a null picture.
void TPictureFetch::Start(const QString& AURL)
{
    Cancel();
    const quint64 run = FRun;
    if (!IsAllowedPictureAddress(AURL)) {
        // Reported after the caller has finished starting, as a download would be.
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                // A Cancel or another Start may come before this queued call is delivered; the old
                // report must then not reach OnDone.
                if (run == FRun)
                    Finish(QImage());
            },
            Qt::QueuedConnection);
        return;
    }
    auto* download = new TMemoryDownload(nullptr, AURL.trimmed());
    download->MaxSize = KMaxPictureBytes;
    download->AddHeader(QStringLiteral("Accept"), KAccept);
    download->AddHeader(QStringLiteral("User-Agent"), KUserAgent);
    download->AddFreeNotifySelf(this);
    // The callbacks keep the run number by value and compare it with FRun first, so progress of a
    // replaced download cannot overwrite the hint of its successor.
    download->OnProgressProc = [this, run](int APercent, qint64) {
        if (run == FRun && OnProgress)
            OnProgress(APercent);
    };
    download->OnFailedProc = [this, run] {
        if (run != FRun)
            return;
        // Cleared before Finish: OnDone may call Start again, whose Cancel would otherwise reach
        // for a download that has already ended.
        FDownload = nullptr;
        Finish(QImage());
    };
    download->OnCompleteProc = [this, run, download] {
        if (run != FRun)
            return;
        FDownload = nullptr;
        // Taken by value, because the pool job outlives this callback and must not depend on the
        // download object.
        const QByteArray bytes = download->Data();
        // Decoded on a pool thread; the result comes back while this fetch lives.
        QPointer<TPictureFetch> self(this);
        // Decoding a large picture would block the user interface. The job itself never touches
        // the fetch; it only carries the QPointer along.
        QThreadPool::globalInstance()->start([self, run, bytes] {
            const QImage picture = ReadPictureBytes(bytes);
            // Posted to the application object, not to the fetch, since the fetch may be destroyed
            // while the job runs. The QPointer is then tested in the main thread, where the fetch
            // lives, so it cannot vanish between the test and the call.
            QMetaObject::invokeMethod(
                qApp,
                [self, run, picture] {
                    if (self && run == self->FRun)
                        self->Finish(picture);
                },
                Qt::QueuedConnection);
        });
    };
    // Stored before Start: should a callback run inside Start, its reset of FDownload would
    // otherwise be overwritten with a finished download.
    FDownload = download;
    download->Start();
}

// The one way out of a run. A refused address, a failed download and undecodable bytes all arrive
// as a null picture, so OnDone needs just one test.
void TPictureFetch::Finish(const QImage& APicture)
{
    if (OnDone)
        OnDone(APicture);
}

// =======================================================================================
// previews

void TPicturePreview::SetPicture(const QImage& AValue)
{
    FPicture = AValue;
    update();
}

// Draws the picture centred and only ever shrinks it. In a 400 x 300 preview a picture of 800 x
// 400 becomes 400 x 200 and is drawn at (0, 50); one of 200 x 100 keeps its size and is drawn at
// (100, 100).
void TPicturePreview::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = FPicture.size();
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), FPicture);
}

// =======================================================================================
// result cells and grid

TVantImageGridItem::TVantImageGridItem(QWidget* AParent) : QWidget(AParent)
{
}

// Puts the cell back to its blank state and then loads the new address. The old download is
// cancelled before the test for an empty address, so a cell that is emptied cannot be filled later
// by its former picture.
void TVantImageGridItem::SetURL(const QString& AValue)
{
    FURL = AValue;
    FContentBmp = QImage();
    FDownloadStatus = TLoadingStatus::none;
    FHintText.clear();
    if (FImageDownloader)
        FImageDownloader->Cancel();
    if (AValue.isEmpty()) {
        update();
        return;
    }
    if (!FImageDownloader) {
        // Made at the first address and reused afterwards. As a child of the cell it is destroyed
        // with it, which also ends its download; that is why the callbacks may capture the cell.
        FImageDownloader = new TPictureFetch(this);
        FImageDownloader->OnProgress = [this](int APercent) {
            FDownloadStatus = TLoadingStatus::loading;
            FHintText = QStringLiteral("下载%1%").arg(APercent);
            update();
        };
        // Sets picture, status and hint together, since paintEvent chooses between picture and
        // text from all three.
        FImageDownloader->OnDone = [this](const QImage& APicture) {
            FContentBmp = APicture;
            FDownloadStatus = APicture.isNull() ? TLoadingStatus::failed : TLoadingStatus::success;
            FHintText = APicture.isNull() ? KFaultText : QString();
            update();
        };
    }
    // Set before Start, so that a report from the fetch replaces this first hint and not the other
    // way round.
    FDownloadStatus = TLoadingStatus::loading;
    FHintText = QStringLiteral("下载0%");
    FImageDownloader->Start(AValue);
    update();
}

void TVantImageGridItem::SetIsSelected(bool AValue)
{
    FIsSelected = AValue;
    update();
}

// Paints the ground, the border (its colour shows the selection) and then either the picture or a
// hint. A cell without an address has status none and stays an empty frame.
void TVantImageGridItem::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFEFEFEFu));
    painter.drawRoundedRect(whole.adjusted(2, 2, -2, -2), 5, 5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(FIsSelected ? 0xFFD73300u : 0xFFA0A0A0u), 2));
    // A pen of width 2 covers one pixel on either side of its path; the inset of 1 keeps the whole
    // stroke inside the widget.
    painter.drawRoundedRect(whole.adjusted(1, 1, -1, -1), 5, 5);
    const QRectF area = whole.adjusted(7, 7, -7, -7);
    QString text;
    if (FDownloadStatus == TLoadingStatus::loading || FDownloadStatus == TLoadingStatus::failed)
        text = FHintText;
    else if (FDownloadStatus == TLoadingStatus::success && FContentBmp.width() == 0)
        text = KFaultText;
    if (FDownloadStatus == TLoadingStatus::success && FContentBmp.width() > 0) {
        // Unlike the preview, a cell also enlarges: in an area of 200 x 100 a picture of 50 x 50
        // is drawn as 100 x 100, centred.
        const QSizeF size = QSizeF(FContentBmp.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, FContentBmp);
    } else if (!text.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
}

// Acts on the press, not on the release. Qt sends a press before a double click, so OnClick has
// already run when OnDoubleClick comes.
void TVantImageGridItem::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && OnClick)
        OnClick(this);
}

void TVantImageGridItem::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && OnDoubleClick)
        OnDoubleClick(this);
}

TVantImageGird::TVantImageGird(QWidget* AParent, int AMargin, int ASpacing)
    : QWidget(AParent), FMargin(AMargin), FSpacing(ASpacing)
{
}

// Cuts the area into three columns and two rows, listed row by row. For 340 x 230 with margin 10
// and spacing 10, w = (340 - 20 - 20) / 3 = 100 and h = (230 - 20 - 10) / 2 = 100; index 4 is row
// 1, column 1, at (120, 120).
QList<QRectF> TVantImageGird::CellRects(const QSizeF& ASize, int AMargin, int ASpacing)
{
    const qreal w = (ASize.width() - 2 * AMargin - 2 * ASpacing) / 3;
    const qreal h = (ASize.height() - 2 * AMargin - ASpacing) / 2;
    QList<QRectF> rects;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            rects << QRectF(AMargin + column * (w + ASpacing), AMargin + row * (h + ASpacing), w, h);
    return rects;
}

// Deletes the cells at once, and their running downloads end with them. It must not be called from
// a cell's own event handler, which would return into a deleted object. Afterwards Selected gives
// nullptr until the next Fill.
void TVantImageGird::Clear()
{
    qDeleteAll(FItems);
    FItems.clear();
}

// Replaces the cells with six new ones, however many addresses come. With four addresses the last
// two cells stay blank but can still be selected; addresses after the sixth are ignored. The first
// cell starts selected, so OK has a choice without a click.
void TVantImageGird::Fill(const QStringList& AURLs)
{
    Clear();
    for (int i = 0; i < 6; ++i) {
        auto* item = new TVantImageGridItem(this);
        // Selecting one cell deselects the rest in the same pass, which keeps at most one cell
        // selected, as Selected expects.
        item->OnClick = [this](TVantImageGridItem* AItem) {
            for (TVantImageGridItem* other : std::as_const(FItems))
                other->SetIsSelected(other == AItem);
        };
        item->OnDoubleClick = [this](TVantImageGridItem* AItem) {
            for (TVantImageGridItem* other : std::as_const(FItems))
                other->SetIsSelected(other == AItem);
            // Runs a copy of the handler, so it stays alive even if OnDoubleClick is replaced
            // while it runs.
            if (auto proc = OnDoubleClick)
                proc();
        };
        FItems << item;
    }
    FItems.first()->SetIsSelected(true);
    Place();
    for (int i = 0; i < FItems.size() && i < AURLs.size(); ++i)
        FItems.at(i)->SetURL(AURLs.at(i));
    // Children added to a widget that is already visible stay hidden until they are shown
    // explicitly.
    for (TVantImageGridItem* item : std::as_const(FItems))
        item->show();
}

TVantImageGridItem* TVantImageGird::Selected() const
{
    for (TVantImageGridItem* item : FItems)
        if (item->IsSelected())
            return item;
    return nullptr;
}

// Indexes the six rectangles by cell, so FItems must never hold more than six. Fill calls it for
// new cells and resizeEvent for a changed size.
void TVantImageGird::Place()
{
    const QList<QRectF> rects = CellRects(QSizeF(size()), FMargin, FSpacing);
    for (int i = 0; i < FItems.size(); ++i)
        FItems.at(i)->setGeometry(rects.at(i).toRect());
}

void TVantImageGird::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Place();
}

// =======================================================================================
// source buttons

TPressedButton::TPressedButton(QWidget* AParent, const QString& ACaption, const QString& AIcon, TImageFrom AFrom)
    : QWidget(AParent), FCaption(ACaption), FIcon(AIcon), FFrom(AFrom)
{
    setFixedHeight(100);
    setCursor(Qt::PointingHandCursor);
}

void TPressedButton::SetSelected(bool AValue)
{
    FSelected = AValue;
    update();
}

// Stacks icon, a gap of 8 and caption, and centres the block vertically.
void TPressedButton::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (FSelected)
        painter.fillRect(rect(), QColor::fromRgba(0xFF41C7DBu));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const int textHeight = painter.fontMetrics().height();
    // The selected state has its own picture, named with the suffix "_Select". When no picture is
    // found, the icon counts as 0 x 0 and the caption is still drawn.
    const QImage* icon = TResourceManager::GetPicRes(FSelected ? FIcon + QStringLiteral("_Select") : FIcon);
    const QSize iconSize = icon ? icon->size().scaled(40, 40, Qt::KeepAspectRatio) : QSize(0, 0);
    // With height 100, an icon of 40 x 40 and a text height of 15, top is (100 - 40 - 8 - 15) / 2
    // = 18 in whole numbers, and the caption starts at 66.
    const int top = (height() - iconSize.height() - 8 - textHeight) / 2;
    if (icon)
        painter.drawImage(QRect(QPoint((width() - iconSize.width()) / 2, top), iconSize), *icon);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, top + iconSize.height() + 8, width(), textHeight), Qt::AlignCenter, FCaption);
}

// Only reports the click; SelectSource sets the highlight, so the buttons and the visible page
// change together.
void TPressedButton::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && OnClick)
        OnClick(this);
}

// =======================================================================================
// the dialog

TFrm_ImportImage::TFrm_ImportImage(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    // Needed before the buttons are made, because the loop below asks it which search services
    // have an address.
    FServices = TImageSearchServices::FromSettings();
    // Both From values must be set before MakeSearchPage, which takes the object names and the
    // target of the paging buttons from them.
    FFlickr.From = IfFlickr;
    FGoogle.From = IfGoogle;
    QVBoxLayout* content = AddClientContent(this, QMargins(0, 0, 0, 0));
    QWidget* client = content->parentWidget();
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    content->addLayout(row, 1);

    auto* bar = new QWidget(client);
    bar->setObjectName(QStringLiteral("Rectangle_LeftToolBar"));
    bar->setFixedWidth(100);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF3));
    bar->setPalette(palette);
    auto* buttons = new QVBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    row->addWidget(bar);

    FPages = new QStackedWidget(client);
    row->addWidget(FPages, 1);
    Lay_Local = MakeLocalPage();
    Lay_Web = MakeWebPage();
    FPages->addWidget(Lay_Local);
    FPages->addWidget(Lay_Web);
    // Both search pages are built even when a service has no button, so their widgets can be used
    // without null tests.
    FPages->addWidget(MakeSearchPage(FFlickr));
    FPages->addWidget(MakeSearchPage(FGoogle));

    struct TSourceButton {
        TImageFrom From;
        const char* Caption;
        const char* Icon;
    };
    const QList<TSourceButton> chinese{{IfLocal, "文件", "File"},
                                       {IfWeb, "图片链接", "Web"},
                                       {IfFlickr, "Flickr", "flickr"},
                                       {IfGoogle, "Google", "Google"}};
    const QList<TSourceButton> other{{IfFlickr, "Flickr", "flickr"},
                                     {IfWeb, "图片链接", "Web"},
                                     {IfLocal, "文件", "File"},
                                     {IfGoogle, "Google", "Google"}};
    // The interface language changes only the order of the buttons. The file and web buttons are
    // never left out, so SelectSource always has the file button to fall back on.
    for (const TSourceButton& source : IsChineseUILanguage() ? chinese : other) {
        // A search service without its address has no button.
        if ((source.From == IfFlickr && !FServices.HasPhoto()) || (source.From == IfGoogle && !FServices.HasImage()))
            continue;
        auto* button =
            new TPressedButton(bar, QString::fromUtf8(source.Caption), QLatin1String(source.Icon), source.From);
        button->OnClick = [this](TPressedButton* AButton) { SelectSource(AButton->ImageFrom()); };
        buttons->addWidget(button);
        FButtons << button;
    }
    buttons->addStretch(1);

    auto* checks = new QHBoxLayout();
    checks->setContentsMargins(110, 6, 10, 0);
    Chk_IsOriginSize = new QCheckBox(client);
    Chk_IsOriginSize->setChecked(true);
    Chk_IsCompress = new QCheckBox(QStringLiteral("压缩图片尺寸"), client);
    Chk_IsCompress->setVisible(false);
    checks->addWidget(Chk_IsOriginSize);
    checks->addWidget(Chk_IsCompress);
    checks->addStretch(1);
    content->addLayout(checks);
    connect(Chk_IsCompress, &QCheckBox::toggled, this, [this](bool AChecked) { CompressChanged(AChecked); });
    // Gives Chk_IsOriginSize its text, which was left empty when the box was made.
    SetIsCompress(false);

    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1280, 800);
    const int width = static_cast<int>(std::lround(screen.width() * 3.0 / 5));
    // Three fifths of the screen's width and 3.2 fifths of its height, but at least 600 high. A
    // screen of 1920 x 1080 gives 1152 x 691; on 1280 x 800 the height would be 512 and becomes
    // 600.
    const int height = std::max(600, static_cast<int>(std::lround(screen.height() * 3.2 / 5)));
    resize(width, height);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StEscape});
    SetTitle(QStringLiteral("导入图片"));
}

// The requests' callbacks point into FFlickr and FGoogle, members of this dialog, so running
// requests are cancelled while those still exist. Both callbacks reset Request, so a finished one
// is not touched here.
TFrm_ImportImage::~TFrm_ImportImage()
{
    for (TSearchPage* page : {&FFlickr, &FGoogle})
        if (page->Request)
            page->Request->Cancel();
}

// The preview and the big open button take turns in the same space: LoadLocalFile shows the
// preview after a success and the button after a failed decode.
QWidget* TFrm_ImportImage::MakeLocalPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("Lay_Local"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout();
    Edit_Local = new QLineEdit(page);
    // A typed or pasted path is taken with Enter, checked like a browsed one.
    connect(Edit_Local, &QLineEdit::returnPressed, this, [this] { LoadLocalFile(Edit_Local->text()); });
    auto* browse = SmallButton(page, QStringLiteral("浏览..."));
    browse->setToolTip(QStringLiteral("浏览..."));
    connect(browse, &QPushButton::clicked, this, [this] { OpenLocalFile(); });
    top->addWidget(Edit_Local, 1);
    top->addWidget(browse);
    column->addLayout(top);
    Image_Local = new TPicturePreview(page);
    Btn_OpenImageFile = new QPushButton(QStringLiteral("打开图片文件"), page);
    Btn_OpenImageFile->setMinimumSize(200, 120);
    Btn_OpenImageFile->setFlat(true);
    if (QImage* icon = TResourceManager::GetPicRes(QStringLiteral("File")))
        Btn_OpenImageFile->setIcon(QIcon(QPixmap::fromImage(*icon)));
    Btn_OpenImageFile->setIconSize(QSize(64, 64));
    connect(Btn_OpenImageFile, &QPushButton::clicked, this, [this] { OpenLocalFile(); });
    column->addWidget(Image_Local, 1);
    column->addWidget(Btn_OpenImageFile, 1, Qt::AlignCenter);
    Image_Local->hide();
    return page;
}

// Builds the page and the one fetch it reuses for each download. The fetch is a child of the
// dialog, so its callbacks cannot outlive the widgets they change.
QWidget* TFrm_ImportImage::MakeWebPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("Lay_Web"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout();
    Edit_Web = new QLineEdit(page);
    Edit_Web->setPlaceholderText(QStringLiteral("https://"));
    auto* download = SmallButton(page, QStringLiteral("下载图片"));
    download->setToolTip(QStringLiteral("下载图片"));
    connect(download, &QPushButton::clicked, this, [this] { SubmitPage(); });
    connect(Edit_Web, &QLineEdit::returnPressed, this, [this] { SubmitPage(); });
    top->addWidget(Edit_Web, 1);
    top->addWidget(download);
    column->addLayout(top);
    Label_Web = new QLabel(page);
    Label_Web->setAlignment(Qt::AlignCenter);
    Image_Web = new TPicturePreview(page);
    Image_Web->hide();
    column->addWidget(Label_Web);
    column->addWidget(Image_Web, 1);
    FWebFetch = new TPictureFetch(this);
    FWebFetch->OnProgress = [this](int APercent) {
        Label_Web->setText(QStringLiteral("下载%1%").arg(APercent));
        Label_Web->show();
    };
    FWebFetch->OnDone = [this](const QImage& APicture) {
        FWebPicture = APicture;
        // Remembers which address the picture came from. TakeTypedSource compares it with the edit
        // to tell whether OK needs another download.
        FWebPictureURL = APicture.isNull() ? QString() : FWebFetchURL;
        // The wish to close is used up by this one result, success or not. After a failure the
        // dialog stays open, and a later download started with the button does not close it
        // unexpectedly.
        const bool closeNow = std::exchange(FOkAfterDownload, false) && !APicture.isNull();
        if (APicture.isNull()) {
            Image_Web->hide();
            Label_Web->setText(KFaultText);
            Label_Web->show();
            return;
        }
        Label_Web->hide();
        Image_Web->SetPicture(APicture);
        Image_Web->show();
        // Comes last, because done asks TakeTypedSource again: FWebPicture and FWebPictureURL must
        // already be set for it to accept the address and let the dialog close.
        if (closeNow)
            done(mrOk);
    };
    return page;
}

// Fills in the widgets of one search page. The page passed in must live as long as the dialog,
// since Search later keeps its address in callbacks.
QWidget* TFrm_ImportImage::MakeSearchPage(TSearchPage& APage)
{
    auto* page = new QWidget(FPages);
    APage.Page = page;
    const bool photo = APage.From == IfFlickr;
    page->setObjectName(photo ? QStringLiteral("Lay_Flickr") : QStringLiteral("Lay_Google"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout();
    APage.Edit = new QLineEdit(page);
    APage.Search = SmallButton(page, QStringLiteral("搜索"));
    top->addWidget(APage.Edit, 1);
    top->addWidget(APage.Search);
    column->addLayout(top);
    APage.Grid = new TVantImageGird(page, 10, 10);
    APage.Grid->setObjectName(photo ? QStringLiteral("Rectangle_Flikr_Images")
                                    : QStringLiteral("Rectangle_Google_Images"));
    // The grid selects the cell before it calls this, so the double-clicked picture is the one
    // that is imported.
    APage.Grid->OnDoubleClick = [this] { done(mrOk); };
    column->addWidget(APage.Grid, 1);
    auto* bottom = new QHBoxLayout();
    APage.Busy = new QLabel(QStringLiteral("…"), page);
    APage.Fault = new QLabel(KFaultText, page);
    APage.Previous = SmallButton(page, QStringLiteral("<"));
    APage.Next = SmallButton(page, QStringLiteral(">"));
    APage.Previous->setEnabled(false);
    APage.Next->setEnabled(false);
    APage.Busy->hide();
    APage.Fault->hide();
    bottom->addWidget(APage.Busy);
    bottom->addWidget(APage.Fault);
    bottom->addStretch(1);
    bottom->addWidget(APage.Previous);
    bottom->addWidget(APage.Next);
    column->addLayout(bottom);
    // Copied for the lambdas of the paging buttons, so each pair stays tied to its own page. The
    // search button and Enter go through SubmitPage, which follows the current source instead.
    const TImageFrom from = APage.From;
    connect(APage.Search, &QPushButton::clicked, this, [this] { SubmitPage(); });
    connect(APage.Edit, &QLineEdit::returnPressed, this, [this] { SubmitPage(); });
    connect(APage.Previous, &QPushButton::clicked, this, [this, from] { PreviousPage(from); });
    connect(APage.Next, &QPushButton::clicked, this, [this, from] { NextPage(from); });
    return page;
}

void TFrm_ImportImage::SetIsCompress(bool AValue)
{
    FIsCompress = AValue;
    Chk_IsOriginSize->setText(AValue ? QStringLiteral("按照图片实际比例载入") : QStringLiteral("按照图片原始大小载入"));
}

void TFrm_ImportImage::SetIsMoilbeProject(bool AValue)
{
    FIsMoilbeProject = AValue;
    Chk_IsCompress->setVisible(AValue);
}

// Brings in the stored choices before each show. A stored source that has no button ends as the
// local file page.
void TFrm_ImportImage::PrepareShow()
{
    TAppOption& options = GetAppOption();
    SelectSource(options.GetImportImageFrom());
    Chk_IsOriginSize->setChecked(options.GetImportImageComIsOriginSize());
    const QSignalBlocker block(Chk_IsCompress);
    Chk_IsCompress->setChecked(options.GetImportImageComIsCompress());
    FIsNeedTriggerChkCompressChange = true;
}

bool TFrm_ImportImage::ShowModal()
{
    PrepareShow();
    return exec() == mrOk;
}

// Makes a source current: highlight, visible page, focus and the stored option. If the wanted
// source has no button, IfLocal is taken and stored in its place, so FSource always names a page
// the user can reach.
void TFrm_ImportImage::SelectSource(TImageFrom AFrom)
{
    // A download asked for by 确定 on another source no longer closes the dialog.
    FOkAfterDownload = false;
    TPressedButton* chosen = nullptr;
    for (TPressedButton* button : std::as_const(FButtons))
        if (button->ImageFrom() == AFrom)
            chosen = button;
    if (!chosen) {
        AFrom = IfLocal;
        for (TPressedButton* button : std::as_const(FButtons))
            if (button->ImageFrom() == IfLocal)
                chosen = button;
    }
    for (TPressedButton* button : std::as_const(FButtons))
        button->SetSelected(button == chosen);
    FSource = AFrom;
    GetAppOption().SetImportImageFrom(AFrom);
    switch (AFrom) {
    case IfLocal:
        FPages->setCurrentWidget(Lay_Local);
        break;
    case IfWeb:
        FPages->setCurrentWidget(Lay_Web);
        Edit_Web->setFocus();
        break;
    case IfFlickr:
    case IfGoogle:
        FPages->setCurrentWidget(SearchPage(AFrom).Page);
        SearchPage(AFrom).Edit->setFocus();
        break;
    }
}

// The common action of the download and search buttons and of Enter; FSource decides which page it
// works on.
void TFrm_ImportImage::SubmitPage()
{
    if (FSource == IfWeb) {
        // While a download runs, further presses are ignored and do not start it over.
        if (Edit_Web->text().trimmed().isEmpty() || IsWebLoading())
            return;
        Label_Web->setText(QString());
        Label_Web->show();
        Image_Web->hide();
        DownloadWebImage();
        return;
    }
    if (FSource != IfFlickr && FSource != IfGoogle)
        return;
    TSearchPage& page = SearchPage(FSource);
    if (page.Edit->text().isEmpty())
        return;
    // The paging buttons reuse this stored text, so editing the field without submitting it does
    // not change the search they move through.
    page.SearchText = page.Edit->text();
    Search(page);
}

// The index is raised first because Search builds the address from it. Both paging buttons go off
// until SearchDone decides about them.
void TFrm_ImportImage::NextPage(TImageFrom AFrom)
{
    TSearchPage& page = SearchPage(AFrom);
    if (page.IsLoading)
        return;
    ++page.PageIndex;
    page.Previous->setEnabled(false);
    page.Next->setEnabled(false);
    Search(page);
}

void TFrm_ImportImage::PreviousPage(TImageFrom AFrom)
{
    // Page numbers start at 0, and the test here keeps the index from going below it.
    TSearchPage& page = SearchPage(AFrom);
    if (page.IsLoading || page.PageIndex == 0)
        return;
    --page.PageIndex;
    page.Previous->setEnabled(false);
    page.Next->setEnabled(false);
    Search(page);
}

// Starts one request for the page's text and index. IsLoading allows one at a time per page, which
// is why a single Request pointer is enough.
void TFrm_ImportImage::Search(TSearchPage& APage)
{
    if (APage.IsLoading)
        return;
    // The old results go at once, along with their downloads. While the search runs nothing is
    // selected, so GetImageBitmap returns nullptr for this page.
    APage.Grid->Clear();
    const bool photo = APage.From == IfFlickr;
    APage.LastURL = photo ? PhotoSearchURL(FServices, APage.SearchText, APage.PageIndex, APage.PageSize)
                          : ImageSearchURL(FServices, APage.SearchText, APage.PageIndex, APage.PageSize);
    APage.IsLoading = true;
    APage.Busy->show();
    APage.Fault->hide();
    auto* request = new THttpRequest(nullptr, APage.LastURL);
    request->AddFreeNotifySelf(this);
    // The callbacks get the address of the page struct, a member of the dialog, and not the
    // reference parameter of this call.
    TSearchPage* page = &APage;
    const QString host = FServices.PhotoPictureHost;
    request->SuccessProc = [this, page, photo, host](const QString& AText) {
        page->Request = nullptr;
        // A reply above the limit is not parsed at all; it ends like a search without results.
        if (AText.size() > KMaxSearchReplyBytes) {
            SearchDone(*page, QStringList(), false);
            return;
        }
        SearchDone(*page, photo ? ReadPhotoSearchReply(AText, host) : ReadImageSearchReply(AText), false);
    };
    request->FailProc = [this, page](THttpError) {
        page->Request = nullptr;
        SearchDone(*page, std::nullopt, true);
    };
    // Stored before Start, as the callbacks reset it; the other order could leave a finished
    // request behind.
    APage.Request = request;
    request->Start();
}

// Ends the loading state on every path, or the page would refuse all further searches. A failed
// request gives the paging buttons back: with PageIndex 1 both are on, with 0 only Next. An absent
// list and an empty one are treated alike.
void TFrm_ImportImage::SearchDone(TSearchPage& APage, const std::optional<QStringList>& AList, bool AFailed)
{
    APage.IsLoading = false;
    APage.Busy->hide();
    if (AFailed) {
        APage.Fault->show();
        APage.Next->setEnabled(true);
        APage.Previous->setEnabled(APage.PageIndex > 0);
        return;
    }
    if (!AList || AList->isEmpty()) {
        APage.Fault->show();
        return;
    }
    APage.Grid->Fill(*AList);
    APage.Next->setEnabled(true);
    APage.Previous->setEnabled(APage.PageIndex > 0);
}

// Drops the former picture before loading, so it cannot be imported under the new address. The
// address is kept apart from the edit, whose text may change while the download runs.
void TFrm_ImportImage::DownloadWebImage()
{
    FWebPicture = QImage();
    FWebPictureURL.clear();
    FWebFetchURL = Edit_Web->text().trimmed();
    FWebFetch->Start(FWebFetchURL);
}

// Tells done whether the dialog may close with OK. An empty field, or one that still matches the
// loaded picture, passes at once. A new local path is loaded right here and decides by its
// success; a new web address answers false and closes the dialog later, through the fetch's
// OnDone.
bool TFrm_ImportImage::TakeTypedSource()
{
    if (FSource == IfLocal) {
        const QString typed = Edit_Local->text().trimmed();
        if (typed.isEmpty() || (!FLocalPicture.isNull() && typed == FLocalPicturePath))
            return true;
        return LoadLocalFile(typed);
    }
    if (FSource == IfWeb) {
        const QString typed = Edit_Web->text().trimmed();
        if (typed.isEmpty() || (!FWebPicture.isNull() && typed == FWebPictureURL))
            return true;
        // The download runs on; the dialog closes when it brings the picture.
        FOkAfterDownload = true;
        // If a download is already running, this call does nothing and the flag alone makes that
        // download close the dialog.
        SubmitPage();
        return false;
    }
    return true;
}

// Can refuse to close, but only for OK; any other result closes without looking at the typed text.
void TFrm_ImportImage::done(int AResult)
{
    if (AResult == mrOk && !TakeTypedSource())
        return;
    // A download may still be running when the dialog closes; without the flag its arrival only
    // updates the page and does not call done again.
    FOkAfterDownload = false;
    TFrm_Dialog::done(AResult);
}

// Replaces the file dialog for all import dialogs. An empty function brings the system's dialog
// back.
void TFrm_ImportImage::SetFileChooser(std::function<QString(QWidget*)> AChooser)
{
    FileChooser() = std::move(AChooser);
}

void TFrm_ImportImage::OpenLocalFile()
{
    QString path;
    if (FileChooser())
        path = FileChooser()(this);
    else
        path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Image files (*.jpg *.png)"));
    // A cancelled choice gives an empty path, which is turned down without a message.
    LoadLocalFile(path);
}

// True only when the file has become the current picture. A file refused by the checks leaves the
// earlier picture in place, while one that passes them and then fails to decode clears it and
// brings the open button back.
bool TFrm_ImportImage::LoadLocalFile(const QString& APath)
{
    // "file://" addresses (a path pasted from a file manager) are local paths too.
    const QString path =
        APath.trimmed().startsWith(QLatin1String("file:")) ? QUrl(APath.trimmed()).toLocalFile() : APath.trimmed();
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    // A path that ends in a slash, such as "C:/photos/", has no file name; the message then shows
    // the whole path.
    const QString name = file.fileName().isEmpty() ? path : file.fileName();
    QString refusal;
    // The order matters: each test relies on the ones before it, and the image reader opens the
    // path only once it is known to be a regular file.
    if (!file.exists())
        refusal = QStringLiteral("找不到文件“%1”，请检查路径是否正确。").arg(name);
    else if (file.isDir())
        refusal = QStringLiteral("“%1”不是图片文件，而是一个文件夹。").arg(name);
    // A device or a pipe is not read at all (reading may never end).
    else if (!file.isFile() || !QImageReader(path).canRead())
        refusal = QStringLiteral("“%1”不是可以导入的图片，请选择 PNG、JPG 等格式的图片文件。").arg(name);
    // Some decoders read the whole file first: a file larger than any picture it may become
    // is not read.
    else if (file.size() > MaxPictureFileBytes)
        refusal = QStringLiteral("“%1”太大，无法作为图片导入。").arg(name);
    if (!refusal.isEmpty()) {
        TAlert::Ok(refusal, QStringLiteral("提示"));
        return false;
    }
    const QImage picture = ReadPictureFile(path);
    if (picture.isNull()) {
        FLocalPicture = QImage();
        FLocalPicturePath.clear();
        Image_Local->hide();
        Btn_OpenImageFile->show();
        TAlert::Ok(QStringLiteral("导入图片出现异常，请检查文件是否被占用。"), QStringLiteral("提示"));
        return false;
    }
    FLocalPicture = picture;
    FLocalPicturePath = path;
    Image_Local->SetPicture(picture);
    Image_Local->show();
    Edit_Local->setText(path);
    Btn_OpenImageFile->hide();
    return true;
}

// Stores the choice, then asks back in a single case: the box was unticked, the project is a
// mobile one and PrepareShow has run. Ticking never asks.
void TFrm_ImportImage::CompressChanged(bool AChecked)
{
    GetAppOption().SetImportImageComIsCompress(AChecked);
    FIsCompress = AChecked;
    if (!FIsNeedTriggerChkCompressChange || AChecked || !FIsMoilbeProject)
        return;
    TAlert::YesNo(QStringLiteral("如果你过多地使用大尺寸图片，会影响原型的演示性能。\r\n"
                                 "强烈建议勾选''压缩图片尺寸''的选项。\r\n\r\n"
                                 "你仍然要取消图片尺寸压缩吗？"),
                  QStringLiteral("警告"));
    if (TAlert::LastModalResult == mrNo) {
        FIsCompress = true;
        // The signal is held back so that ticking the box again does not run this method a second
        // time; the flag and the option are therefore set by hand.
        const QSignalBlocker block(Chk_IsCompress);
        Chk_IsCompress->setChecked(true);
        GetAppOption().SetImportImageComIsCompress(true);
    }
}

// Gives the caller its own copy of the current source's picture, or nullptr when there is none:
// nothing loaded, a download still running or failed, or no cell selected.
std::unique_ptr<QImage> TFrm_ImportImage::GetImageBitmap()
{
    QImage picture;
    switch (FSource) {
    case IfLocal:
        picture = FLocalPicture;
        break;
    case IfWeb:
        picture = FWebPicture;
        break;
    case IfFlickr:
    case IfGoogle:
        if (TVantImageGridItem* item = SearchPage(FSource).Grid->Selected())
            picture = item->ContentBmp();
        break;
    }
    if (picture.isNull())
        return nullptr;
    auto result = std::make_unique<QImage>(picture.copy());
    // Needs a limit with both sides above 0, and one side of the picture beyond it. With a limit
    // of 320 x 480, a picture of 640 x 300 is compressed for its width, and one of 300 x 400 stays
    // as it is.
    if (FIsCompress && FCompressSize.isValid() && !FCompressSize.isEmpty() &&
        (result->width() > FCompressSize.width() || result->height() > FCompressSize.height()))
        CompressBitmap(*result, QSizeF(FCompressSize), true);
    return result;
}

// For a file or web picture the address is given only when the picture is there. A search cell
// gives its address whatever the state of its download.
QString TFrm_ImportImage::GetImageURL()
{
    switch (FSource) {
    case IfLocal:
        return FLocalPicture.isNull() ? QString() : Edit_Local->text();
    case IfWeb:
        return FWebPicture.isNull() ? QString() : Edit_Web->text().trimmed();
    case IfFlickr:
    case IfGoogle:
        if (TVantImageGridItem* item = SearchPage(FSource).Grid->Selected())
            return item->URL();
        return QString();
    }
    return QString();
}

// Registers this dialog behind IImportImageDialog, so code that opens it needs only the interface.
// Each call of the factory makes a new dialog, owned by the returned pointer.
void InstallImportImageDialog()
{
    SetImportImageDialogFactory([](QWidget* AOwner) -> std::unique_ptr<IImportImageDialog> {
        return std::make_unique<TFrm_ImportImage>(AOwner);
    });
}
