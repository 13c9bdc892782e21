/*
 * Turns a list of components into one text sheet. Both public methods only choose the opening root
 * name and hand over to Pack, which writes where the components come from into the root element
 * and then adds each component's own XML in list order. The packer has no fields, so one shared
 * object serves its callers.
 */
#include "editor/ComSheetPacker.h"

#include "components/VantComponent.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectIndex.h"

QString TComSheetPacker::PackCopyData(const TVantPageWorker* APageWorker, const QList<TVantComponent*>& AComList) const
{
    return Pack(KComSheetRootName, APageWorker, AComList);
}

QString TComSheetPacker::PackLibraryData(const TVantPageWorker* APageWorker,
                                         const QList<TVantComponent*>& AComList) const
{
    return Pack(KComLibraryRootName, APageWorker, AComList);
}

QString TComSheetPacker::Pack(const QString& ARootName, const TVantPageWorker* APageWorker,
                              const QList<TVantComponent*>& AComList) const
{
    if (AComList.isEmpty())
        return QString();
    QString platform;
    QString pageID;
    QString projectID;
    // Without a worker, a page or a project the matching attributes are still written, with empty
    // values, so the root has the same four attributes either way.
    if (APageWorker) {
        platform = EnumValueName(APageWorker->ProjectParams().VantPlatform);
        if (TVantPage* page = APageWorker->CurrentPage()) {
            pageID = page->GetID();
            if (const TVantProjectIndex* project = page->GetDocument())
                projectID = project->ProjectParam.ID;
        }
    }
    // IDs come from files: a quote or an ampersand in one must not break the sheet (GUIDs
    // and enumeration names come out unchanged).
    QString sheet = QStringLiteral("<%1 version=\"3.2\" platform=\"%2\" pageID=\"%3\" projectID=\"%4\">\r\n")
                        .arg(ARootName, platform.toHtmlEscaped(), pageID.toHtmlEscaped(), projectID.toHtmlEscaped());
    for (TVantComponent* com : AComList)
        sheet += XmlNodeText(com->GetXmlNode());
    sheet += QStringLiteral("</") + KComSheetRootName + QLatin1Char('>');
    return sheet;
}

TComSheetPacker* GetComSheetPacker()
{
    static TComSheetPacker packer;
    return &packer;
}
