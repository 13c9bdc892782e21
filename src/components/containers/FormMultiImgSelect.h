#pragma once
// The multi-image dialog: the pictures an image slider (or carousel) is to show, as a row
// of tiles, one per chosen file, each with a check box (only checked pictures are
// returned), a delete button and its order number, followed by the add tile that opens
// the file chooser. Tiles are reordered by dragging. A slider holds at most eight
// pictures: the dialog counts the ones it has and stops adding at eight.
//
// A file is taken when its header tells a picture the program reads within the decoding
// limit; its tile shows a place-holder until its picture, decoded at the tile's size on a
// worker thread, comes back, so that the dialog answers while its tiles fill in.

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "foundation/forms/DialogForm.h"

// One tile: a picture file, or (without one) the add tile.
class TImgItem : public QListWidgetItem {
public:
    static constexpr int ItemType = QListWidgetItem::UserType + 83;
    explicit TImgItem(const QString& AURL = QString());
    ~TImgItem() override;

    // The file, while it is taken as a picture; empty otherwise.
    QString URL() const { return FTaken ? FURL : QString(); }
    // Takes a file whose header tells a picture the program reads within the decoding
    // limit; any other file leaves the tile without one. The picture itself is asked for
    // by the dialog (a decode still running for the file before is dropped when it ends).
    void SetURL(const QString& AValue);
    // The tile holds a picture file (decoded or still on its way).
    bool HasPicture() const { return FTaken; }
    // The picture as decoded for the tile; null while it is on its way.
    const QImage& Picture() const { return FPicture; }
    // The check box's state; false without a picture (the setter does nothing then).
    bool IsChecked() const { return HasPicture() && FChecked; }
    void SetIsChecked(bool AValue);
    // The order number; the tile is enabled only while it is below the limit.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int AValue);
    bool IsEnabled() const { return flags().testFlag(Qt::ItemIsEnabled); }

    // Where the check box and the delete button lie in a tile of that size.
    static QRect CheckRect() { return QRect(10, 10, 16, 16); }
    static QRect DeleteRect(const QSize& ATile) { return QRect(ATile.width() - 28, 10, 18, 18); }

private:
    friend class TForm_MultiImgSelected;
    // Drops the decode asked for (it is skipped when it has not started yet).
    void CancelDecode();

    QString FURL;
    bool FTaken = false;
    QImage FPicture;
    // Tells the file taken apart from every other one this program took: a decode made for
    // another serial is stale.
    quint64 FSerial = 0;
    // The side (device pixels) the picture was asked for at; 0 while none was asked for.
    int FAskedSide = 0;
    std::shared_ptr<std::atomic_bool> FDecodeCancelled;
    bool FChecked = true;
    int FItemIndex = 0;
};

class TForm_MultiImgSelected : public TFrm_Dialog {
    Q_OBJECT
public:
    // The most pictures a slider or carousel holds.
    static constexpr int MaxImages = 8;

    explicit TForm_MultiImgSelected(QWidget* AOwner = nullptr);
    ~TForm_MultiImgSelected() override;

    QListWidget* ImgBox() const { return FImgBox; }
    TImgItem* AddTile() const { return FAddItem; }
    // The picture tiles, in order.
    QList<TImgItem*> Tiles() const;

    // Pictures counted against the limit: those the component has and those taken here
    // and kept. Setting it renumbers the tiles.
    int Count() const;
    void SetCount(int AValue);
    // The checked pictures' files, in tile order.
    QStringList ImgList() const;
    // Adds a tile for each file of the list.
    void SetImgList(const QStringList& AFiles);

    // What the add tile does when clicked: the chooser, or the toast on the limit.
    void ClickAddTile();
    // Takes files as chosen in the file chooser.
    void TakeChosenFiles(const QStringList& AFiles);
    // Removes a tile (its delete button, or the Delete key on the selected tile).
    void RemoveTile(TImgItem* ATile);
    // Lays the tiles out: their size from the row's width, the add tile last.
    void LayoutTiles();
    void Renumber();
    // The tile size the row lays out.
    int TileSize() const;
    // Tiles whose picture is asked for and not back yet.
    int PendingPictures() const;
    // At most this many pictures are decoded at a time.
    static constexpr int ParallelDecodes = 2;

    // The file chooser (the system's by default) and the toast (TToast by default);
    // tests put their own in.
    std::function<QStringList()> FileChooser;
    std::function<void(const QString&)> ShowToast;

protected:
    void InitStringResource() override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // A tile for a file when it exists and is a ".png" or ".jpg" file; nullptr otherwise.
    TImgItem* OfferFile(const QString& AFile);
    void ItemClicked(QListWidgetItem* AItem);
    void Wheel(int ADelta);

    // A picture asked for: the tile's file at a side, decoded on a worker thread.
    struct TDecodeJob {
        quint64 Serial = 0;
        QString Path;
        int Side = 0;
        std::shared_ptr<std::atomic_bool> Cancelled;
    };
    // Asks for the tile's picture at the tile's size when it has none that large.
    void AskPicture(TImgItem* ATile);
    // Starts waiting jobs while fewer than ParallelDecodes run.
    void StartDecodes();
    // A decode's end: the picture goes to the tile of that serial, if it still holds that
    // file; a file that gives no picture loses its tile.
    void TakeDecoded(quint64 ASerial, int ASide, const QImage& APicture);
    // The tile side in device pixels.
    int DecodeSide() const;

    QList<TDecodeJob> FWaiting;
    int FRunning = 0;

    QListWidget* FImgBox = nullptr;
    TImgItem* FAddItem = nullptr;
    // The pictures the component holds (Count less the tiles).
    int FCount = 0;
};

// Shows the dialog over the main window for a component that holds AExisting pictures;
// the chosen files, empty when cancelled.
QStringList ChooseSliderPictures(int AExisting);

// The copy a slider or carousel shows of a chosen file: the file's bytes as they are, in
// the temp folder (the one place a page's pictures are read from), when its header tells
// a picture the program reads within the decoding limit; empty for any other file or when
// the copy fails.
QString CopyChosenPicture(const QString& AFile);
