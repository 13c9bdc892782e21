// Opening and saving large projects, each figure beside its floor measured in the same
// run (thread CPU time):
// - opening: the document reads a generated project of 100, 1,000 or 5,000 pages (modules
//   of a hundred pages, each page twenty buttons), plain or with every page linked to the
//   next; floor: libzip reading the archive's directory, then reading and parsing
//   "Main.vxk" with pugixml. Target: open within 2 x the floor, and the same cost per
//   page for 100 and 5,000 pages. The figure closes the document again and the floor lets
//   its archive and index go (ratio_to_floor); open_ratio compares the opening alone.
// - opening a project file from the window: the check before opening, then the opening
//   with what the check read; floor: the file read whole (open, stat, one read, close),
//   then the opening floor on its bytes (ratio_to_file_floor). Target: 1.8 x that floor.
//   The ratio to the opening floor alone, the bytes already in memory, is printed beside
//   it (ratio_to_memory_floor).
// - opening a linked project and reading its link list (left for the first need of the
//   records); floor: the opening floor, then reading and parsing "ComLinkSource.xml" as
//   well (the bytes that work reads beyond opening). The ratio to the opening floor alone
//   is printed beside it (ratio_to_open_floor).
// - opening and showing one page, with and without a thumbnail on every page (each left
//   in the archive until it is first shown); same floor.
// - saving one changed page; floor: libzip rewriting the three entries a save changes
//   (the page, "Main.vxk" and "ComLinkSource.xml") with the same bytes. Target: 1.1 x.
#include "BenchMain.h"

#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

constexpr int PagesPerModule = 100;
constexpr int ControlsPerPage = 20;

struct TGenerated {
    QByteArray Bytes;
    QString SomePageID;
};

// A project of APages pages; with ALinked the first button of every page links to the
// next page, and the link list records it.
TGenerated GenerateProject(int APages, bool ALinked, bool AWithThumbs)
{
    TGenerated result;
    TVantDocument document;
    document.MainModule()->SetTitle(QStringLiteral("Bench"));
    QImage thumb(160, 120, QImage::Format_ARGB32);
    thumb.fill(0xFF4080C0);
    QList<TVantPage*> pages;
    for (int m = 0; m * PagesPerModule < APages; ++m) {
        TVantModule* module = document.AddModule(QString(), document.MainModule());
        for (int p = 0; p < PagesPerModule && m * PagesPerModule + p < APages; ++p)
            pages.append(document.AddPage(QStringLiteral("Page %1").arg(p), module));
    }
    for (int i = 0; i < pages.size(); ++i) {
        TVantPage* page = pages[i];
        pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
        for (int c = 0; c < ControlsPerPage; ++c) {
            const QString comID = QStringLiteral("C%1-%2").arg(i).arg(c);
            pugi::xml_node control = controls.append_child("control");
            XmlSetAttr(control, "controlID", comID);
            XmlSetAttr(control, "controlTypeID", QStringLiteral("Button"));
            XmlSetAttr(control, "x", QString::number(c * 10));
            XmlSetAttr(control, "y", QString::number(c * 20));
            pugi::xml_node props = control.append_child("controlProperties");
            ProjectXml::SetText(props.append_child("text"), QStringLiteral("Button text number %1").arg(c));
            ProjectXml::SetText(props.append_child("fontSize"), QStringLiteral("14"));
            if (ALinked && c == 0 && i + 1 < pages.size()) {
                pugi::xml_node link = props.append_child("links").append_child("link");
                XmlSetAttr(link, "targetPageID", pages[i + 1]->GetID());
                XmlSetAttr(link, "linkType", QStringLiteral("ltPageLink"));
                pages[i + 1]->AppendComLinkSource(page->GetID(), comID);
            }
        }
        if (AWithThumbs)
            page->SetThumb(thumb);
    }
    result.SomePageID = pages[pages.size() / 2]->GetID();
    document.Write(result.Bytes, true, true);
    return result;
}

// An entry of the archive read whole and parsed with pugixml (a floor that cannot read
// its entry stops the program: it would measure nothing).
void ReadAndParse(zip_t* AArchive, const char* AName, QByteArray& ABytes, pugi::xml_document& AParsed)
{
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = nullptr;
    if (zip_stat(AArchive, AName, 0, &st) != 0 || !(file = zip_fopen(AArchive, AName, 0)))
        qFatal("The floor cannot read %s", AName);
    ABytes = QByteArray(qsizetype(st.size), Qt::Uninitialized);
    if (zip_fread(file, ABytes.data(), st.size) != zip_int64_t(st.size))
        qFatal("The floor cannot read %s", AName);
    zip_fclose(file);
    AParsed.load_buffer(ABytes.constData(), size_t(ABytes.size()));
    benchmark::DoNotOptimize(AParsed.first_child());
}

// The floor of opening: libzip reads the archive's directory from memory, then the index
// entry is read and parsed (with AWithLinkList the link list too); all is let go again.
// Returns the time at which letting go began.
[[gnu::noinline]] double OpenFloor(const QByteArray& AArchive, bool AWithLinkList = false)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(AArchive.constData(), zip_uint64_t(AArchive.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    QByteArray index;
    pugi::xml_document parsed;
    ReadAndParse(archive, "Main.vxk", index, parsed);
    QByteArray links;
    pugi::xml_document parsedLinks;
    if (AWithLinkList)
        ReadAndParse(archive, "ComLinkSource.xml", links, parsedLinks);
    const double closing = ThreadSeconds();
    parsedLinks.reset();
    parsed.reset();
    zip_discard(archive);
    zip_error_fini(&error);
    return closing;
}

// Opens the project (then does AAfterOpen with it) and closes it again beside the
// opening floor, once per iteration; the time of opening and closing is returned.
// ratio_to_floor compares opening and closing with the floor and its letting go;
// open_ratio the opening alone with the floor before it lets go; close_ms and
// floor_close_ms are the two letting go. With AWithLinkList the floor reads the link
// list too, and the opening floor alone is measured beside it (open_floor_ms,
// ratio_to_open_floor).
double TimeOpening(benchmark::State& AState, const TGenerated& AProject,
                   const std::function<void(TVantDocument&)>& AAfterOpen = {}, bool AWithLinkList = false)
{
    double figure = 0;
    double floor = 0;
    double opening = 0;
    double floorOpening = 0;
    double openFloor = 0;
    for (auto _ : AState) {
        QByteArray bytes = AProject.Bytes;
        const double t0 = ThreadSeconds();
        double opened = 0;
        {
            TVantDocument document;
            document.Open(bytes, nullptr, omRead);
            benchmark::DoNotOptimize(document.MainModule());
            if (AAfterOpen)
                AAfterOpen(document);
            opened = ThreadSeconds();
        }
        const double t1 = ThreadSeconds();
        const double floorOpened = OpenFloor(AProject.Bytes, AWithLinkList);
        const double t2 = ThreadSeconds();
        if (AWithLinkList) {
            OpenFloor(AProject.Bytes);
            openFloor += ThreadSeconds() - t2;
        }
        figure += t1 - t0;
        floor += t2 - t1;
        opening += opened - t0;
        floorOpening += floorOpened - t1;
        AState.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(AState, figure, floor);
    const double n = double(AState.iterations());
    AState.counters["open_ratio"] = floorOpening > 0 ? opening / floorOpening : 0;
    AState.counters["close_ms"] = n > 0 ? (figure - opening) / n * 1000 : 0;
    AState.counters["floor_close_ms"] = n > 0 ? (floor - floorOpening) / n * 1000 : 0;
    if (AWithLinkList) {
        AState.counters["open_floor_ms"] = n > 0 ? openFloor / n * 1000 : 0;
        AState.counters["ratio_to_open_floor"] = openFloor > 0 ? figure / openFloor : 0;
    }
    return figure;
}

void BM_OpenProject(benchmark::State& state)
{
    const int pageCount = int(state.range(0));
    const TGenerated project = GenerateProject(pageCount, state.range(1) != 0, false);
    const double figure = TimeOpening(state, project);
    state.counters["pages"] = pageCount;
    state.counters["us_per_page"] = figure / double(state.iterations()) / pageCount * 1e6;
}
BENCHMARK(BM_OpenProject)
    ->ArgNames({"pages", "linked"})
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor of opening a project file: the file is read whole as the check reads it (open,
// stat, one read, close), then its bytes are opened as OpenFloor opens them.
[[gnu::noinline]] void FileOpenFloor(const QByteArray& APath)
{
    const int fd = ::open(APath.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        qFatal("The floor cannot read its project file");
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    if (::read(fd, bytes.data(), size_t(st.st_size)) != ssize_t(st.st_size))
        qFatal("The floor cannot read its project file");
    ::close(fd);
    OpenFloor(bytes);
}

// The window checks a file before it closes the open project (a readable archive holding a
// project index), then opens it with what the check read: the file's bytes, the archive's
// directory and the parsed index are handed over, not read again. The check of a project
// file of 100, 1,000 or 5,000 pages and the opening after it, the figure of opening a file
// from the window, beside two floors measured in the same run: the floor of opening that
// file, which reads it (file_floor_ms, ratio_to_file_floor; check_ratio for the check
// alone), and the opening floor of its bytes already in memory (memory_floor_ms,
// ratio_to_memory_floor). Target: 1.8 x the floor that reads the file.
void BM_CheckThenOpenProject(benchmark::State& state)
{
    const TGenerated project = GenerateProject(int(state.range(0)), true, false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(project.Bytes) != project.Bytes.size())
        qFatal("The bench cannot write its project file");
    file.close();
    const QByteArray encodedPath = QFile::encodeName(path);
    double figure = 0;
    double check = 0;
    double fileFloor = 0;
    double memoryFloor = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        double checked = 0;
        {
            std::unique_ptr<TCheckedProjectFile> read;
            if (!CheckProjectArchiveFile(path, QStringLiteral("Main.vxk"), &read).isEmpty() || !read)
                qFatal("The bench's project does not pass the check");
            checked = ThreadSeconds();
            QByteArray bytes = read->Bytes;
            TVantDocument document;
            document.Open(bytes, nullptr, omRead, read.get());
            benchmark::DoNotOptimize(document.MainModule());
        }
        const double t1 = ThreadSeconds();
        FileOpenFloor(encodedPath);
        const double t2 = ThreadSeconds();
        OpenFloor(project.Bytes);
        const double t3 = ThreadSeconds();
        figure += t1 - t0;
        check += checked - t0;
        fileFloor += t2 - t1;
        memoryFloor += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    const double n = double(state.iterations());
    state.counters["file_floor_ms"] = n > 0 ? fileFloor / n * 1000 : 0;
    state.counters["ratio_to_file_floor"] = fileFloor > 0 ? figure / fileFloor : 0;
    state.counters["check_ratio"] = fileFloor > 0 ? check / fileFloor : 0;
    state.counters["memory_floor_ms"] = n > 0 ? memoryFloor / n * 1000 : 0;
    state.counters["ratio_to_memory_floor"] = memoryFloor > 0 ? figure / memoryFloor : 0;
}
BENCHMARK(BM_CheckThenOpenProject)
    ->ArgName("pages")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opening a linked project reads its link list when the records are first needed (a
// page's records asked for, the tree changed, a save): opening and reading the records at
// once, beside the opening floor that reads and parses the link list too, and beside the
// opening floor alone.
void BM_OpenProjectAndReadLinks(benchmark::State& state)
{
    const int pageCount = int(state.range(0));
    const TGenerated project = GenerateProject(pageCount, true, false);
    const double figure = TimeOpening(
        state, project,
        [](TVantDocument& ADocument) {
            ADocument.ReadPendingLinkList();
            benchmark::DoNotOptimize(ADocument.MainModule());
        },
        true);
    state.counters["pages"] = pageCount;
    state.counters["us_per_page"] = figure / double(state.iterations()) / pageCount * 1e6;
}
BENCHMARK(BM_OpenProjectAndReadLinks)
    ->ArgName("pages")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenProjectAndLoadOnePage(benchmark::State& state)
{
    const TGenerated project = GenerateProject(1000, false, state.range(0) != 0);
    TimeOpening(state, project, [&](TVantDocument& ADocument) {
        TVantPage* page = ADocument.FindPageByID(project.SomePageID);
        benchmark::DoNotOptimize(page->GetPageDocument());
        benchmark::DoNotOptimize(page->GetThumb());
    });
    state.counters["archive_KiB"] = double(project.Bytes.size()) / 1024.0;
}
BENCHMARK(BM_OpenProjectAndLoadOnePage)
    ->ArgName("thumbs")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The entry's bytes as stored, unpacked.
QByteArray ReadEntry(const QByteArray& AArchive, const QString& AName)
{
    TVantDocumentDesktopStrategy reader;
    QByteArray bytes = AArchive;
    reader.BeforeSave(bytes, omRead);
    QByteArray result = reader.GetResource(AName);
    reader.AfterSave();
    return result;
}

// The floor of saving: libzip rewrites the archive with three entries replaced by the
// given bytes (deflated), into a buffer the result is read back from.
QByteArray SaveFloor(const QByteArray& AArchive, const QList<QPair<QByteArray, QByteArray>>& AEntries)
{
    zip_error_t error;
    zip_error_init(&error);
    void* copy = std::malloc(size_t(AArchive.size()));
    std::memcpy(copy, AArchive.constData(), size_t(AArchive.size()));
    zip_source_t* source = zip_source_buffer_create(copy, zip_uint64_t(AArchive.size()), 1, &error);
    zip_t* archive = zip_open_from_source(source, 0, &error);
    zip_source_keep(source);
    for (const auto& [name, bytes] : AEntries) {
        zip_source_t* entry = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), entry, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    zip_close(archive);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_source_stat(source, &st);
    QByteArray result(qsizetype(st.size), Qt::Uninitialized);
    zip_source_open(source);
    zip_source_read(source, result.data(), st.size);
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return result;
}

void BM_SaveOneChangedPage(benchmark::State& state)
{
    const int pageCount = int(state.range(0));
    TGenerated project = GenerateProject(pageCount, true, false);
    QByteArray bytes = project.Bytes;
    TVantDocument document;
    document.Open(bytes, nullptr, omRead);
    TVantPage* page = document.FindPageByID(project.SomePageID);
    const QString pagePath = page->GetPath();
    double figure = 0;
    double floor = 0;
    int edit = 0;
    for (auto _ : state) {
        page->GetPageDocument()->SetRemark(QStringLiteral("edited %1").arg(++edit));
        page->SetIsModified(true);
        page->GetParentModule()->SetIsModified(true);
        const double t0 = ThreadSeconds();
        document.Write(bytes, false, true);
        const double t1 = ThreadSeconds();
        state.PauseTiming();
        // The floor writes what this save wrote.
        const QList<QPair<QByteArray, QByteArray>> entries{
            {pagePath.toUtf8(), ReadEntry(bytes, pagePath)},
            {QByteArrayLiteral("Main.vxk"), ReadEntry(bytes, QStringLiteral("Main.vxk"))},
            {QByteArrayLiteral("ComLinkSource.xml"), ReadEntry(bytes, QStringLiteral("ComLinkSource.xml"))}};
        state.ResumeTiming();
        const double t2 = ThreadSeconds();
        benchmark::DoNotOptimize(SaveFloor(project.Bytes, entries));
        const double t3 = ThreadSeconds();
        figure += t1 - t0;
        floor += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(state, figure, floor);
    state.counters["archive_KiB"] = double(bytes.size()) / 1024.0;
}
BENCHMARK(BM_SaveOneChangedPage)
    ->ArgName("pages")
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         [] { TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>(); });
}
