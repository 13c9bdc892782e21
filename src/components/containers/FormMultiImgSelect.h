#pragma once
// The multi-image dialog: the pictures an image slider (or carousel) is to show, as a row
// of tiles, one per chosen file, each with a check box (only checked pictures are
// returned), a delete button and its order number, followed by the add tile that opens
// the file chooser. Tiles are reordered by dragging. A slider holds at most eight
// pictures: the dialog counts the ones it has and stops adding at eight.

#include <QImage>
#include <QListWidget>
#include <QListWidgetItem>
#include <QStringList>
#include <functional>

#include "foundation/forms/DialogForm.h"

// One tile: a picture file, or (without one) the add tile.
class TImgItem : public QListWidgetItem {
public:
    static constexpr int ItemType = QListWidgetItem::UserType + 83;
    explicit TImgItem(const QString& AURL = QString());

    // The file, while its picture is loaded; empty otherwise.
    QString URL() const { return FPicture.isNull() ? QString() : FURL; }
    // Reads the file's picture; a file that is not a picture leaves the tile without one.
    void SetURL(const QString& AValue);
    bool HasPicture() const { return !FPicture.isNull(); }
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
    QString FURL;
    QImage FPicture;
    bool FChecked = true;
    int FItemIndex = 0;
};

class TForm_MultiImgSelected : public TFrm_Dialog {
    Q_OBJECT
public:
    // The most pictures a slider or carousel holds.
    static constexpr int MaxImages = 8;

    explicit TForm_MultiImgSelected(QWidget* AOwner = nullptr);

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

    QListWidget* FImgBox = nullptr;
    TImgItem* FAddItem = nullptr;
    // The pictures the component holds (Count less the tiles).
    int FCount = 0;
};

// Shows the dialog over the main window for a component that holds AExisting pictures;
// the chosen files, empty when cancelled.
QStringList ChooseSliderPictures(int AExisting);
