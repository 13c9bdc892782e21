#pragma once
// Copy and paste of components through the system clipboard. A copy puts the component
// sheet of the selection on the clipboard (under the program's own MIME type and as plain
// text, so another running instance can read it); a paste takes it back, fits the
// components into the visible and available part of the page and creates them in the
// page worker's active group. Repeated pastes move each copy a little further, so that
// copies do not cover each other.

#include <QPoint>
#include <QRectF>
#include <QString>

#include "components/PageWorkerServices.h"
#include "foundation/core/VantTypes.h"

class TVantPageWorker;

// The clipboard format of component sheets (UTF-8 text).
inline const QString KComSheetMimeType = QStringLiteral("application/x-vantplex-coms-sheet");

class TCopyHelper : public IVantCopyHelper {
public:
    // ResetCounter, remembers the rectangle, and puts the sheet on the clipboard (a
    // clipboard that cannot be written is ignored).
    void Copy(const QString& ComXMLData, const QRectF& SelRect) override;
    // No offset pastes yet, no paste on another page yet, an empty source rectangle.
    void ResetCounter();
    // The clipboard's sheet: the program's own format first, else the plain text; empty
    // when neither holds the sheet marker, the clipboard cannot be read or the sheet is
    // larger than sheets may be.
    QString GetClipboartValidXML() const;
    // Creates the clipboard's components in the page worker's active group, selects them
    // and returns them in ResultList. Records nothing for undo (the caller does).
    // IsAutoLocalPoint false places the components' box at AOffSetPos.
    void Paste(IVantPageWorker* PageWorker, QList<TVantComponent*>* ResultList, const QPointF& AOffSetPos,
               bool IsAutoLocalPoint) override;
    // The sheet with the positions of its top-level components fitted into the page's
    // work space; empty when there is nothing to place, the text is not a sheet or the
    // user declined to fit components larger than the space.
    QString DoAdjustComsXMLDataToWorkSpace(const QString& Data, TVantPageWorker* PageWorker, bool IgnorePoistionInXML,
                                           const QPoint& OffsetPos, bool IsSameProject);
    // A library item dropped on the page: placed at APos.
    QString DoAdjustComsXMLDataToWorkSpace(const QString& ASheet, IVantPageWorker* AWorker,
                                           const QPoint& APos) override;

    // Bounding rectangle of the copied selection in its group's coordinates.
    QRectF Paste_SourceSelComsRect() const { return FPaste_SourceSelComsRect; }
    int PasteCount() const { return FPasteCount; }
    bool IsPasteIncreaseInOtherPage() const { return FIsPasteIncreaseInOtherPage; }

private:
    int FPasteCount = 0;
    bool FIsPasteIncreaseInOtherPage = false;
    QRectF FPaste_SourceSelComsRect;
};

// The process's copy helper, made on first use.
TCopyHelper* GetCopyHelper();

// 0 when the sheet's measureW and measureH equal the project's default page size, 1 when
// the sheet's width or height is larger, -1 otherwise (also for an empty or unreadable
// text and a project without default size). Missing attributes count as 0.
int CompareSheetPageSize(const QString& ASheet, const TVantProjectParams& AParams);
// The platform of that name; MtMobile for any other text.
TVantPlatform StrToVantPlatform(const QString& AName);
