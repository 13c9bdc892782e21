/*
 * Turns the text that names a component's picture into a file, a size and pixels, and handles the
 * filter settings that go with it. ReadablePictureFile resolves the text to a path,
 * ReadKindPicture adds the full size, and the pixels then come from the shared store of decoded
 * pictures, plain or filtered, for a needed size such as KindPictureNeed works out. An imported
 * picture takes the same path before its text is accepted. Failures come back as empty paths, null
 * images or reads without a size, so callers have to test the result.
 */
#include "components/kinds/pictures/VantPictureKinds.h"

#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/ComponentServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantComponent.h"
#include "components/VantPropConsts.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/AppUtils.h"
#include "components/kinds/frame/VantKindFrame.h"

namespace {

// A picture key of the project's store: a plain file name, no folder, no "..".
bool IsPlainPictureKey(const QString& AText)
{
    // The colon test catches drive paths such as C:x.png, which hold no slash. A text that fails
    // here is not refused yet: ReadablePictureFile goes on to treat it as a path.
    return !AText.isEmpty() && !AText.contains(QLatin1Char('/')) && !AText.contains(QLatin1Char('\\')) &&
        !AText.contains(QStringLiteral("..")) && !AText.contains(QLatin1Char(':'));
}

} // namespace

// Without a page worker nothing is dispatched.
void DispatchKindChanges(TVantComponent& ACom, const QStringList& ANames)
{
    if (IVantPageWorker* worker = ACom.PageWorker())
        worker->DispatchPropertiesChange(ANames);
}

void StartAsIconSquare(TVantComponent& ACom, TRange& AIconSize)
{
    const int size = ACom.GetDefaultIconSize();
    AIconSize.FValue = static_cast<float>(size);
    ACom.SetSize(QSizeF(size, size));
    ACom.SetMinSize(QSizeF(8, 8));
    ACom.SetSizeModes(TComSizeModes());
}

// The value is copied into the object's own range. Nothing is compared, so FilterChanged runs even
// for an equal value, unlike in SetFilterType.
void TKindFilterProps::SetFilterSketchValue(TRange* AValue)
{
    FFilterRanges.Sketch.CopyFrom(AValue);
    FilterChanged();
}

void TKindFilterProps::SetFilterPencilValue(TRange* AValue)
{
    FFilterRanges.Pencil.CopyFrom(AValue);
    FilterChanged();
}

void TKindFilterProps::SetFilterType(TImageFilter AValue)
{
    if (AValue == FFilterType)
        return;
    FFilterType = AValue;
    FilterChanged();
}

void WriteKindPictureURL(pugi::xml_node AProps, const QString& AURL)
{
    pugi::xml_node url = XmlForceChild(AProps, VantComXml::URL);
    // Emptied before writing, so an empty text leaves an empty element instead of the former
    // address.
    XmlClearNode(url);
    if (!AURL.isEmpty())
        url.text().set(AURL.toUtf8().constData());
}

QString ReadablePictureFile(const QString& AURL)
{
    // No text is a normal state and returns without the warning below.
    if (AURL.isEmpty())
        return QString();
    QString path = AURL;
    if (IsPlainPictureKey(AURL)) {
        IVantProjectModel* project = CurrentProjectModel();
        IVantPictureStore* store = project ? project->PictureStore() : nullptr;
        path = store ? store->PicturePath(AURL) : QString();
    }
    // The check also covers the path the store gave for a key, so both kinds of text must end in
    // the temp folder.
    if (IsFileInTempFolder(path))
        return path;
    qWarning().noquote() << "The picture" << AURL
                         << "is not read: it names no picture of the project or file of the temp folder.";
    return QString();
}

TKindPictureRead ReadKindPicture(const QString& AURL)
{
    TKindPictureRead read;
    read.Path = ReadablePictureFile(AURL);
    if (read.Path.isEmpty())
        return read;
    // Set before the size is read: a caller can tell a text without a readable file (false) from a
    // file whose size could not be read (true with an empty size).
    read.FileExists = true;
    read.Size = TDecodedPictures::Shared().FullSize(read.Path);
    if (read.Size.isEmpty())
        qWarning().noquote() << "The picture" << read.Path << "could not be read.";
    return read;
}

QImage KindPictureAt(const TKindPictureRead& ARead, const QSize& ANeeded)
{
    if (!ARead.IsPicture())
        return QImage();
    const QImage picture = TDecodedPictures::Shared().Picture(ARead.Path, ANeeded);
    if (picture.isNull())
        qWarning().noquote() << "The picture" << ARead.Path << "could not be read.";
    return picture;
}

// Unlike the overload above, this one gives a null image without a warning. The full size only
// tells whether there is a picture.
QImage KindPictureAt(const QString& APath, const QSize& AFullSize, const QSize& ANeeded)
{
    if (APath.isEmpty() || AFullSize.isEmpty())
        return QImage();
    return TDecodedPictures::Shared().Picture(APath, ANeeded);
}

QSize KindPictureNeed(const QSize& AFullSize, const QSizeF& AShown)
{
    // Written as negated comparisons so that NaN is caught as well as zero and negative sizes.
    if (AFullSize.isEmpty() || !(AShown.width() > 0) || !(AShown.height() > 0))
        return QSize(1, 1);
    // The larger ratio wins, so the result covers the shown area both ways: 4000x3000 shown at
    // 400x600 gives 0.1 and 0.2, hence 800x600. The cap at 1 never asks for more than the full
    // size.
    const qreal scale =
        std::min<qreal>(1, std::max(AShown.width() / AFullSize.width(), AShown.height() / AFullSize.height()));
    if (!std::isfinite(scale))
        return AFullSize;
    return QSize(std::clamp(int(std::ceil(AFullSize.width() * scale)), 1, AFullSize.width()),
                 std::clamp(int(std::ceil(AFullSize.height() * scale)), 1, AFullSize.height()));
}

QSizeF KindDeviceSize(const QPainter& ACanvas, const QSizeF& ASize)
{
    const QTransform device = ACanvas.deviceTransform();
    // The lengths of the transformed unit vectors, so a turn does not alter the size: a quarter
    // turn at scale 2 has m11 = 0 and m12 = 2, which still gives 2.
    return QSizeF(ASize.width() * std::hypot(device.m11(), device.m12()),
                  ASize.height() * std::hypot(device.m21(), device.m22()));
}

qreal KindDeviceDensity(const QPainter& ACanvas)
{
    const QSizeF unit = KindDeviceSize(ACanvas, QSizeF(1, 1));
    // With unequal scales the denser axis counts, so neither falls short: 2 by 3 gives 3.
    return std::max(unit.width(), unit.height());
}

// Each call writes under a new GUID name. An empty result means that the picture was empty, the
// folder could not be made or the save failed.
QString SavePictureToTemp(const QImage& APicture)
{
    if (APicture.isNull() || APicture.width() < 1 || APicture.height() < 1)
        return QString();
    const QString path = ValidPathEndian(GetTempPath()) + GetGUID() + QStringLiteral(".png");
    try {
        ForceFileDirectory(path);
    } catch (...) {
        return QString();
    }
    return APicture.save(path, "PNG") ? path : QString();
}

// ---------------------------------------------------------------------------------------
// artistic filters

QImage ApplyKindFilter(const QImage& ASource, const QSize& AFullSize, TImageFilter AType,
                       const TKindFilterRanges& ARanges)
{
    if (AType == MfNone || ASource.isNull() || AFullSize.isEmpty())
        return ASource;
    // The strokes keep their size against the picture decoded smaller.
    const float factor = float(ASource.width()) / float(AFullSize.width());
    // A picture 4000 wide decoded at 1000 gives factor 0.25, so a pencil value of 8 is applied as
    // 2. Only widths are compared, which relies on the decoded picture keeping its proportions.
    return ApplyImageFilter(ASource, AType, ARanges.Pencil.FValue * factor, ARanges.Sketch.FValue * factor);
}

QImage KindFilteredPicture(const QString& APath, const QSize& AFullSize, const QSize& ANeeded, TImageFilter AType,
                           const TKindFilterRanges& ARanges)
{
    if (APath.isEmpty() || AFullSize.isEmpty())
        return QImage();
    TDecodedPictures& store = TDecodedPictures::Shared();
    if (AType == MfNone)
        return store.Picture(APath, ANeeded);
    // The decoded size belongs in the key because the filter values are scaled by it. Needs that
    // decode to the same size share one result.
    const QSize size = TDecodedPictures::DecodeSize(AFullSize, ANeeded);
    // Nine significant digits tell any two different float values apart. Whatever else comes to
    // influence the filter's output must be added here, or an outdated picture would be found
    // under the same key.
    const QString key = QStringLiteral("filter %1 %2 %3 at %4x%5")
                            .arg(int(AType))
                            .arg(double(ARanges.Pencil.FValue), 0, 'g', 9)
                            .arg(double(ARanges.Sketch.FValue), 0, 'g', 9)
                            .arg(size.width())
                            .arg(size.height());
    return store.MadePicture(APath, ANeeded, key, [&](const QImage& ASource) {
        return ApplyKindFilter(ASource, AFullSize, AType, ARanges);
    });
}

void ShowKindFilterValues(TVantComponent& ACom, TImageFilter AType)
{
    ACom.SetInspectorPropVisible(VantProps::FilterPencilValue, AType == MfPencil);
    ACom.SetInspectorPropVisible(VantProps::FilterSketchValue, AType == MfSketch);
}

// The type is stored as its number, so renumbering TImageFilter would change the meaning of saved
// projects. Null ranges are written as zeros.
void WriteKindFilter(pugi::xml_node AProps, TImageFilter AType, const TKindFilterRanges* ARanges)
{
    pugi::xml_node filter = XmlForceChild(AProps, "filter");
    XmlSetChildText(filter, VantComXml::FilterType, QString::number(static_cast<int>(AType)));
    WriteKindFloat(filter, VantComXml::FilterPencilValue, ARanges ? ARanges->Pencil.FValue : 0.0f);
    WriteKindFloat(filter, VantComXml::FilterSketchValue, ARanges ? ARanges->Sketch.FValue : 0.0f);
}

// Without a filter element the three outputs stay untouched, so the caller's values remain.
bool ReadKindFilter(const pugi::xml_node& AProps, TImageFilter& AType, float& APencil, float& ASketch)
{
    const pugi::xml_node filter = AProps.child("filter");
    if (!filter)
        return false;
    const int type = ReadKindInt(filter, VantComXml::FilterType, 0);
    // A number outside MfNone to MfMono becomes MfNone; a filter added after MfMono needs this
    // bound moved.
    AType = type >= MfNone && type <= MfMono ? static_cast<TImageFilter>(type) : MfNone;
    APencil = ReadKindFloat(filter, VantComXml::FilterPencilValue, 0);
    ASketch = ReadKindFloat(filter, VantComXml::FilterSketchValue, 0);
    return true;
}

// ---------------------------------------------------------------------------------------
// the import dialog

TKindImportedPicture RunKindImportDialog(TVantComponent& ACom)
{
    // Stays an invalid size when there is no page worker or root group.
    QSize pageSize;
    if (IVantPageWorker* worker = ACom.PageWorker())
        if (TVantGroupBase* root = worker->RootGroup())
            pageSize = root->Size().toSize();
    const bool mobile = ACom.IsMobilePlatform();
    TImportImageResult result = ShowImportImage(mobile, pageSize, mobile);
    TKindImportedPicture imported;
    if (result.Bitmap)
        imported.Picture = *result.Bitmap;
    imported.FilePath = result.FilePath;
    imported.IsOriginSize = result.IsOriginSize;
    return imported;
}

// Tries the chosen file first, then a copy of the dialog's bitmap saved in the temp folder. AURL
// ends as the text that worked, or empty together with an empty read.
TKindPictureRead ReadImportedPicture(const TKindImportedPicture& AImported,
                                     const std::function<QSize(const QSize&)>& ANeed, QString& AURL)
{
    const auto serves = [&ANeed](const QString& AText, TKindPictureRead& ARead) {
        ARead = ReadKindPicture(AText);
        // Decoding at the needed size is part of the test, as a file may tell its size and still
        // fail to give pixels.
        return ARead.IsPicture() && !KindPictureAt(ARead, ANeed(ARead.Size)).isNull();
    };
    TKindPictureRead read;
    AURL = AImported.FilePath;
    if (serves(AURL, read))
        return read;
    AURL = SavePictureToTemp(AImported.Picture);
    if (!AURL.isEmpty() && serves(AURL, read))
        return read;
    // Drops the path of a saved copy that could not be read back, so the caller does not keep a
    // text without a picture.
    AURL.clear();
    return TKindPictureRead();
}
