// Opening a large project: a generated project of 1,000 pages (ten modules of a hundred
// pages, each page about twenty components) is opened from memory and one page is loaded.
// Argument: 1 when every page carries a thumbnail (read at opening, decoded when first
// shown), 0 without.
#include "BenchMain.h"

#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"

#include <QImage>

namespace {

constexpr int ModuleCount = 10;
constexpr int PagesPerModule = 100;
constexpr int ControlsPerPage = 20;

QByteArray GenerateProject(bool withThumbs, QString* somePageID)
{
    TVantDocument document;
    document.MainModule()->SetTitle(QStringLiteral("Bench"));
    QImage thumb(160, 120, QImage::Format_ARGB32);
    thumb.fill(0xFF4080C0);
    for (int m = 0; m < ModuleCount; ++m) {
        TVantModule* module = document.AddModule(QString(), document.MainModule());
        for (int p = 0; p < PagesPerModule; ++p) {
            TVantPage* page = document.AddPage(QStringLiteral("Page %1").arg(p), module);
            pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
            for (int c = 0; c < ControlsPerPage; ++c) {
                pugi::xml_node control = controls.append_child("control");
                XmlSetAttr(control, "controlID", QStringLiteral("C%1-%2").arg(p).arg(c));
                XmlSetAttr(control, "controlTypeID", QStringLiteral("Button"));
                XmlSetAttr(control, "x", QString::number(c * 10));
                XmlSetAttr(control, "y", QString::number(c * 20));
                pugi::xml_node props = control.append_child("controlProperties");
                ProjectXml::SetText(props.append_child("text"), QStringLiteral("Button text number %1").arg(c));
                ProjectXml::SetText(props.append_child("fontSize"), QStringLiteral("14"));
            }
            if (withThumbs)
                page->SetThumb(thumb);
            if (m == ModuleCount / 2 && p == PagesPerModule / 2)
                *somePageID = page->GetID();
        }
    }
    QByteArray bytes;
    document.Write(bytes, true, true);
    return bytes;
}

void BM_OpenProjectAndLoadOnePage(benchmark::State& state)
{
    QString pageID;
    const QByteArray project = GenerateProject(state.range(0) != 0, &pageID);
    for (auto _ : state) {
        QByteArray bytes = project;
        TVantDocument document;
        document.Open(bytes, nullptr, omRead);
        TVantPage* page = document.FindPageByID(pageID);
        benchmark::DoNotOptimize(page->GetPageDocument());
    }
    state.counters["archive_KiB"] = double(project.size()) / 1024.0;
    state.counters["pages"] = ModuleCount * PagesPerModule;
}
BENCHMARK(BM_OpenProjectAndLoadOnePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveOneChangedPage(benchmark::State& state)
{
    QString pageID;
    QByteArray bytes = GenerateProject(false, &pageID);
    TVantDocument document;
    document.Open(bytes, nullptr, omRead);
    TVantPage* page = document.FindPageByID(pageID);
    for (auto _ : state) {
        page->GetPageDocument()->SetRemark(QStringLiteral("edited"));
        page->SetIsModified(true);
        page->GetParentModule()->SetIsModified(true);
        document.Write(bytes, false, true);
    }
    state.counters["archive_KiB"] = double(bytes.size()) / 1024.0;
}
BENCHMARK(BM_SaveOneChangedPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         [] { TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>(); });
}
