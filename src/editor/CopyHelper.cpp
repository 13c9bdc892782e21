/*
 * Takes component sheets, XML texts with "control" elements under the root, to the clipboard and
 * back onto a page. A paste reads the clipboard, picks an offset, has
 * DoAdjustComsXMLDataToWorkSpace rewrite the positions in the text, and hands that text to the
 * active group, which builds the components. The rewriting drops unknown kinds and lets
 * TSheetPlacer move the nodes while a bounding box is kept in step. An empty text from a stage
 * ends the paste. The paste counter and its flag carry over from one paste to the next.
 */
#include "editor/CopyHelper.h"

#include <QList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <pugixml.hpp>

#include "components/ComSheetText.h"
#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "controls/ClipboardText.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageDocument.h"

namespace {

// Positions in a sheet stay far inside the integer range whatever is added to them.
constexpr double KMaxSheetCoord = 1.0e9;

// Clamping comes before rounding, so a huge distance cannot overflow the integer. The result lies
// within 1,000,000,000 of zero and so also fits an int, which Paste relies on when it casts its
// offset.
qint64 SheetCoord(double AValue)
{
    return RoundHalfEven<qint64>(std::clamp(AValue, -KMaxSheetCoord, KMaxSheetCoord));
}

// The top-level components of a sheet and the positions they are fitted by.
class TSheetPlacer {
public:
    // Collects direct children of the root only, so nested components keep their own x and y. The
    // handles point into the caller's document, which must outlive the placer.
    explicit TSheetPlacer(pugi::xml_node ARoot)
    {
        for (pugi::xml_node N = ARoot.child("control"); N; N = N.next_sibling("control"))
            FNodes.append(N);
    }

    // Smallest x and y, largest x + w and y + h; none when there are no components or a
    // value is not an integer.
    std::optional<QRectF> Box() const
    {
        if (FNodes.isEmpty())
            return std::nullopt;
        double left = 0, top = 0, right = 0, bottom = 0;
        bool first = true;
        for (const pugi::xml_node& N : FNodes) {
            int x = 0, y = 0, w = 0, h = 0;
            // One missing or unreadable value gives up the whole box, so the sheet is refused
            // rather than placed by a partial box.
            if (!ReadInt(N, "x", x) || !ReadInt(N, "y", y) || !ReadInt(N, "w", w) || !ReadInt(N, "h", h))
                return std::nullopt;
            // The first component seeds all four edges, as starting from zero would stretch the
            // box to the origin. Components at 10,20 sized 30 by 40 and at 50,5 sized 10 by 10
            // give left 10, top 5, right 60 and bottom 60.
            if (first) {
                // The sums are made in double, since x + w of two large ints could overflow.
                left = x, top = y, right = double(x) + w, bottom = double(y) + h;
                first = false;
            } else {
                left = std::min<double>(left, x);
                top = std::min<double>(top, y);
                right = std::max(right, double(x) + w);
                bottom = std::max(bottom, double(y) + h);
            }
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    // Adds the distance (rounded) to every component's x and y.
    void MoveAll(const QPointF& ADistance)
    {
        // The distance is rounded once and shared, so the components keep their spacing.
        const qint64 dx = SheetCoord(ADistance.x());
        const qint64 dy = SheetCoord(ADistance.y());
        if (dx == 0 && dy == 0)
            return;
        for (pugi::xml_node& N : FNodes) {
            SetCoord(N, "x", XmlAttrInt(N.attribute("x"), 0) + double(dx));
            SetCoord(N, "y", XmlAttrInt(N.attribute("y"), 0) + double(dy));
        }
    }

    // Moves every component (and ABox) by what the page worker's placement rule asks of
    // the box.
    void ShiftIntoArea(TVantPageWorker* AWorker, QRectF& ABox)
    {
        // The rule sees the box as one large component, and the single distance it yields keeps
        // the arrangement inside the box.
        const QPointF valid = AWorker->VerifyComPos(ABox.left(), ABox.top(), ABox.width(), ABox.height());
        const QPointF d = valid - ABox.topLeft();
        MoveAll(d);
        // The box moves by the same rounded distance as the nodes; adding the raw fraction would
        // let the two drift apart.
        ABox.translate(QPointF(double(SheetCoord(d.x())), double(SheetCoord(d.y()))));
    }

    // Moves the box to AStart, then gives each component the place the placement rule
    // answers for it alone.
    void FitOneByOne(TVantPageWorker* AWorker, const QRectF& ABox, const QPointF& AStart)
    {
        // The common move comes first, so each component is checked at its place relative to
        // AStart: one at 130,50 in a box at 100,50 with AStart 0,0 is asked about at 30,0. Spacing
        // may change afterwards, and ABox is not updated.
        MoveAll(AStart - ABox.topLeft());
        for (pugi::xml_node& N : FNodes) {
            const QPointF p = AWorker->VerifyComPos(XmlAttrInt(N.attribute("x"), 0), XmlAttrInt(N.attribute("y"), 0),
                                                    XmlAttrInt(N.attribute("w"), 0), XmlAttrInt(N.attribute("h"), 0));
            SetCoord(N, "x", p.x());
            SetCoord(N, "y", p.y());
        }
    }

    // Changes the box alone, so it must be paired with a MoveAll of the same distance.
    void MoveBox(QRectF& ABox, const QPointF& ADistance) const
    {
        ABox.translate(QPointF(double(SheetCoord(ADistance.x())), double(SheetCoord(ADistance.y()))));
    }

private:
    static bool ReadInt(const pugi::xml_node& N, const char* AName, int& AValue)
    {
        // A missing attribute fails here instead of counting as 0. The moving methods do read it
        // as 0, but they run after Box has accepted every node.
        const pugi::xml_attribute attr = N.attribute(AName);
        return attr && TryXmlTextToInt(XmlAttrText(attr), AValue);
    }
    static void SetCoord(pugi::xml_node& N, const char* AName, double AValue)
    {
        XmlSetAttr(N, AName, QString::number(std::clamp<qint64>(SheetCoord(AValue), INT_MIN, INT_MAX)));
    }

    QList<pugi::xml_node> FNodes;
};

// Drops the components (at any depth) whose kind the factory does not know: a sheet from
// another version or a hostile one still pastes what this program can create.
void RemoveUnknownComKinds(pugi::xml_node ARoot)
{
    // Without a factory no kind can be checked, so the sheet stays as it is.
    IVantFactory* factory = ComFactory();
    if (!factory)
        return;
    // Walks without recursion; a dropped component is not entered.
    QList<pugi::xml_node> pending{ARoot};
    while (!pending.isEmpty()) {
        const pugi::xml_node parent = pending.takeLast();
        pugi::xml_node child = parent.first_child();
        while (child) {
            // The next sibling is taken first, because a removed child can no longer lead to it.
            const pugi::xml_node next = child.next_sibling();
            if (child.type() == pugi::node_element && std::strcmp(child.name(), "control") == 0) {
                QString kind = XmlAttrText(child.attribute("controlTypeID"));
                // A Canvas is looked up under the name Shape; the attribute in the sheet keeps its
                // text.
                if (kind == QLatin1String("Canvas"))
                    kind = QStringLiteral("Shape");
                if (!factory->HasKind(kind)) {
                    // remove_child is not const, so it is called on a copy of the handle, which
                    // addresses the same node. The whole subtree goes with the child.
                    pugi::xml_node(parent).remove_child(child);
                    child = next;
                    continue;
                }
            }
            // Elements of other names are entered too, so a component inside a wrapper element is
            // also checked.
            if (child.type() == pugi::node_element)
                pending.append(child);
            child = next;
        }
    }
}

const QString KFitQuestion = QStringLiteral(
    "即将放入的组件尺寸和工作区尺寸有差异。\r\n\r\n系统将自动为你调整，但可能会对效果造成影响，是否仍然继续？");

} // namespace

void TCopyHelper::Copy(const QString& ComXMLData, const QRectF& SelRect)
{
    // Must run first, as it also empties the rectangle that the next line sets.
    ResetCounter();
    FPaste_SourceSelComsRect = SelRect;
    SetClipboardTypedText(KComSheetMimeType, ComXMLData);
}

void TCopyHelper::ResetCounter()
{
    FPasteCount = 0;
    FIsPasteIncreaseInOtherPage = false;
    FPaste_SourceSelComsRect = QRectF(0, 0, 0, 0);
}

QString TCopyHelper::GetClipboartValidXML() const
{
    QString text = GetClipboardTypedText(KComSheetMimeType, KMaxComSheetBytes);
    if (!text.contains(KComSheetRootName))
        text = GetClipboardText();
    // The plain text was requested without a limit, so its size is tested here.
    if (text.size() > KMaxComSheetBytes || !text.contains(KComSheetRootName))
        return QString();
    return text;
}

void TCopyHelper::Paste(IVantPageWorker* PageWorker, QList<TVantComponent*>* ResultList, const QPointF& AOffSetPos,
                        bool IsAutoLocalPoint)
{
    // Cleared before the other early returns, so a paste that makes nothing does not leave an
    // older result in the caller's list.
    if (ResultList)
        ResultList->clear();
    auto* worker = dynamic_cast<TVantPageWorker*>(PageWorker);
    auto* group = worker ? qobject_cast<TVantGroup*>(worker->ActiveGroup()) : nullptr;
    if (!group)
        return;
    // The old selection is dropped even when the clipboard turns out to hold no sheet.
    group->SelNone();
    const QString sheet = GetClipboartValidXML();
    if (sheet.isEmpty())
        return;

    // These defaults serve the same-place option: no offset, and positions taken from the sheet.
    // That option wins over IsAutoLocalPoint and AOffSetPos and leaves the counter alone.
    QPointF offset(0, 0);
    bool ignorePosition = false;
    bool sameProject = false;
    if (GetAppOption().GetIsPasteComAtSamePlace()) {
        // Placement by the sheet, where the components were.
    } else if (!IsAutoLocalPoint) {
        offset = AOffSetPos;
        ignorePosition = true;
    } else {
        pugi::xml_document doc;
        if (!LoadComSheet(doc, sheet))
            return;
        const pugi::xml_node root = doc.document_element();
        const QString sheetPageID = XmlAttrText(root.attribute("pageID"));
        const TVantPlatform sheetPlatform = StrToVantPlatform(XmlAttrText(root.attribute("platform")));
        const TVantPlatform platform = worker->ProjectParams().VantPlatform;
        TVantPage* page = worker->CurrentPage();
        TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
        // Compares platforms, not project identity. A sheet with an unknown platform name counts
        // as MtMobile here.
        sameProject = (platform == MtMobile || platform == MtPad || platform == MtDesktop) && document &&
            document->GetVantPlatform() == sheetPlatform;
        if (page && page->GetID() == sheetPageID) {
            // On the page the sheet names as its own, successive pastes are offset by 6,6, then
            // 12,12, then 18,18.
            ++FPasteCount;
            offset = QPointF(6.0 * FPasteCount, 6.0 * FPasteCount);
        } else if (!FIsPasteIncreaseInOtherPage) {
            // The first paste on another page has no offset; the following ones use 6, 12 and so
            // on. ResetCounter clears the flag as well, so the flag must be set after it.
            ResetCounter();
            FIsPasteIncreaseInOtherPage = true;
        } else {
            ++FPasteCount;
            offset = QPointF(6.0 * FPasteCount, 6.0 * FPasteCount);
        }
    }
    const QPoint rounded(int(SheetCoord(offset.x())), int(SheetCoord(offset.y())));
    const QString adjusted = DoAdjustComsXMLDataToWorkSpace(sheet, worker, ignorePosition, rounded, sameProject);
    if (adjusted.isEmpty())
        return;
    QList<TVantComponent*> created;
    // The selection step below needs the created components even when the caller wants no list.
    QList<TVantComponent*>* list = ResultList ? ResultList : &created;
    // A sheet beyond the program's limits (too many components, groups nested too deep)
    // pastes nothing and reports nothing; what was made before an error stays selected.
    try {
        group->CreateComItemsByXMLStr(adjusted, list, QPointF(0, 0), zmAuto, false);
    } catch (const TVantException& e) {
        AppendSysLog(QStringLiteral("Paste: %1").arg(e.Message()));
    } catch (const std::exception& e) {
        AppendSysLog(QStringLiteral("Paste: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    for (TVantComponent* com : *list)
        group->AddComToSelItems(com);
    group->SelCurrentItems();
}

QString TCopyHelper::DoAdjustComsXMLDataToWorkSpace(const QString& ASheet, IVantPageWorker* AWorker, const QPoint& APos)
{
    // Positions in the sheet are ignored, so the same-project argument has no effect. A worker of
    // another class becomes null and gives an empty result.
    return DoAdjustComsXMLDataToWorkSpace(ASheet, dynamic_cast<TVantPageWorker*>(AWorker), true, APos, false);
}

QString TCopyHelper::DoAdjustComsXMLDataToWorkSpace(const QString& Data, TVantPageWorker* PageWorker,
                                                    bool IgnorePoistionInXML, const QPoint& OffsetPos,
                                                    bool IsSameProject)
{
    if (Data.isEmpty() || !PageWorker)
        return QString();
    pugi::xml_document doc;
    if (!LoadComSheet(doc, Data))
        return QString();
    // Must come before the placer is built, since the placer keeps node handles and one to a
    // removed node would be invalid. It also keeps unknown components from widening the box.
    RemoveUnknownComKinds(doc.document_element());
    TSheetPlacer placer(doc.document_element());
    const std::optional<QRectF> found = placer.Box();
    if (!found)
        return QString();
    QRectF box = *found;

    TVantPageWorkerContent* content = PageWorker->Content();
    TVantPageWorkScrollArea* area = PageWorker->ScrollArea();
    const QRectF pageRect(0, 0, content->Width(), content->Height());
    const QRectF available = PageWorker->GetComsAvailablePositionArea();
    const QSizeF clientSize = area->ContentClientSize();
    // Mapping both corners of the client area gives the visible part in content coordinates, so
    // that it can be compared with the page.
    const QRectF visible(content->mapFromItem(area->AreaControl(), QPointF(0, 0)),
                         content->mapFromItem(area->AreaControl(), QPointF(clientSize.width(), clientSize.height())));
    // Taken from the scroll bars and the client size without mapping. Its corner is the landing
    // place when the sheet's positions are used but lie out of view.
    const QRectF scrollRect(area->HoriScrollBar().Value(), area->VertScrollBar().Value(), area->ClientWidth(),
                            area->ClientHeight());
    const QPoint zero(0, 0);

    // Components larger than the space: fitted one by one when the user agrees.
    const auto askAndFit = [&]() -> QString {
        // The answer arrives through a static member, so it must be read before another dialog can
        // replace it.
        TAlert::YesNo(KFitQuestion);
        if (TAlert::LastModalResult != mrYes)
            return QString();
        // The view's corner is used only when both page corners are visible, otherwise the page's
        // origin. FitOneByOne moves the box there from wherever it stands, so an OffsetPos applied
        // earlier no longer counts.
        const bool pageInView = visible.contains(pageRect.topLeft()) && visible.contains(pageRect.bottomRight());
        placer.FitOneByOne(PageWorker, box, pageInView ? visible.topLeft() : pageRect.topLeft());
        return XmlNodeText(doc);
    };

    if (IgnorePoistionInXML) {
        // The nodes move before the box, because the distance is read from the box. Once both are
        // at 0,0, OffsetPos becomes the box's corner.
        placer.MoveAll(-box.topLeft());
        placer.MoveBox(box, -box.topLeft());
        placer.MoveAll(OffsetPos);
        placer.MoveBox(box, OffsetPos);
        const bool exceedsPage = box.width() > pageRect.width() || box.height() > pageRect.height();
        const bool exceedsView = box.width() > visible.width() || box.height() > visible.height();
        // The user is asked only when the box is too large for the page and for the view. A box of
        // 400 by 300 on a page of 300 by 500 with 800 by 600 visible is just shifted.
        if (exceedsPage && exceedsView)
            return askAndFit();
        placer.ShiftIntoArea(PageWorker, box);
        return XmlNodeText(doc);
    }
    // With positions kept, the available area alone is the measure, and one side too large is
    // enough to ask.
    if (box.width() > available.width() || box.height() > available.height())
        return askAndFit();
    if (OffsetPos != zero) {
        // With the box at 100,100, the scroll position at 0,400 and an offset of 6,6, the box goes
        // to 6,406, or to 106,106 for the same project.
        if (!IsSameProject) {
            const QPointF d = scrollRect.topLeft() - box.topLeft();
            placer.MoveAll(d);
            placer.MoveBox(box, d);
        }
        placer.MoveAll(OffsetPos);
        placer.MoveBox(box, OffsetPos);
    } else if (box.left() >= 0 && !scrollRect.contains(box)) {
        // A box partly or wholly out of view goes to the view's corner. One with a negative left
        // skips this and is left to ShiftIntoArea.
        const QPointF d = scrollRect.topLeft() - box.topLeft();
        placer.MoveAll(d);
        placer.MoveBox(box, d);
    }
    placer.ShiftIntoArea(PageWorker, box);
    return XmlNodeText(doc);
}

TCopyHelper* GetCopyHelper()
{
    // Owned by this function, so callers must not delete it.
    static TCopyHelper helper;
    return &helper;
}

int CompareSheetPageSize(const QString& ASheet, const TVantProjectParams& AParams)
{
    const QSize size = AParams.DefaultPageSize();
    // Only a default of 0 by 0 counts as no size; with a single zero side the comparison goes on.
    if (ASheet.isEmpty() || (size.width() == 0 && size.height() == 0))
        return -1;
    pugi::xml_document doc;
    if (!LoadComSheet(doc, ASheet))
        return -1;
    const pugi::xml_node root = doc.document_element();
    const int w = XmlAttrInt(root.attribute("measureW"), 0);
    const int h = XmlAttrInt(root.attribute("measureH"), 0);
    if (w == size.width() && h == size.height())
        return 0;
    // One larger side is enough: against 375 by 667, a sheet of 300 by 800 gives 1 and one of 300
    // by 600 gives -1.
    if (w > size.width() || h > size.height())
        return 1;
    return -1;
}

TVantPlatform StrToVantPlatform(const QString& AName)
{
    // A platform left out of this list would have its name read as MtMobile.
    for (TVantPlatform p : {MtMobile, MtPad, MtDesktop, MtWeb, MtBlank}) {
        if (AName == EnumValueName(p))
            return p;
    }
    return MtMobile;
}
