#pragma once
// The generated pages of the page benchmarks: desktop pages of components, some of them in
// groups, and the program's services they need. Two sources of components:
// - Kinds[] / KindElement: twelve light kinds, 90 x 28 each, with the attributes of a
//   position only (the snapshot benchmark's pages);
// - PageKinds() / TKindElements: every kind a designer may put on a page, each with the
//   whole element the program writes for it once dropped from the catalogue (the page
//   load benchmark's pages).
#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "components/VantComModels.h"
#include "components/VantComponent.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantFactory.h"

namespace benchpages {

inline const char* const Kinds[] = {"Button",   "TextInput",   "Label",   "Link",        "List", "CheckBox",
                                    "TextArea", "RadioButton", "ToolTip", "BreadCrumbs", "Icon", "CallOut"};

// The first kinds: button, text input, label and link.
inline bool IsFirstKind(const char* AKind)
{
    return std::any_of(std::begin(Kinds), std::begin(Kinds) + 4,
                       [&](const char* AFirst) { return std::strcmp(AFirst, AKind) == 0; });
}

// The project services, the desktop project managers and the component catalogue, installed
// once.
inline void InstallServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InstallProjectServices();
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    // The component catalogue, loaded as the program loads it at start (its default look):
    // every component made looks its kind up in it, so pages load and save with it, as in
    // the program.
    ComModelManager()->Init(McWireframe);
    if (!ComModelManager()->Load())
        std::abort();
}

// Component AIndex: the kinds in turn, with its kind and index as caption.
inline QByteArray KindElement(int AIndex, int AZOrder, int AX, int AY)
{
    const char* kind = Kinds[AIndex % std::size(Kinds)];
    return QStringLiteral(R"(<control controlID="C%1" controlTypeID="%2" isShow="True" caption="%2 %1" x="%3" )"
                          R"(y="%4" w="90" h="28" zOrder="%5"/>)")
        .arg(AIndex)
        .arg(QLatin1String(kind))
        .arg(AX)
        .arg(AY)
        .arg(AZOrder)
        .toUtf8();
}

// Every kind of the kind table that a designer may put on a page, in the table's order: the
// rows whose class the factory has (the others are read as unknown kinds), except
// - "__group__": the generated pages' groups are that kind;
// - "Master": an instance shows a master of the project, and the generated project has none;
// - "PopupPanelContent" and "ScrollViewContentPanel": the inner parts that a popup panel
//   and a scroll view make for themselves, never dropped on their own.
// Kinds that may not live in a group (popup containers) are put on the page only.
inline std::vector<QString> PageKinds()
{
    static const char* const notDropped[] = {"__group__", "Master", "PopupPanelContent", "ScrollViewContentPanel"};
    std::vector<QString> kinds;
    const TVantFactory* factory = GetVantFactory();
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable()) {
        const QString kind = QLatin1String(row.TypeID);
        if (std::find(std::begin(notDropped), std::end(notDropped), kind) == std::end(notDropped) &&
            factory->IsRegistered(kind))
            kinds.push_back(kind);
    }
    return kinds;
}

// The elements of the kinds as the program wrote them, and components made from them: the
// kinds in turn, each component an element of its kind with its own position and z-order
// and every GUID in it (its ID, the IDs of its inner components, its default link and
// entry) replaced by one of its own, made from the page and the component's index, so
// that the pages come out the same in every run and no two components share an ID.
class TKindElements {
public:
    // Adds the element AElement (a "control" element) written for a component of its kind.
    void Add(const pugi::xml_node& AElement)
    {
        auto& added = FElements.emplace_back(std::make_unique<pugi::xml_document>());
        added->append_copy(AElement);
        if (CanComKindLiveInGroup(QString::fromUtf8(AElement.attribute("controlTypeID").value())))
            FInGroup.push_back(int(FElements.size()) - 1);
    }
    int Count() const { return int(FElements.size()); }

    // Component AIndex of page APage: on the page, the kinds in turn; in a group
    // (AInGroup), the kinds that may live in one in turn. ASize gets its size.
    QByteArray Element(quint32 APage, int AIndex, bool AInGroup, int AZOrder, int AX, int AY, QSize* ASize) const
    {
        const int which = AInGroup ? FInGroup[size_t(AIndex) % FInGroup.size()] : AIndex % Count();
        pugi::xml_document document;
        pugi::xml_node element = document.append_copy(FElements[size_t(which)]->first_child());
        SetAttribute(element, "x", AX);
        SetAttribute(element, "y", AY);
        SetAttribute(element, "zOrder", AZOrder);
        if (ASize)
            *ASize = QSize(element.attribute("w").as_int(), element.attribute("h").as_int());
        std::ostringstream text;
        element.print(text, "", pugi::format_raw);
        const QString written = QString::fromStdString(text.str());

        static const QRegularExpression guid(
            QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
        QHash<QString, QString> replaced;
        QString result;
        result.reserve(written.size());
        qsizetype from = 0;
        for (auto it = guid.globalMatch(written); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QString& own = replaced[match.captured()];
            if (own.isEmpty())
                own = QStringLiteral("%1-%2-4000-8000-%3")
                          .arg(APage, 8, 16, QLatin1Char('0'))
                          .arg(replaced.size(), 4, 16, QLatin1Char('0'))
                          .arg(AIndex, 12, 16, QLatin1Char('0'))
                          .toUpper();
            result += QStringView(written).mid(from, match.capturedStart() - from);
            result += own;
            from = match.capturedEnd();
        }
        result += QStringView(written).mid(from);
        return result.toUtf8();
    }

private:
    static void SetAttribute(pugi::xml_node AElement, const char* AName, int AValue)
    {
        pugi::xml_attribute attribute = AElement.attribute(AName);
        if (!attribute)
            attribute = AElement.append_attribute(AName);
        attribute.set_value(AValue);
    }

    std::vector<std::unique_ptr<pugi::xml_document>> FElements;
    std::vector<int> FInGroup;
};

// A group with the ID AID around the component elements AInner.
inline QByteArray GroupElement(const QString& AID, int AX, int AY, int AW, int AH, int AZOrder,
                               const QByteArray& AInner)
{
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="__group__" isShow="True" x="%2" y="%3" )"
                          R"(w="%4" h="%5" zOrder="%6"><controlProperties><groupChildrenDescriptors>)")
               .arg(AID)
               .arg(AX)
               .arg(AY)
               .arg(AW)
               .arg(AH)
               .arg(AZOrder)
               .toUtf8() +
        AInner + "</groupChildrenDescriptors></controlProperties></control>";
}

// A desktop page holding the component elements AControls.
inline QByteArray DesktopPage(const QByteArray& AControls)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" measureW="1900" )"
           R"(measureH="1060" from="FmLocal"><controls>)" +
        AControls + "</controls></vantup>";
}

} // namespace benchpages
