#pragma once
// The types that interactions and links share with the components: event and execution
// enumerations, the easings, and the clickable area of a link or an interaction entry.
// Enumeration value names are stored in page files; names and order must not change.

#include <QMetaEnum>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <pugixml.hpp>

namespace VantInteractiveEnums {
Q_NAMESPACE

enum TInteractiveExecuteMode { emSequence, emParallel };
Q_ENUM_NS(TInteractiveExecuteMode)
enum TPopupPanelAniType { dnNone, dnFade, dnZoomIn };
Q_ENUM_NS(TPopupPanelAniType)
enum TPopupPanelAniType_Mobile {
    aniNone,
    aniFade,
    aniZoomIn,
    aniMoveUp,
    aniMoveDown,
    aniMoveLeft,
    aniMoveRight,
    aniExpandDown,
    aniExpandRight
};
Q_ENUM_NS(TPopupPanelAniType_Mobile)
enum TAniInterpolationType { aiNone, aiLinear, aiAccelerative, aiBack, aiElastic, aiBounce };
Q_ENUM_NS(TAniInterpolationType)
enum TInteractiveWorkStateType { wsNone, wsRunning };
Q_ENUM_NS(TInteractiveWorkStateType)
enum TCommandResizeDirection { rdTopLeft, rdTopRight, rdBottomLeft, rdBottomRight, rdCenter };
Q_ENUM_NS(TCommandResizeDirection)
enum TCommandScaleDirection { smCenter, smTopLeft, smTopRight, smBottomLeft, smBottomRight, smCustom };
Q_ENUM_NS(TCommandScaleDirection)
// The pointer event that follows a component's links.
enum TPageLinkEventType { AtClick, AtRightClick, AtDoubleClick };
Q_ENUM_NS(TPageLinkEventType)
enum TVantLinkAreaShape { StRectangle, StPath };
Q_ENUM_NS(TVantLinkAreaShape)

} // namespace VantInteractiveEnums

using namespace VantInteractiveEnums;

class TVantLink;

// Sender is the component (or other object) whose interaction ended.
using TInteractionFinishEvent = std::function<void(QObject* Sender, bool IsByTerminate)>;
using TInteractiveParamChangedEvent =
    std::function<void(QObject* Sender, const QString& AComandName, const QString& AParamName, const QVariant& AValue)>;
using TVantLinkChangeEvent = std::function<void(TVantLink* Sender)>;

// Picks the constructors of objects that are filled at once, read from their element or
// copied from another: they make nothing that filling replaces (no area ID, no first
// behaviour).
struct TToBeRead {};

// The clickable area of a link or of an interaction entry, in the owning component's
// local coordinates.
class TVantLinkArea {
public:
    // A new area: a new GUID in braces as ID, rectangle shape, empty rectangle and alt text.
    TVantLinkArea();
    // An area whose four fields are read or copied at once (ImportXml, Assign): no ID.
    explicit TVantLinkArea(TToBeRead) {}

    // The ID: a GUID in braces for the areas this program makes, any text in a file.
    QString ID() const;
    void SetID(const QString& AValue);
    TVantLinkAreaShape Shape = StRectangle;
    QRectF Coords; // Left, Top, Right, Bottom
    QString Alt;

    // Copies all four fields, the ID included.
    void Assign(const TVantLinkArea& Source);
    // Whether the rectangle is (0, 0, 0, 0), the mark of an area that catches nothing.
    bool IsEmptyCoords() const;
    // Left and top edges belong to the area (within float tolerance), right and bottom do not.
    bool ContainsPoint(const QPointF& P) const;
    void SetCoords(qreal ALeft, qreal ATop, qreal ARight, qreal ABottom);

    // Writes the attributes "shape", "alt", "ID" and "coords", in this order, onto an
    // "area" element.
    void ExportXml(pugi::xml_node AAreaNode) const;
    // Reads them back: a missing or unreadable shape is a rectangle, a missing alt or ID
    // is empty, a coords text that does not parse gives the empty rectangle.
    void ImportXml(const pugi::xml_node& AAreaNode);

private:
    // An ID of the form the program makes, a GUID in braces whose hexadecimal letters are
    // all upper case (or all lower case), is kept as its 16 bytes; any other ID as text.
    enum TIDForm : quint8 { IdText, IdUpperGUID, IdLowerGUID };
    // Keeps the ID as a GUID when its characters (char or QChar, ALength of them) have
    // that form; false (nothing changed) otherwise.
    template <class TChar>
    bool TakeGUID(const TChar* AText, qsizetype ALength);
    // The text of an ID kept as a GUID, NUL-terminated.
    void WriteGUIDText(char (&AOut)[39]) const;

    QString FIDText;
    quint8 FGUID[16] = {};
    TIDForm FIDForm = IdText;
};
