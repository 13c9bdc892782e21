/*
 * Converts phone and tablet pages that are taller than their screen and mark a scrolling region by
 * a clip area. Convert_2_9_To_3_0_Version first checks that the page qualifies and its coordinates
 * are usable, then marks the controls that must keep their place. It then builds a "ScrollView"
 * with a content panel over the clip area, moves the controls of that area into it, pulls up what
 * lies below and renumbers the z-orders. It reads and writes the "basic" element that step "3.0"
 * of UpdateComData creates, so that step has to come first.
 */
#include "project/upgrades/VantPageCompatible20Series.h"

#include "foundation/core/Rounding.h"
#include "foundation/core/SysLogger.h"
#include "project/ProjectXml.h"
#include "project/VantFactory.h"
#include "project/upgrades/ComDataUpdate.h"

#include <QRectF>
#include <QSize>
#include <cmath>
#include <limits>
#include <vector>

using namespace ProjectXml;

namespace {

// The mark that keeps a control where it is (comments and popup containers).
constexpr const char* CommentMark = "_isCommentCom_";

// Cuts towards zero: 139.9 gives "139" and -1.5 gives "-1". The value must fit into qint64, which
// HasConvertibleCoordinates ensures beforehand.
QString Trunc(double AValue)
{
    return QString::number(static_cast<qint64>(std::trunc(AValue)));
}

void AddAttrs(pugi::xml_node ANode, std::initializer_list<std::pair<const char*, QString>> AAttrs)
{
    for (const auto& [name, value] : AAttrs)
        XmlAddAttr(ANode, name, value);
}

// Writes the attributes that MergeBasicProperty produces, because the new controls are created
// after that step and must already have its form. The colours are opaque white and #FF444444.
void AddBasic(pugi::xml_node AProps, bool ABorderVisible, const QString& AAlias)
{
    AddAttrs(AProps.append_child("basic"),
             {{"color", QStringLiteral("4294967295")},
              {"borderVisible", XmlBoolText(ABorderVisible)},
              {"borderColor", QStringLiteral("4282664004")},
              {"isAutoSize", QStringLiteral("False")},
              {"status", QStringLiteral("MsEnabled")},
              {"opacity", QStringLiteral("1")},
              {"isCommentCom", QStringLiteral("False")},
              {"canMove", QStringLiteral("True")},
              {"alias", AAlias}});
}

// The scroll view over the clip area K of a page whose screen is AScreen and whose page is
// APage, appended to AControls; returns its content panel's member list.
pugi::xml_node CreateScrollViewControl(pugi::xml_node AControls, const QRectF& K, const QSize& AScreen,
                                       const QSize& APage)
{
    pugi::xml_node view = AControls.append_child("control");
    // The view is as high as the screen leaves room for once the page parts outside the clip area
    // are taken off. With screen height 568, page height 1000 and K.height() 900 that is 568 - 100
    // - 6 = 462. The 6 here and the 3 added to the position take back the margin by which the
    // caller enlarged K.
    const qint64 viewHeight = RoundHalfEven<qint64>(AScreen.height() - (APage.height() - K.height())) - 6;
    AddAttrs(view,
             {{"controlID", NewUpgradeGuid()},
              {"controlTypeID", QStringLiteral("ScrollView")},
              {"isShow", QStringLiteral("True")},
              {"caption", QStringLiteral("ScrollView")},
              {"x", QString::number(RoundHalfEven<qint64>(K.left()) + 3)},
              {"y", QString::number(RoundHalfEven<qint64>(K.top()) + 3)},
              {"w", QString::number(RoundHalfEven<qint64>(K.width()) - 6)},
              {"h", QString::number(viewHeight)},
              {"measuredW", QStringLiteral("0")},
              {"measuredH", QStringLiteral("0")},
              {"zOrder", QStringLiteral("0")},
              {"locked", QStringLiteral("False")},
              {"sizeLocked", QStringLiteral("False")},
              {"isClipArea", QStringLiteral("True")},
              {"isHitTestInPreview", QStringLiteral("True")}});
    pugi::xml_node props = view.append_child("controlProperties");
    SetText(props.append_child("canHoriScroll"), QStringLiteral("False"));
    AddBasic(props, true,
             QStringLiteral("__________________________ClidArea_______________________0000000000000000000000"));

    pugi::xml_node panel = props.append_child("groupChildrenDescriptors").append_child("control");
    // The panel keeps the full size of K, so it is higher than the view and the content can scroll
    // within it.
    AddAttrs(panel,
             {{"controlID", NewUpgradeGuid()},
              {"controlTypeID", QStringLiteral("ScrollViewContentPanel")},
              {"isShow", QStringLiteral("True")},
              {"caption", QStringLiteral("UnKown...")},
              {"x", QStringLiteral("0")},
              {"y", QStringLiteral("0")},
              {"w", QString::number(RoundHalfEven<qint64>(K.width()))},
              {"h", QString::number(RoundHalfEven<qint64>(K.height()))},
              {"measuredW", QStringLiteral("0")},
              {"measuredH", QStringLiteral("0")},
              {"zOrder", QStringLiteral("0")},
              {"locked", QStringLiteral("False")},
              {"sizeLocked", QStringLiteral("False")},
              {"isHitTestInPreview", QStringLiteral("True")}});
    pugi::xml_node panelProps = panel.append_child("controlProperties");
    AddBasic(panelProps, false, QStringLiteral("contentPanel"));
    return panelProps.append_child("groupChildrenDescriptors");
}

// Whether a control spanning ATop to ABottom (and ALeft to ARight) belongs inside the clip
// area K: it meets K (touching edges count), and it does not hang out over K's top or
// bottom edge by more than 3.
bool MovesIntoScrollView(double ALeft, double ATop, double ARight, double ABottom, const QRectF& K)
{
    // With K from 61 to 961, a control from 58 to 100 hangs over by 3 and moves inside; one from
    // 57 to 100 hangs over by 4 and stays on the page.
    const bool meets = ALeft <= K.right() && ARight >= K.left() && ATop <= K.bottom() && ABottom >= K.top();
    const bool overTop = ATop < K.top() && ABottom > K.top() && K.top() - ATop > 3;
    const bool overBottom = ABottom > K.bottom() && ATop < K.bottom() && ABottom - K.bottom() > 3;
    return meets && !overTop && !overBottom;
}

// Whether a coordinate can be converted: a finite number within the range of int.
bool IsConvertibleCoordinate(double AValue)
{
    // Converting a double to an integer type is undefined when the value is not finite or does not
    // fit, so such values must be found before any rounding.
    return std::isfinite(AValue) && std::abs(AValue) <= double(std::numeric_limits<int>::max());
}

// Whether the clip area and every control's place and size can be converted.
bool HasConvertibleCoordinates(pugi::xml_node AControls, const QRectF& K)
{
    for (const double value : {K.left(), K.top(), K.width(), K.height()}) {
        if (!IsConvertibleCoordinate(value))
            return false;
    }
    for (pugi::xml_node D = AControls.child("control"); D; D = D.next_sibling("control")) {
        for (const char* name : {"x", "y", "w", "h"}) {
            if (!IsConvertibleCoordinate(ReadDecimal(D, name, 0)))
                return false;
        }
    }
    return true;
}

// Unlike ResetZOrder it numbers each child element whatever its name and does not go into groups.
void RenumberZOrders(pugi::xml_node AParent)
{
    int z = 0;
    for (pugi::xml_node child = AParent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            XmlSetAttr(child, "zOrder", QString::number(z++));
    }
}

} // namespace

void Convert_2_9_To_3_0_Version(TVantScreenOrientation AOrientation, pugi::xml_node ARoot)
{
    const QString platform = XmlAttrText(ARoot.attribute("platform"));
    pugi::xml_node controls = ARoot.child("controls");
    if ((platform != QLatin1String("MtMobile") && platform != QLatin1String("MtPad")) || !controls)
        return;

    const int defaultW = ReadInt(ARoot, "defaultW", 0);
    const int defaultH = ReadInt(ARoot, "defaultH", 0);
    const bool landscape = XmlAttrText(ARoot.attribute("screenOrientation")) == QLatin1String("MoLandscape");
    // The stored size applies when the page's own orientation matches the requested one, otherwise
    // width and height are swapped: a 320 x 568 portrait page asked for as landscape gives 568 x
    // 320.
    const QSize S = landscape == (AOrientation == MoLandscape) ? QSize(defaultW, defaultH) : QSize(defaultH, defaultW);
    const QSize P(ReadInt(ARoot, "measureW", 0), ReadInt(ARoot, "measureH", 0));
    // The page must exceed the screen height by more than 20; smaller differences need no scroll
    // view.
    if (S.isNull() || S == P || P.height() - S.height() <= 20)
        return;

    // The margin of 3 on each side lets controls that slightly overlap the edge count as inside.
    const QRectF K = CoordsTextToRect(XmlAttrText(ARoot.attribute("clipArea"))).adjusted(-3, -3, 3, 3);
    // Checked before the first change, so a page that is rejected keeps its XML untouched.
    if (!HasConvertibleCoordinates(controls, K)) {
        AppendSysLog(
            QStringLiteral("A page of format 2.9 has coordinates out of range: its clip area is not converted."));
        return;
    }

    // The controls are listed before the scroll view is appended, so the view is not treated as
    // one of them, and removing a control later does not disturb the loop.
    std::vector<pugi::xml_node> members;
    const TVantFactory* factory = GetVantFactory();
    for (pugi::xml_node D = controls.child("control"); D; D = D.next_sibling("control")) {
        members.push_back(D);
        pugi::xml_node props = D.child("controlProperties");
        if (!props)
            continue;
        const bool comment = ReadBool(props.child("basic"), "isCommentCom", false) ||
            factory->IsInvisualInteractiveCom(XmlAttrText(D.attribute("controlTypeID")));
        XmlSetAttr(props, CommentMark, XmlBoolText(comment));
    }

    pugi::xml_node content = CreateScrollViewControl(controls, K, S, P);
    // CreateScrollViewControl returns the inner member list; the view itself was appended last.
    pugi::xml_node view = controls.last_child();
    // Where the part of the page below the clip area starts after the conversion.
    const double T = static_cast<double>(RoundHalfEven<qint64>(S.height() + K.top() - (P.height() - K.height())));

    for (pugi::xml_node D : members) {
        if (ReadBool(D.child("controlProperties"), CommentMark, false))
            continue;
        const double x = ReadDecimal(D, "x", 0);
        const double y = ReadDecimal(D, "y", 0);
        const double w = ReadDecimal(D, "w", 0);
        const double h = ReadDecimal(D, "h", 0);
        if (MovesIntoScrollView(x, y, x + w, y + h, K)) {
            // The vertical position becomes relative to the top of K: with K.top() 61, y 200
            // becomes 139. The new value goes to the copy, after which the original is removed.
            XmlSetAttr(content.append_copy(D), "y", Trunc(y - K.top()));
            controls.remove_child(D);
        } else if (y + 3 > T) {
            // Closes the gap left by the shorter view. With the numbers above, K.top() 61 and
            // K.bottom() 961, T is 568 + 61 - 100 = 529, and a control at 970 moves to 529 + 970 -
            // 961 = 538, up by the 432 that the page exceeds the screen.
            XmlSetAttr(D, "y", Trunc(T + y - K.bottom()));
        }
    }
    RenumberZOrders(content);

    // The scroll view goes before the first control that is not at z-order 0.
    for (pugi::xml_node child = controls.first_child(); child; child = child.next_sibling()) {
        if (child == view)
            break;
        // This relies on the stored z-orders, so the controls may be renumbered only after the
        // loop. With 0, 3 and 5 left on the page the view becomes the second element; if all are 0
        // it stays last.
        if (ReadInt(child, "zOrder", 0) != 0) {
            controls.insert_move_before(view, child);
            break;
        }
    }
    RenumberZOrders(controls);
}
