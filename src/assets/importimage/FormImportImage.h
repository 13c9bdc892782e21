#pragma once
// The image import dialog: one picture for an image or a cover flow, from a local file, a
// web address, or one of the two picture search services (shown only when their
// addresses are set). Downloads go through the HTTP layer, off the UI thread, capped in
// size, and are decoded on a pool thread.

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "assets/importimage/ImageSearchReplies.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/VantTypes.h"
#include "foundation/forms/DialogForm.h"
#include "foundation/http/HttpServices.h"

class QPushButton;
class QStackedWidget;

// A picture fitted into the widget, centred, never enlarged.
class TPicturePreview : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FPicture;
};

// The state of one search result cell.
enum class TLoadingStatus { none, loading, failed, success };

// Downloads a picture into memory and decodes it on a pool thread. Reports on the UI
// thread while its owner lives: progress, then the picture (null when it failed).
class TPictureFetch : public QObject {
    Q_OBJECT
public:
    explicit TPictureFetch(QObject* AOwner);
    ~TPictureFetch() override;
    void Start(const QString& AURL);
    void Cancel();
    bool IsRunning() const { return FDownload != nullptr; }
    std::function<void(int APercent)> OnProgress;
    std::function<void(const QImage& APicture)> OnDone;

private:
    void Finish(const QImage& APicture);
    QPointer<TMemoryDownload> FDownload;
    quint64 FRun = 0;
};

// One result cell: its address, its picture once downloaded, selection.
class TVantImageGridItem : public QWidget {
    Q_OBJECT
public:
    explicit TVantImageGridItem(QWidget* AParent);
    const QString& URL() const { return FURL; }
    // Starts the cell's download (nothing for an empty address).
    void SetURL(const QString& AValue);
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool AValue);
    TLoadingStatus DownloadStatus() const { return FDownloadStatus; }
    const QImage& ContentBmp() const { return FContentBmp; }
    const QString& HintText() const { return FHintText; }
    std::function<void(TVantImageGridItem*)> OnClick;
    std::function<void(TVantImageGridItem*)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    bool FIsSelected = false;
    QString FURL;
    QString FHintText;
    QImage FContentBmp;
    TLoadingStatus FDownloadStatus = TLoadingStatus::none;
    TPictureFetch* FImageDownloader = nullptr;
};

// Six result cells, three in each of two rows.
class TVantImageGird : public QWidget {
    Q_OBJECT
public:
    TVantImageGird(QWidget* AParent, int AMargin, int ASpacing);
    void Clear();
    // Six cells, the first selected, given the addresses in order.
    void Fill(const QStringList& AURLs);
    const QList<TVantImageGridItem*>& Items() const { return FItems; }
    TVantImageGridItem* Selected() const;
    // The cell rectangles for the grid's size.
    static QList<QRectF> CellRects(const QSizeF& ASize, int AMargin, int ASpacing);
    std::function<void()> OnDoubleClick;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Place();
    int FMargin;
    int FSpacing;
    QList<TVantImageGridItem*> FItems;
};

// A source button of the left bar: icon above caption, the accent fill when selected.
class TPressedButton : public QWidget {
    Q_OBJECT
public:
    TPressedButton(QWidget* AParent, const QString& ACaption, const QString& AIcon, TImageFrom AFrom);
    TImageFrom ImageFrom() const { return FFrom; }
    bool IsSelected() const { return FSelected; }
    void SetSelected(bool AValue);
    std::function<void(TPressedButton*)> OnClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QString FCaption;
    QString FIcon;
    TImageFrom FFrom;
    bool FSelected = false;
};

class TFrm_ImportImage : public TFrm_Dialog, public IImportImageDialog {
    Q_OBJECT
public:
    explicit TFrm_ImportImage(QWidget* AOwner);
    ~TFrm_ImportImage() override;

    // IImportImageDialog
    void SetIsCompress(bool AValue) override;
    void SetCompressSize(const QSize& AValue) override { FCompressSize = AValue; }
    void SetIsMoilbeProject(bool AValue) override;
    bool ShowModal() override;
    std::unique_ptr<QImage> GetImageBitmap() override;
    QString GetImageURL() override;
    bool GetIsOriginSize() override { return Chk_IsOriginSize->isChecked(); }

    // Shows the dialog's parts without running it modally (ShowModal does this first).
    void PrepareShow();
    // The visible source, and choosing one (a source without its button: the local file).
    TImageFrom CurrentSource() const { return FSource; }
    void SelectSource(TImageFrom AFrom);
    QList<TPressedButton*> SourceButtons() const { return FButtons; }
    // Submits the visible page (Enter in its edit, its search or download button).
    void SubmitPage();
    void NextPage(TImageFrom AFrom);
    void PreviousPage(TImageFrom AFrom);
    // The file chooser of the local page; tests put their own in place (empty: none chosen).
    static void SetFileChooser(std::function<QString(QWidget*)> AChooser);
    void OpenLocalFile();
    // Shows the picture of a local file (a path or "file:" address), as browsing does; a
    // path that names no picture is refused with the reason. False when nothing was taken.
    bool LoadLocalFile(const QString& APath);

    // The parts, for the window and for tests.
    QCheckBox* Chk_IsOriginSize = nullptr;
    QCheckBox* Chk_IsCompress = nullptr;
    QLineEdit* Edit_Local = nullptr;
    QLineEdit* Edit_Web = nullptr;
    QLabel* Label_Web = nullptr;
    TPicturePreview* Image_Local = nullptr;
    TPicturePreview* Image_Web = nullptr;
    QPushButton* Btn_OpenImageFile = nullptr;

    struct TSearchPage {
        TImageFrom From = IfFlickr;
        QWidget* Page = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* Search = nullptr;
        QPushButton* Previous = nullptr;
        QPushButton* Next = nullptr;
        QLabel* Busy = nullptr;
        QLabel* Fault = nullptr;
        TVantImageGird* Grid = nullptr;
        int PageIndex = 0;
        int PageSize = 6;
        QString SearchText;
        bool IsLoading = false;
        QPointer<THttpRequest> Request;
        QString LastURL;
    };
    TSearchPage& SearchPage(TImageFrom AFrom) { return AFrom == IfGoogle ? FGoogle : FFlickr; }
    bool IsWebLoading() const { return FWebFetch && FWebFetch->IsRunning(); }

public slots:
    // OK takes what is typed on the local and web pages first, as Enter does: the dialog
    // closes once the typed path's picture is shown, stays open when it is refused, and
    // closes after the typed address's download when that brings a picture.
    void done(int AResult) override;

private:
    // Whether the visible page's typed path or address is the picture shown (nothing
    // typed counts as taken); otherwise takes it as Enter does.
    bool TakeTypedSource();
    QWidget* MakeSearchPage(TSearchPage& APage);
    QWidget* MakeLocalPage();
    QWidget* MakeWebPage();
    void Search(TSearchPage& APage);
    void SearchDone(TSearchPage& APage, const std::optional<QStringList>& AList, bool AFailed);
    void DownloadWebImage();
    void CompressChanged(bool AChecked);

    TImageSearchServices FServices;
    TImageFrom FSource = IfLocal;
    QList<TPressedButton*> FButtons;
    QStackedWidget* FPages = nullptr;
    QWidget* Lay_Local = nullptr;
    QWidget* Lay_Web = nullptr;
    TSearchPage FFlickr;
    TSearchPage FGoogle;
    QImage FLocalPicture;
    // The file the local picture was read from.
    QString FLocalPicturePath;
    QImage FWebPicture;
    // The address of the running download and the one the web picture came from.
    QString FWebFetchURL;
    QString FWebPictureURL;
    // OK waits for the running download: the dialog closes when it brings a picture.
    bool FOkAfterDownload = false;
    TPictureFetch* FWebFetch = nullptr;
    bool FIsCompress = false;
    QSize FCompressSize;
    bool FIsMoilbeProject = false;
    bool FIsNeedTriggerChkCompressChange = false;
};

// Installs the dialog as the program's image import dialog.
void InstallImportImageDialog();
