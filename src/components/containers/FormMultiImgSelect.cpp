/*
 * Runs a modal dialog in which the user gathers PNG and JPG files as a row of tiles, drags them
 * into order, ticks the ones wanted and gets their paths back. A file enters through OfferFile,
 * which makes a tile from the file's header alone; the picture follows later. AskPicture queues a
 * decode at the tile's current pixel size, StartDecodes hands a limited number to the global
 * thread pool, and TakeDecoded brings each result back to the GUI thread, matching it to its tile
 * by serial. The tiles and the decode queue are touched in the GUI thread alone; workers share
 * just a cancel flag with them. After tiles come or go, Renumber must run, since it also decides
 * whether the add tile still accepts files.
 */
#include "components/containers/FormMultiImgSelect.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "controls/PromptWindows.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

const QString KLimitToast = QStringLiteral("图片轮播最多只能添加%s张图片");
const QString KExcessToast = QStringLiteral("图片轮播最多只能添加%s张图片，超出部分将被忽略");

// Puts MaxImages in place of "%s". QString::replace changes the string it is called on, hence the
// copy of the constant text.
QString LimitText(const QString& AText)
{
    QString text = AText;
    return text.replace(QStringLiteral("%s"), QString::number(TForm_MultiImgSelected::MaxImages));
}

// The type number given in TImgItem's constructor is what makes the cast valid. A null item, such
// as itemAt returns for an empty spot, gives null too, so callers need one test only.
TImgItem* AsTile(QListWidgetItem* AItem)
{
    return AItem && AItem->type() == TImgItem::ItemType ? static_cast<TImgItem*>(AItem) : nullptr;
}

// Each file a tile takes gets a serial of its own.
std::atomic<quint64> NextTileSerial{1};

// A tile's picture, on a worker thread: the file decoded to fit a square of ASide pixels
// (scaled while decoding where the format allows, so that a large picture never lies
// whole in memory), turned by its orientation mark; null when it gives no picture.
QImage DecodeTilePicture(const QString& APath, int ASide)
{
    QImageReader reader(APath);
    PrepareBoundedPictureReader(reader);
    // The size as stored: fitted into a square, it fits turned as well.
    const QSize stored = reader.size();
    if (stored.isValid() && std::max(stored.width(), stored.height()) > ASide) {
        // The longer side decides the factor: 1000 by 500 with ASide 250 gives 0.25 and a scaled
        // size of 250 by 125. Rounding up and the floor of 1 keep a very thin picture from getting
        // a side of zero.
        const qreal k = qreal(ASide) / std::max(stored.width(), stored.height());
        reader.setScaledSize(
            QSize(std::max(1, int(std::ceil(stored.width() * k))), std::max(1, int(std::ceil(stored.height() * k)))));
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return QImage();
    // Catches what the scaled size did not: a file whose header gave no valid size is read
    // unscaled, and rounding up can overshoot ASide by a pixel.
    if (std::max(picture.width(), picture.height()) > ASide)
        picture = picture.scaled(ASide, ASide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// Draws the tiles: the frame, the picture with its order number, the check box and the
// delete button; the add tile's plus sign.
class TImgTileDelegate : public QStyledItemDelegate {
public:
    explicit TImgTileDelegate(TForm_MultiImgSelected* ADialog) : QStyledItemDelegate(ADialog), FDialog(ADialog) {}

    // The view takes its tile sizes from here and not from the items' own size hints. Nothing
    // announces that TileSize has changed, so LayoutTiles must ask the view for a new layout.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(FDialog->TileSize(), FDialog->TileSize());
    }

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        TImgItem* tile = AsTile(FDialog->ImgBox()->item(AIndex.row()));
        if (!tile)
            return;
        QPainter& canvas = *APainter;
        canvas.save();
        canvas.setRenderHint(QPainter::Antialiasing);
        // From here on everything is drawn in the tile's own coordinates, the same ones
        // eventFilter uses to test clicks against CheckRect and DeleteRect.
        canvas.translate(AOption.rect.topLeft());
        const QRectF local(0, 0, AOption.rect.width(), AOption.rect.height());
        canvas.fillRect(local.adjusted(1, 1, -1, -1), QColor::fromRgba(0xFFE5E5E5));
        const bool picture = tile->HasPicture();
        QPen stroke;
        QColor fill;
        if (picture) {
            fill = QColor::fromRgba(0xFFE5E5E5);
            stroke = tile->IsChecked() ? QPen(QColor::fromRgba(0xFFD73300), 2) : QPen(QColor::fromRgba(0xFFB9B9B9), 1);
        } else {
            fill = QColor::fromRgba(0xFFF3F3F3);
            stroke = QPen(QColor::fromRgba(0xFFB9B9B9), 1, Qt::DashLine);
        }
        // Half the pen's width is added so that the frame's outer edge stays 5 pixels inside the
        // tile for either pen: the inset is 5.5 for the 1-pixel line and 6 for the 2-pixel line of
        // a checked tile.
        const qreal inset = stroke.widthF() / 2 + 5;
        const QRectF frame = local.adjusted(inset, inset, -inset, -inset);
        canvas.setPen(stroke);
        canvas.setBrush(fill);
        canvas.drawRoundedRect(frame, 10, 10);
        if (picture)
            PaintPicture(canvas, *tile, frame, local);
        else
            PaintPlus(canvas, *tile, local);
        canvas.restore();
    }

private:
    static void PaintPicture(QPainter& ACanvas, const TImgItem& ATile, const QRectF& AFrame, const QRectF& ALocal)
    {
        const QRectF inner = AFrame.adjusted(10, 10, -10, -10);
        const QImage& image = ATile.Picture();
        // Stays the whole inner area while the picture is awaited, so that the order number below
        // has a width to be centred in.
        QRectF drawn = inner;
        ACanvas.setOpacity(1);
        if (image.isNull()) {
            PaintPlaceHolder(ACanvas, inner);
        } else {
            // The smaller ratio makes both sides fit: a 240 by 60 picture in a 120-pixel square
            // gets 0.5, not 2. A picture smaller than the area is enlarged.
            const qreal ratio = std::min(inner.width() / image.width(), inner.height() / image.height());
            int w = int(std::trunc(image.width() * ratio));
            int h = int(std::trunc(image.height() * ratio));
            if (w / 2 != 0)
                --w;
            if (h / 2 != 0)
                --h;
            drawn = QRectF(ALocal.center().x() - w / 2.0, ALocal.center().y() - h / 2.0, w, h);
            // Decoded at the tile's size, the picture is drawn a little smaller: smoothly.
            ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
            ACanvas.drawImage(drawn, image);
        }
        QFont font = ACanvas.font();
        font.setPixelSize(12);
        ACanvas.setFont(font);
        const int band = ACanvas.fontMetrics().height();
        ACanvas.setPen(Qt::black);
        // The number sits in a strip at the tile's top, centred over the picture's width.
        // ItemIndex counts from 0, the number shown from 1.
        ACanvas.drawText(QRectF(drawn.left(), 10, drawn.width(), band), Qt::AlignCenter,
                         QString::number(ATile.ItemIndex() + 1));
        // The check box and the delete button.
        const QRectF check = TImgItem::CheckRect();
        ACanvas.setPen(QPen(QColor::fromRgba(0xFF888888), 1));
        ACanvas.setBrush(Qt::white);
        ACanvas.drawRoundedRect(check, 2, 2);
        if (ATile.IsChecked()) {
            ACanvas.setPen(QPen(QColor::fromRgba(0xFFD73300), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            ACanvas.drawPolyline(QPolygonF{check.topLeft() + QPointF(3.5, 8), check.topLeft() + QPointF(7, 11.5),
                                           check.topLeft() + QPointF(12.5, 4.5)});
        }
        const QRectF del = TImgItem::DeleteRect(ALocal.size().toSize());
        if (const QImage* mark = TResourceManager::GetPicRes(QStringLiteral("delete_prop")))
            ACanvas.drawImage(QRectF(del.left() + 1, del.top() + 1, 16, 16), *mark);
    }

    // The place of a picture still on its way: a light square with a landscape sign.
    static void PaintPlaceHolder(QPainter& ACanvas, const QRectF& AInner)
    {
        const qreal side = std::min(AInner.width(), AInner.height());
        if (side < 8)
            return;
        const QRectF square(AInner.center().x() - side / 2, AInner.center().y() - side / 2, side, side);
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(QColor::fromRgba(0xFFF3F3F3));
        ACanvas.drawRoundedRect(square, 6, 6);
        const QColor sign = QColor::fromRgba(0xFFC8C8C8);
        // The sign's measures all derive from this one length, so it scales with the tile: a side
        // of 100 gives 36, a frame of 36 by 28.8 and a line about 1.67 wide. The line never gets
        // thinner than 1.5.
        const qreal s = side * 0.36;
        const QRectF frame(square.center().x() - s / 2, square.center().y() - s * 0.4, s, s * 0.8);
        ACanvas.setPen(QPen(sign, std::max<qreal>(1.5, side / 60), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRoundedRect(frame, s / 12, s / 12);
        QPainterPath hills;
        hills.moveTo(frame.left(), frame.bottom() - s * 0.12);
        hills.lineTo(frame.left() + s * 0.35, frame.top() + s * 0.38);
        hills.lineTo(frame.left() + s * 0.58, frame.top() + s * 0.58);
        hills.lineTo(frame.left() + s * 0.72, frame.top() + s * 0.46);
        hills.lineTo(frame.right(), frame.bottom() - s * 0.16);
        ACanvas.drawPath(hills);
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(sign);
        ACanvas.drawEllipse(QPointF(frame.right() - s * 0.24, frame.top() + s * 0.22), s * 0.08, s * 0.08);
    }

    static void PaintPlus(QPainter& ACanvas, const TImgItem& ATile, const QRectF& ALocal)
    {
        // The middle half of the tile; the flat caps end the strokes exactly at its edges. In a
        // tile of 152 pixels they run from 38 to 114.
        const QRectF r(ALocal.width() / 4, ALocal.height() / 4, ALocal.width() / 2, ALocal.height() / 2);
        const QColor colour = QColor::fromRgba(ATile.IsEnabled() ? 0xFFB9B9B9 : 0xFFE0E0E0);
        ACanvas.setPen(QPen(colour, 10, Qt::SolidLine, Qt::FlatCap));
        ACanvas.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        ACanvas.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    }

    TForm_MultiImgSelected* FDialog;
};

} // namespace

// =======================================================================================
// tiles

TImgItem::TImgItem(const QString& AURL) : QListWidgetItem(nullptr, ItemType)
{
    setSizeHint(QSize(200, 200));
    SetURL(AURL);
}

TImgItem::~TImgItem()
{
    CancelDecode();
}

// The waiting or running job holds its own share of the flag, so setting it reaches a worker even
// after the tile is gone. Letting go of the tile's share then leaves the next request free to make
// a new flag.
void TImgItem::CancelDecode()
{
    if (FDecodeCancelled)
        *FDecodeCancelled = true;
    FDecodeCancelled.reset();
}

void TImgItem::SetURL(const QString& AValue)
{
    CancelDecode();
    FURL = AValue;
    FPicture = QImage();
    FAskedSide = 0;
    // A new serial keeps a late result for the previous file from matching this tile in
    // TakeDecoded.
    FSerial = NextTileSerial++;
    // The header only: the picture is decoded at the tile's size when the dialog asks.
    FTaken = !AValue.isEmpty() && QFileInfo(AValue).isFile() && !TDecodedPictures::Shared().FullSize(AValue).isEmpty();
    FChecked = true;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (HasPicture())
        f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // In a list, both this call and setData below run the dialog's itemChanged slot at once, and
    // AskPicture then reads the path, the serial and the asked side. These must therefore be set
    // beforehand. The serial is new each time, so setData cannot take it for an unchanged value
    // and stay silent.
    setFlags(f);
    // Tells the dialog (through the list's itemChanged) that the tile's file changed.
    setData(Qt::UserRole + 2, FSerial);
}

// Has no effect on a tile without a picture, such as the add tile. The setData call makes the list
// signal the change and repaint the tile.
void TImgItem::SetIsChecked(bool AValue)
{
    if (!HasPicture())
        return;
    FChecked = AValue;
    setData(Qt::UserRole, AValue);
}

// Only the enabled flag is changed, so the drag and drop flags set by SetURL survive. An index of
// MaxImages or more disables the item; for the add tile, whose index is the total count, this is
// how the limit takes hold.
void TImgItem::SetItemIndex(int AValue)
{
    FItemIndex = AValue;
    Qt::ItemFlags f = flags();
    f.setFlag(Qt::ItemIsEnabled, AValue < TForm_MultiImgSelected::MaxImages);
    setFlags(f);
    setData(Qt::UserRole + 1, AValue);
}

// =======================================================================================
// the dialog

TForm_MultiImgSelected::TForm_MultiImgSelected(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    QVBoxLayout* content = AddClientContent(this, QMargins(10, 10, 10, 5));
    FImgBox = new QListWidget(content->parentWidget());
    FImgBox->setObjectName(QStringLiteral("ImgBox"));
    FImgBox->setViewMode(QListView::ListMode);
    FImgBox->setFlow(QListView::LeftToRight);
    FImgBox->setWrapping(false);
    FImgBox->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FImgBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FImgBox->setFocusPolicy(Qt::StrongFocus);
    FImgBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FImgBox->setDragDropMode(QAbstractItemView::InternalMove);
    FImgBox->setDefaultDropAction(Qt::MoveAction);
    FImgBox->setFrameShape(QFrame::NoFrame);
    FImgBox->setItemDelegate(new TImgTileDelegate(this));
    FImgBox->viewport()->installEventFilter(this);
    content->addWidget(FImgBox);

    // Made before the slots below are connected, since they compare items with it. It is a
    // TImgItem without a file, which is why Tiles has to leave it out by pointer rather than by
    // type.
    FAddItem = new TImgItem();
    FImgBox->addItem(FAddItem);
    FImgBox->viewport()->setCursor(Qt::ArrowCursor);
    connect(FImgBox->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        // The add tile stays last; a drop renumbers.
        LayoutTiles();
        Renumber();
    });
    // Keeps the add tile from being selected, also by keyboard. clearSelection runs this slot
    // again, but by then the add tile is no longer selected and it ends there.
    connect(FImgBox, &QListWidget::itemSelectionChanged, this, [this] {
        if (FAddItem->isSelected())
            FImgBox->clearSelection();
    });
    // A tile given another file asks for its picture.
    connect(FImgBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
        // itemChanged also comes for check marks, numbers and size hints; AskPicture returns at
        // once for these when the picture has already been asked for at this size.
        if (TImgItem* tile = AsTile(AItem); tile && tile != FAddItem)
            AskPicture(tile);
    });

    // Both functions are members that can be replaced, and an empty one is allowed: the callers
    // test them before use.
    ShowToast = [](const QString& AText) { TToast::Show(AText, true, -1, -1); };
    FileChooser = [this] {
        return QFileDialog::getOpenFileNames(this, Title(), QString(), QStringLiteral("Image (*.png *.jpg)"));
    };

    IsCenterAlign = true;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    InitStringResource();
    SetFormHeight(260);
    SetFormWidth(840);
    Renumber();
}

TForm_MultiImgSelected::~TForm_MultiImgSelected()
{
    // Decodes not started yet are skipped; those running end on their own and find no
    // dialog to hand their picture to.
    for (const TDecodeJob& job : std::as_const(FWaiting))
        *job.Cancelled = true;
    FWaiting.clear();
}

void TForm_MultiImgSelected::InitStringResource()
{
    SetTitle(QStringLiteral("导入图片"));
}

// In row order, so a tile dragged to another place changes both its number and its place in
// ImgList.
QList<TImgItem*> TForm_MultiImgSelected::Tiles() const
{
    QList<TImgItem*> tiles;
    for (int i = 0; i < FImgBox->count(); ++i)
        if (TImgItem* tile = AsTile(FImgBox->item(i)); tile && tile != FAddItem)
            tiles.append(tile);
    return tiles;
}

void TForm_MultiImgSelected::SetCount(int AValue)
{
    // What the component holds is kept apart from the tiles, so that a tile deleted here
    // frees its place again.
    FCount = AValue - int(Tiles().size());
    Renumber();
}

int TForm_MultiImgSelected::Count() const
{
    return FCount + int(Tiles().size());
}

// Gives the paths of checked tiles only. An unchecked tile is left out here but still has a number
// and takes up a place in Count.
QStringList TForm_MultiImgSelected::ImgList() const
{
    QStringList files;
    for (TImgItem* tile : Tiles())
        if (tile->IsChecked() && !tile->URL().isEmpty())
            files.append(tile->URL());
    return files;
}

void TForm_MultiImgSelected::SetImgList(const QStringList& AFiles)
{
    for (const QString& file : AFiles)
        OfferFile(file);
    LayoutTiles();
    Renumber();
}

// Returns null for a file that is missing, has another suffix (".jpeg" among them; case does not
// matter) or gives no picture size. The new tile goes just before the add tile. Callers run
// LayoutTiles and Renumber once after their last file, as the tile has neither its final size nor
// its number yet.
TImgItem* TForm_MultiImgSelected::OfferFile(const QString& AFile)
{
    const QFileInfo info(AFile);
    const QString suffix = QLatin1Char('.') + info.suffix().toLower();
    if (!info.exists() || !info.isFile() || (suffix != QLatin1String(".png") && suffix != QLatin1String(".jpg")))
        return nullptr;
    auto* tile = new TImgItem(AFile);
    if (!tile->HasPicture()) {
        delete tile;
        return nullptr;
    }
    FImgBox->insertItem(FImgBox->row(FAddItem), tile);
    // SetURL ran in the constructor, before the tile was in the list, so no itemChanged reached
    // the dialog and the picture must be asked for here.
    AskPicture(tile);
    return tile;
}

// In device pixels, so that pictures stay sharp on scaled screens: a tile of 152 at a ratio of
// 1.25 needs 190.
int TForm_MultiImgSelected::DecodeSide() const
{
    return std::max(1, int(std::ceil(TileSize() * FImgBox->devicePixelRatioF())));
}

void TForm_MultiImgSelected::AskPicture(TImgItem* ATile)
{
    const int side = DecodeSide();
    // A tile never asks again for the same or a smaller size: with 190 asked for, a narrower
    // window needing 160 changes nothing, while one needing 220 starts a new decode.
    if (!ATile || !ATile->HasPicture() || ATile->FAskedSide >= side)
        return;
    // A larger tile asks again; what it shows stays until the larger picture comes.
    ATile->CancelDecode();
    ATile->FAskedSide = side;
    ATile->FDecodeCancelled = std::make_shared<std::atomic_bool>(false);
    FWaiting.append({ATile->FSerial, ATile->FURL, side, ATile->FDecodeCancelled});
    StartDecodes();
}

// Called when a job is queued and when one ends, both in the GUI thread, so the queue and FRunning
// need no lock. Jobs start in the order they were queued, and one cancelled while waiting is
// dropped without using a slot.
void TForm_MultiImgSelected::StartDecodes()
{
    while (FRunning < ParallelDecodes && !FWaiting.isEmpty()) {
        const TDecodeJob job = FWaiting.takeFirst();
        if (*job.Cancelled)
            continue;
        ++FRunning;
        QPointer<TForm_MultiImgSelected> self(this);
        QThreadPool::globalInstance()->start([self, job] {
            // A job cancelled after it was started skips the decoding but still reports back,
            // because TakeDecoded has to give its slot free.
            const QImage picture = *job.Cancelled ? QImage() : DecodeTilePicture(job.Path, job.Side);
            // Posted to qApp because the dialog may be gone when the worker ends; self is tested
            // in the GUI thread, where the dialog is also destroyed, so it cannot vanish between
            // the test and the call. The flag is read again there, since the tile may have changed
            // while the call was queued.
            QMetaObject::invokeMethod(
                qApp,
                [self, job, picture] {
                    if (self)
                        self->TakeDecoded(job.Serial, *job.Cancelled ? 0 : job.Side, picture);
                },
                Qt::QueuedConnection);
        });
    }
}

void TForm_MultiImgSelected::TakeDecoded(quint64 ASerial, int ASide, const QImage& APicture)
{
    // Comes before any test, as each started job ends here once, whatever became of its tile.
    // Skipping it for dropped results would use up the slots until no decode starts.
    --FRunning;
    TImgItem* tile = nullptr;
    // Looked up by serial and not by a kept pointer, which could point to a tile deleted in the
    // meantime.
    for (TImgItem* candidate : Tiles())
        if (candidate->FSerial == ASerial)
            tile = candidate;
    // A cancelled decode (ASide 0) or one whose tile took another file or went is dropped.
    if (tile && ASide > 0) {
        if (APicture.isNull()) {
            // A file whose header looked right but that gives no picture has no tile.
            delete FImgBox->takeItem(FImgBox->row(tile));
            Renumber();
        } else if (APicture.width() >= tile->FPicture.width() && APicture.height() >= tile->FPicture.height()) {
            tile->FPicture = APicture;
            tile->CancelDecode();
            FImgBox->viewport()->update();
        }
    }
    StartDecodes();
}

// Counts the tiles whose file was accepted but whose picture has not arrived, the ones painted
// with the placeholder.
int TForm_MultiImgSelected::PendingPictures() const
{
    int count = 0;
    for (TImgItem* tile : Tiles())
        if (tile->HasPicture() && tile->Picture().isNull())
            ++count;
    return count;
}

void TForm_MultiImgSelected::ClickAddTile()
{
    FImgBox->clearSelection();
    if (!FAddItem->IsEnabled()) {
        if (ShowToast)
            ShowToast(LimitText(KLimitToast));
        return;
    }
    if (FileChooser)
        TakeChosenFiles(FileChooser());
}

void TForm_MultiImgSelected::TakeChosenFiles(const QStringList& AFiles)
{
    if (AFiles.isEmpty())
        return;
    if (AFiles.size() + Count() > MaxImages && ShowToast)
        ShowToast(LimitText(KExcessToast));
    for (const QString& file : AFiles) {
        // Count is asked anew for each file, so a file that OfferFile refuses uses up no place and
        // a later one can take it.
        if (Count() >= MaxImages)
            break;
        OfferFile(file);
    }
    LayoutTiles();
    Renumber();
}

// Accepts null, which AsTile may give, and never removes the add tile, since LayoutTiles and
// Renumber rely on it. takeItem hands the tile over to the caller, hence the delete; the tile's
// destructor cancels its decode.
void TForm_MultiImgSelected::RemoveTile(TImgItem* ATile)
{
    if (!ATile || ATile == FAddItem)
        return;
    delete FImgBox->takeItem(FImgBox->row(ATile));
    Renumber();
}

// A fifth of the list's width after 60 pixels are set aside: a width of 820 gives 152. The floor
// of 1 covers a list that has no useful width yet.
int TForm_MultiImgSelected::TileSize() const
{
    return std::max(1, (FImgBox->width() - 20 - 40) / 5);
}

void TForm_MultiImgSelected::LayoutTiles()
{
    const int size = TileSize();
    for (int i = 0; i < FImgBox->count(); ++i)
        FImgBox->item(i)->setSizeHint(QSize(size, size));
    const int row = FImgBox->row(FAddItem);
    if (row != FImgBox->count() - 1) {
        // The same item is taken out and added back, not made anew, because FAddItem and the slots
        // keep pointing to it.
        FImgBox->takeItem(row);
        FImgBox->addItem(FAddItem);
    }
    FImgBox->doItemsLayout();
    // Tiles laid out larger than their pictures were asked for ask again.
    for (TImgItem* tile : Tiles())
        AskPicture(tile);
}

void TForm_MultiImgSelected::Renumber()
{
    const QList<TImgItem*> tiles = Tiles();
    for (int i = 0; i < tiles.size(); ++i)
        tiles[i]->SetItemIndex(i);
    // The add tile's index is the total including the component's own pictures, so it is disabled
    // as soon as Count reaches MaxImages and enabled again when a tile is deleted.
    FAddItem->SetItemIndex(Count());
    FImgBox->viewport()->update();
}

void TForm_MultiImgSelected::ItemClicked(QListWidgetItem* AItem)
{
    if (AItem == FAddItem)
        ClickAddTile();
}

// Moves the row by bringing the next hidden tile into view. If the tile at the right edge is
// number 4, turning the wheel down scrolls to 5; turning it up goes to the one before the tile at
// the left edge. Where no tile lies under the probed point, the last or the first is taken. The
// test for an empty list also keeps the bounds of clamp in order.
void TForm_MultiImgSelected::Wheel(int ADelta)
{
    if (FImgBox->count() == 0)
        return;
    QListWidgetItem* first = FImgBox->itemAt(10, 10);
    QListWidgetItem* last = FImgBox->itemAt(FImgBox->viewport()->width() - 10, 10);
    int target = 0;
    if (ADelta < 0)
        target = last ? FImgBox->row(last) + 1 : FImgBox->count() - 1;
    else
        target = first ? FImgBox->row(first) - 1 : 0;
    target = std::clamp(target, 0, FImgBox->count() - 1);
    FImgBox->scrollToItem(FImgBox->item(target));
}

void TForm_MultiImgSelected::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Delete) {
        const QList<QListWidgetItem*> selected = FImgBox->selectedItems();
        if (!selected.isEmpty())
            RemoveTile(AsTile(selected.first()));
        // The key ends here even with nothing selected and is not passed on to the base dialog.
        return;
    }
    TFrm_Dialog::keyPressEvent(AEvent);
}

void TForm_MultiImgSelected::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    // The list may get its real width only when the dialog is shown, and the tile size depends on
    // it.
    LayoutTiles();
}

void TForm_MultiImgSelected::resizeEvent(QResizeEvent* AEvent)
{
    TFrm_Dialog::resizeEvent(AEvent);
    if (FImgBox)
        LayoutTiles();
}

bool TForm_MultiImgSelected::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched != FImgBox->viewport())
        return TFrm_Dialog::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::Wheel:
        Wheel(static_cast<QWheelEvent*>(AEvent)->angleDelta().y());
        // Consumed, so that the list does not scroll by its own rule as well.
        return true;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        FImgBox->viewport()->setCursor(FImgBox->itemAt(mouse->position().toPoint()) == FAddItem ? Qt::PointingHandCursor
                                                                                                : Qt::ArrowCursor);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // The press is kept from the list, which would otherwise select the add tile. The action
        // itself follows on release.
        if (mouse->button() == Qt::LeftButton && FImgBox->itemAt(mouse->position().toPoint()) == FAddItem) {
            FImgBox->clearSelection();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (mouse->button() != Qt::LeftButton)
            break;
        const QPoint pos = mouse->position().toPoint();
        TImgItem* tile = AsTile(FImgBox->itemAt(pos));
        if (!tile)
            break;
        if (tile == FAddItem) {
            ItemClicked(tile);
            return true;
        }
        const QRect rect = FImgBox->visualItemRect(tile);
        // Turns the viewport position into the tile's own coordinates, so that the areas tested
        // are the ones the delegate painted, however far the row is scrolled.
        const QPoint local = pos - rect.topLeft();
        if (TImgItem::DeleteRect(rect.size()).contains(local)) {
            RemoveTile(tile);
            // The tile is deleted by now, so nothing after this may use it.
            return true;
        }
        if (TImgItem::CheckRect().contains(local)) {
            tile->SetIsChecked(!tile->IsChecked());
            FImgBox->viewport()->update();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TFrm_Dialog::eventFilter(AWatched, AEvent);
}

// Returns an empty string, and copies nothing, when the path is not a file or no picture size can
// be read from it.
QString CopyChosenPicture(const QString& AFile)
{
    if (!QFileInfo(AFile).isFile() || TDecodedPictures::Shared().FullSize(AFile).isEmpty())
        return QString();
    return CopyFileToTemp(AFile);
}

// AExisting is the number of pictures already held and lowers how many can be added. An empty list
// comes back both when the dialog is cancelled and when it is confirmed with no tile checked. The
// paths are those of the chosen files themselves; no copy is made here.
QStringList ChooseSliderPictures(int AExisting)
{
    TForm_MultiImgSelected dialog(QApplication::activeWindow());
    dialog.SetCount(AExisting);
    if (dialog.exec() != mrOk)
        return {};
    return dialog.ImgList();
}
