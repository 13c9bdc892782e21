#pragma once
// What the picture kinds (image, cover flow, icons) share: the icons' square start, where a page's picture text may
// lead, reading the picture, the brush sizes of the artistic filters with their inspector
// rows and their "filter" element, and the import dialog run for the page.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

#include "foundation/core/VantTypes.h"
#include "foundation/drawing/ImageFilters.h"

class QPainter;
class TVantComponent;

// The picture's text as a child of "controlProperties"; an empty text leaves the element
// empty (as it reads back), not holding an empty text.
void WriteKindPictureURL(pugi::xml_node AProps, const QString& AURL);

// Tells the page worker (when there is one) that these properties changed.
void DispatchKindChanges(TVantComponent& ACom, const QStringList& ANames);

// The start of the icon kinds that are a square of the platform's icon size (the icon,
// the icon button): that size as the component's size and as AIconSize, no size grips,
// at least 8 x 8.
void StartAsIconSquare(TVantComponent& ACom, TRange& AIconSize);

// ---- the picture of a page ----

// The file that a page's picture text names when the program may read it: a file inside
// the temp folder (where every editing path puts pictures), or a picture key of the open
// project's picture store (a plain name, no path) whose stored file lies there. Empty for
// anything else, and for an empty text; a refused text is logged.
QString ReadablePictureFile(const QString& AURL);

// The outcome of reading a page's picture text: the file and its header, not the picture
// (the project's one store of decoded pictures decodes it at the size it is drawn at).
struct TKindPictureRead {
    // The text names a file the program may read and that exists.
    bool FileExists = false;
    // That file.
    QString Path;
    // The picture's full size as its header tells (turned by its orientation mark); empty
    // when the file is no picture the program reads.
    QSize Size;
    bool IsPicture() const { return !Size.isEmpty(); }
};
TKindPictureRead ReadKindPicture(const QString& AURL);
// The picture of a read text decoded at ANeeded pixels or more (of its full size) through
// the project's store of decoded pictures; null, and logged, when it cannot be decoded.
QImage KindPictureAt(const TKindPictureRead& ARead, const QSize& ANeeded);
// The same for a file read before, by its path and full size; null (not logged) when the
// file is gone or cannot be decoded any more.
QImage KindPictureAt(const QString& APath, const QSize& AFullSize, const QSize& ANeeded);
// The pixels of a picture of AFullSize that a drawing needs when it shows the picture at
// AShown device pixels (fractions rounded up): the picture scaled by the larger of the
// two proportions, at most its full size.
QSize KindPictureNeed(const QSize& AFullSize, const QSizeF& AShown);
// The device pixels that a rectangle of ASize units takes when drawn by the painter (its
// zoom, export scale and pixel ratio): the one way the picture kinds learn what they are
// drawn at.
QSizeF KindDeviceSize(const QPainter& ACanvas, const QSizeF& ASize);
// The device pixels a unit takes when drawn by the painter, the larger of its two sides.
qreal KindDeviceDensity(const QPainter& ACanvas);

// Saves the picture as PNG under a new name in the temp folder and returns its path;
// empty for a null picture or a failed write.
QString SavePictureToTemp(const QImage& APicture);

// ---- artistic filters ----

// The brush sizes of the two filters that take one.
struct TKindFilterRanges {
    TRelationPropRange Pencil{QStringLiteral("FilterPencilValue"), 2, 1, 19, 1};
    TRelationPropRange Sketch{QStringLiteral("FilterSketchValue"), 5, 0.6f, 10, 1};
};

// The filter properties of the picture kinds (image, cover flow): the chosen filter and
// the two brush sizes. Each setter stores its value and, when the value is new, tells the
// kind through FilterChanged (which drops the filtered picture, shows the rows of the
// chosen filter and repaints).
class TKindFilterProps {
public:
    TRange* FilterSketchValue() { return &FFilterRanges.Sketch; }
    void SetFilterSketchValue(TRange* AValue);
    TRange* FilterPencilValue() { return &FFilterRanges.Pencil; }
    void SetFilterPencilValue(TRange* AValue);
    TImageFilter FilterType() const { return FFilterType; }
    void SetFilterType(TImageFilter AValue);

protected:
    virtual ~TKindFilterProps() = default;
    virtual void FilterChanged() = 0;

    TImageFilter FFilterType = MfNone;
    TKindFilterRanges FFilterRanges;
};

// The source (a picture of AFullSize decoded at its own size) through the chosen filter with
// its brush size, the strokes keeping their size against the full picture; the source
// itself for MfNone.
QImage ApplyKindFilter(const QImage& ASource, const QSize& AFullSize, TImageFilter AType,
                       const TKindFilterRanges& ARanges);
// The picture of a file read before (by its path and full size) decoded at ANeeded pixels
// or more and through the filter: held by the project's store of decoded pictures, within
// its budget, for every one who filters it alike. The decoded picture itself for MfNone;
// null when the file cannot be decoded now.
QImage KindFilteredPicture(const QString& APath, const QSize& AFullSize, const QSize& ANeeded, TImageFilter AType,
                           const TKindFilterRanges& ARanges);
// Shows in the inspector only the brush size of the chosen filter (none for MfNone and
// MfMono).
void ShowKindFilterValues(TVantComponent& ACom, TImageFilter AType);
// The "filter" element: "filterType" (0 none, 1 pencil, 2 sketch, 3 mono), then the two
// brush sizes ("0" for sizes that do not exist yet).
void WriteKindFilter(pugi::xml_node AProps, TImageFilter AType, const TKindFilterRanges* ARanges);
// Reads the "filter" element when it exists: the filter type (0 when missing or out of
// range) and both brush sizes (0 when missing or unreadable). False without the element.
bool ReadKindFilter(const pugi::xml_node& AProps, TImageFilter& AType, float& APencil, float& ASketch);

// ---- the import dialog ----

// The image import dialog run for the component's page: the page's size as the largest
// picture, the phone-or-pad flag as the project kind and as the request to compress.
struct TKindImportedPicture {
    QImage Picture;
    QString FilePath;
    bool IsOriginSize = false;
    bool IsEmpty() const { return Picture.isNull() || FilePath.isEmpty(); }
};
TKindImportedPicture RunKindImportDialog(TVantComponent& ACom);
// The dialog's picture as a page reads it: from its copy in the temp folder, else saved there
// anew and read again, each decoded at ANeed(its full size) to see that it serves. AURL
// takes the text of the copy that serves; a read that is no picture when neither does.
TKindPictureRead ReadImportedPicture(const TKindImportedPicture& AImported,
                                     const std::function<QSize(const QSize&)>& ANeed, QString& AURL);
