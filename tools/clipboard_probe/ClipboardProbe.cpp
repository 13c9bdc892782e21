// A small program the clipboard tests start twice on one display: it shows a desktop
// project's page in a page worker and carries out one command per line read from its
// standard input, so that components copied in one instance can be pasted in the other.
//
// Commands (replies are lines starting with "= "):
//   page <id> <x> <y> <w> <h> [...]  a page of buttons with these IDs and bounds -> "ok"
//   copy <id>[,<id>...]              selects those buttons and copies them -> "1" or "0"
//   paste                            pastes as the paste command does -> "<id> <x> <y> ..."
//                                    of the pasted components, in paste order, or "none"
//   text <text>                      puts the text on the clipboard as plain text -> "ok"
//   clip                             a digest of the clipboard's plain text as this instance
//                                    reads it now (to wait until a copy made elsewhere arrived)
//   count                            the page's number of components
//   quit                             -> "bye"
// The first line is "= ready <process id>".

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <memory>
#include <unistd.h>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "controls/ClipboardText.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "probe_common/ProbeLoop.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

using probeio::Reply;

class TProbe {
public:
    TProbe()
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ReloadCatalogueForLook(McWireframe);
        FDocument = std::make_unique<TVantDocument>();
        FDocument->ProjectParam.Params.Create(MtDesktop, QSizeF(1024, 768));
        FDocument->MakeNewIndex();
        SetCurrentProjectModel(FDocument.get());
        FArea = std::make_unique<TVantPageWorkScrollArea>();
        FArea->resize(1200, 800);
        FArea->show();
        FWorker = new TVantPageWorker(FArea.get(), QSizeF(1200, 800), FDocument->ProjectParam.Params);
    }
    ~TProbe()
    {
        delete FWorker;
        FArea.reset();
        SetCurrentProjectModel(nullptr);
    }

    void Run(const QString& ALine)
    {
        const qsizetype space = ALine.indexOf(QLatin1Char(' '));
        const QString command = space < 0 ? ALine : ALine.left(space);
        const QString arg = space < 0 ? QString() : ALine.mid(space + 1);
        if (command == QLatin1String("page")) {
            const QStringList parts = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QString controls;
            for (qsizetype i = 0; i + 4 < parts.size(); i += 5)
                controls += QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" )"
                                           R"(caption="%1" x="%2" y="%3" w="%4" h="%5" zOrder="%6"/>)")
                                .arg(parts[i], parts[i + 1], parts[i + 2], parts[i + 3], parts[i + 4])
                                .arg(i / 5);
            const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" )"
                                               R"(platform="MtDesktop" defaultW="1024" defaultH="768" )"
                                               R"(measureW="1024" measureH="768"><controls>)") +
                controls + QStringLiteral("</controls></vantup>");
            TVantPage* page = FDocument->AddPage(QString(), FDocument->MainModule());
            page->GetPageDocument()->Load(xml.toUtf8());
            const bool loaded = FWorker->LoadPage(page, false, false);
            FWorker->SetVisible(true);
            FWorker->ReAlignScroll();
            Reply(loaded ? QStringLiteral("ok") : QStringLiteral("failed"));
        } else if (command == QLatin1String("copy")) {
            TVantGroup* group = FWorker->ActiveGroup();
            group->SelNone();
            for (const QString& id : arg.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (TVantComponent* com = FWorker->RootGroup()->GetComByID(id, true))
                    group->AddComToSelItems(com);
            }
            group->SelCurrentItems();
            Reply(FWorker->CopySelectionToClipboard() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (command == QLatin1String("paste")) {
            QStringList out;
            for (TVantComponent* com : FWorker->PasteFromClipboard(true, QPointF(0, 0)))
                out << QStringLiteral("%1 %2 %3").arg(com->ID()).arg(com->X()).arg(com->Y());
            Reply(out.isEmpty() ? QStringLiteral("none") : out.join(QLatin1Char(' ')));
        } else if (command == QLatin1String("text")) {
            SetClipboardText(arg);
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("clip")) {
            Reply(QString::fromLatin1(
                QCryptographicHash::hash(GetClipboardText().toUtf8(), QCryptographicHash::Sha256).toHex()));
        } else if (command == QLatin1String("count")) {
            Reply(QString::number(FWorker->RootGroup()->Items().size()));
        } else if (command == QLatin1String("quit")) {
            Reply(QStringLiteral("bye"));
            QCoreApplication::quit();
        } else {
            Reply(QStringLiteral("unknown ") + command);
        }
    }

private:
    std::unique_ptr<TVantDocument> FDocument;
    std::unique_ptr<TVantPageWorkScrollArea> FArea;
    TVantPageWorker* FWorker = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TProbe probe;
    Reply(QStringLiteral("ready %1").arg(::getpid()));
    return probeio::RunCommandLoop(app, [&](const QString& ALine) { probe.Run(ALine); });
}
