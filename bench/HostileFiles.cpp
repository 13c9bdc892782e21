// Hostile files against ordinary ones: each case is timed beside its floor, an ordinary
// input of the same size measured in the same run, and reports the ratio.
// - NestedGroups: 1,000 groups each inside the one before (the deepest allowed), loaded
//   into a root group; floor: the same 1,000 groups side by side.
// - DeepPage: opening a project and loading its page of 50,000 nested elements (refused);
//   floor: the same with 50,000 elements side by side (loaded).
// - PageBomb: opening a 1 MB project and loading its page, which unpacks to 1 GiB
//   (refused); floor: the same with an ordinary page.
// - WebControlProperties: a web-edition control with 100,000 properties of distinct names
//   read by its descriptor; floor: the same number of properties all of one name.
#include "../tests/components/VantComponentFakes.h"
#include "BenchMain.h"
#include "../tests/support/CraftedArchive.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "services/webimport/ControlDescriptorTable.h"

#include <QElapsedTimer>
#include <functional>

using namespace vantplex::test;

namespace {

const QString PageID = QStringLiteral("A0000000-0000-4000-8000-000000000001");

// The mean milliseconds of a few runs.
double MeanMs(const std::function<void()>& work, int runs = 5)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

// Runs the case in the benchmark's loop and reports it beside its floor.
void Compare(benchmark::State& state, const std::function<void()>& hostile, const std::function<void()>& floor)
{
    const double floorMs = MeanMs(floor);
    QElapsedTimer timer;
    qint64 nsecs = 0;
    for (auto _ : state) {
        timer.start();
        hostile();
        nsecs += timer.nsecsElapsed();
    }
    const double caseMs = double(nsecs) / 1e6 / double(state.iterations());
    state.counters["case_ms"] = caseMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = caseMs / floorMs;
}

QByteArray Control(const QByteArray& kind, int index, const QByteArray& children = QByteArray())
{
    return "<control controlID=\"C" + QByteArray::number(index) + "\" controlTypeID=\"" + kind +
        "\" x=\"1\" y=\"2\" w=\"300\" h=\"200\" zOrder=\"0\"><controlProperties><basic/>" +
        (children.isNull() ? QByteArray() : "<groupChildrenDescriptors>" + children + "</groupChildrenDescriptors>") +
        "</controlProperties></control>";
}

void LoadIntoRootGroup(const QByteArray& controls)
{
    pugi::xml_document doc;
    doc.load_string(controls.constData());
    TFakePageWorker worker;
    worker.Params.VantPlatform = MtDesktop;
    TVantRootGroup root(nullptr, &worker);
    worker.Root = &root;
    root.CreateComItemsByXMLNode(doc.child("controls"), nullptr, {0, 0}, zmForceEqual, false);
    benchmark::DoNotOptimize(root.GetComCount());
}

void BM_NestedGroups(benchmark::State& state)
{
    const int depth = int(state.range(0));
    QByteArray nested = Control("__group__", depth - 1, QByteArray(""));
    for (int i = depth - 2; i >= 0; --i)
        nested = Control("__group__", i, nested);
    QByteArray flat;
    for (int i = 0; i < depth; ++i)
        flat += Control("__group__", i, QByteArray(""));
    Compare(
        state, [&] { LoadIntoRootGroup("<controls>" + nested + "</controls>"); },
        [&] { LoadIntoRootGroup("<controls>" + flat + "</controls>"); });
    state.counters["components"] = depth;
}
BENCHMARK(BM_NestedGroups)->Arg(1000)->Unit(benchmark::kMillisecond);

QByteArray Project(const TCraftedEntry& page)
{
    const QByteArray index = "<project version=\"1.6\" name=\"B\" ID=\"7D1B7E2A-0C7B-4D1A-9A55-0F3C2B1D9E01\"><params>"
                             "<pageParam version=\"3.2\"/><projectParam version=\"1.6\" platform=\"MtDesktop\"/>"
                             "</params><modules><page name=\"P\" ID=\"" +
        PageID.toUtf8() + "\"/></modules><masters/><images/></project>";
    return CraftArchive({{"Main.vxk", index}, {"ComLinkSource.xml", "<LinkSources version=\"1.02\"/>"}, page});
}

void OpenAndLoad(const QByteArray& project, bool loads)
{
    QByteArray bytes = project;
    TVantDocument document;
    document.Open(bytes, nullptr, omRead);
    if ((document.FindPageByID(PageID)->GetPageDocument() != nullptr) != loads)
        qFatal("unexpected page load result");
}

QByteArray PageXml(const QByteArray& controls)
{
    return "<vantup version=\"3.2\" ID=\"" + PageID.toUtf8() + "\"><controls>" + controls + "</controls></vantup>";
}

void BM_DeepPage(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray deep = Project(
        {"RUV/" + PageID + ".vbx", PageXml(QByteArray("<x>").repeated(count) + QByteArray("</x>").repeated(count))});
    const QByteArray flat = Project({"RUV/" + PageID + ".vbx", PageXml(QByteArray("<x></x>").repeated(count))});
    Compare(
        state, [&] { OpenAndLoad(deep, false); }, [&] { OpenAndLoad(flat, true); });
}
BENCHMARK(BM_DeepPage)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PageBomb(benchmark::State& state)
{
    TCraftedEntry bomb{"RUV/" + PageID + ".vbx", QByteArray()};
    bomb.Data = DeflatedZeros(qint64(1) << 30);
    bomb.DeclaredSize = quint64(1) << 30;
    TCraftedEntry lying = bomb;
    lying.DeclaredSize = 1000;
    const QByteArray declared = Project(bomb);
    const QByteArray undeclared = Project(lying);
    const QByteArray ordinary = Project({"RUV/" + PageID + ".vbx", PageXml(QByteArray("<x/>").repeated(100))});
    Compare(
        state,
        [&] {
            OpenAndLoad(declared, false);
            OpenAndLoad(undeclared, false);
        },
        [&] {
            OpenAndLoad(ordinary, true);
            OpenAndLoad(ordinary, true);
        });
    state.counters["archive_KiB"] = double(declared.size()) / 1024.0;
}
BENCHMARK(BM_PageBomb)->Unit(benchmark::kMillisecond);

void ReadWebControl(const QByteArray& control)
{
    pugi::xml_document doc;
    doc.load_buffer(control.constData(), size_t(control.size()));
    TProjectInfo project;
    TDescriptorOwner owner(project);
    const std::unique_ptr<TControlDescriptor> des = GetControlDescriptor(QStringLiteral("Label"), &owner);
    des->FromXML(doc.document_element());
    benchmark::DoNotOptimize(des->HasProperty(QStringLiteral("p1")));
}

void BM_WebControlProperties(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray head = "<c controlTypeID=\"Label\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" measuredW=\"1\" "
                            "measuredH=\"1\"><controlProperties>";
    const QByteArray tail = "</controlProperties></c>";
    QByteArray distinct = head;
    QByteArray same = head;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "p" + QByteArray::number(i);
        distinct += "<" + name + ">v</" + name + ">";
        same += "<p" + QByteArray(name.size() - 1, 'x') + ">v</p" + QByteArray(name.size() - 1, 'x') + ">";
    }
    distinct += tail;
    same += tail;
    Compare(
        state, [&] { ReadWebControl(distinct); }, [&] { ReadWebControl(same); });
}
BENCHMARK(BM_WebControlProperties)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        InstallProjectServices();
    });
}
