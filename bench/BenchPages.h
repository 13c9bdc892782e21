#pragma once
// The generated pages of the page benchmarks: desktop pages of components of the kinds that
// exist, 90 x 28 each, some of them in groups, and the program's services they need.
#include <QByteArray>
#include <QString>
#include <iterator>

#include "project/ProjectManagerFactory.h"
#include "project/VantFactory.h"

namespace benchpages {

inline const char* const Kinds[] = {"Button",   "TextInput",   "Label",   "Link",        "List", "CheckBox",
                                    "TextArea", "RadioButton", "ToolTip", "BreadCrumbs", "Icon", "CallOut"};

// The project services and the desktop project managers, installed once.
inline void InstallServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InstallProjectServices();
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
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
