// Upgrading an old page: a generated page of version "2.0" with 500 components (old
// colours with opacities, loose text settings, numbered link animations, groups) goes
// through UpdatePageStream. The floor, measured in the same run on the same bytes, is
// what no upgrade can avoid: parsing the page and writing it out again with pugixml alone.
// Reported: upgrade_ms, floor_ms and ratio = upgrade / floor.
#include "BenchMain.h"
#include "project/ProjectXml.h"
#include "project/upgrades/ComDataUpdate.h"

#include <chrono>
#include <string>

namespace {

// Counts groups and their members alike, so it is the exact number of control elements in the
// generated page.
constexpr int ComponentCount = 500;

QByteArray GenerateOldPage()
{
    const char* kinds[] = {"Button", "Label", "Canvas", "TextInput", "DateTimePicker", "ProgressBar", "ComboBox"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                     "<vantup version=\"2.0\" platform=\"MtMobile\" defaultW=\"375\" defaultH=\"667\" "
                     "ID=\"A0000000-0000-4000-8000-000000000001\">\r\n"
                     "  <param><backgroundColor>0</backgroundColor></param>\r\n  <controls>\r\n";
    int made = 0;
    // i numbers the top-level elements and made numbers all components, so ten passes make 14 of
    // them: nine single ones and a group with four members. After 350 passes made is 490; nine
    // more singles bring it to 499, and the group at i = 359 takes the last place and stays empty.
    for (int i = 0; made < ComponentCount; ++i) {
        // Every tenth component is a group of four members.
        const bool group = i % 10 == 9;
        // Leaves both control and controlProperties open, because a group has to put its members
        // inside its own controlProperties. Each caller must append the closing tags, or the page
        // is no longer well-formed.
        const auto control = [&](const char* AKind, int AIndex) {
            QByteArray c = QByteArray("<control controlID=\"C") + QByteArray::number(AIndex) + "\" controlTypeID=\"" +
                AKind + "\" x=\"" + QByteArray::number(AIndex % 300) + "\" y=\"" + QByteArray::number(AIndex * 7) +
                "\" w=\"100\" h=\"30\" zOrder=\"" + QByteArray::number(AIndex) +
                "\"><controlProperties>"
                "<isAutoSize>False</isAutoSize><status>MsEnabled</status><opacity>0.8</opacity>"
                "<borderVisiable>True</borderVisiable><borderColor>4473924</borderColor>"
                "<borderAlpha>1</borderAlpha><backgroundColor>16777215</backgroundColor>"
                "<backgroundAlpha>0.5</backgroundAlpha><text>Item number " +
                QByteArray::number(AIndex) +
                "</text><textColor>0</textColor><textAlpha>1</textAlpha><textSize>14</textSize>"
                "<textFontFamily>Arial</textFontFamily><textStyles bold=\"FsBold\"/>"
                "<links animate=\"3\"><link targetPageID=\"P1\"/></links>";
            return c;
        };
        if (group) {
            xml += control("__group__", made++) + "<groupChildrenDescriptors>";
            // The second condition stops a group in the middle once the total is reached; without
            // it the last group would overshoot ComponentCount.
            for (int m = 0; m < 4 && made < ComponentCount; ++m)
                xml += control("Label", made++) + "</controlProperties></control>";
            xml += "</groupChildrenDescriptors></controlProperties></control>\r\n";
        } else {
            xml += control(kinds[i % 7], made++) + "</controlProperties></control>\r\n";
        }
    }
    xml += "  </controls>\r\n</vantup>\r\n";
    return xml;
}

// pugixml's own writing into one string.
struct TStringWriter : pugi::xml_writer {
    std::string Text;
    // pugixml hands over its output in chunks, so each call must append and not replace.
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

double Milliseconds(std::chrono::steady_clock::duration ADuration)
{
    return std::chrono::duration<double, std::milli>(ADuration).count();
}

void BM_UpdatePageStream(benchmark::State& state)
{
    // Built once outside the loop, so that generating the page counts in neither figure.
    const QByteArray page = GenerateOldPage();
    std::chrono::steady_clock::duration upgrade{}, floor{};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            // The inner block destroys the document and the string before the clock is read, so
            // the floor includes freeing them. The upgrade's result is likewise a temporary
            // released before its own clock reading.
            pugi::xml_document doc;
            // load_buffer parses a private copy, which leaves page unchanged for the upgrade and
            // the next iteration.
            doc.load_buffer(page.constData(), size_t(page.size()));
            TStringWriter out;
            doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
            benchmark::DoNotOptimize(out.Text);
        }
        floor += std::chrono::steady_clock::now() - start;
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(UpdatePageStream(page));
        upgrade += std::chrono::steady_clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["upgrade_ms"] = Milliseconds(upgrade) / n;
    state.counters["floor_ms"] = Milliseconds(floor) / n;
    // Both sums cover the same iterations, so the count cancels out: 30 ms against 12 ms gives 2.5
    // however many there were.
    state.counters["ratio"] = Milliseconds(upgrade) / Milliseconds(floor);
    state.counters["page_KiB"] = double(page.size()) / 1024.0;
    state.counters["components"] = ComponentCount;
}
// The time column covers floor and upgrade together, since neither is paused; the upgrade alone is
// in upgrade_ms.
BENCHMARK(BM_UpdatePageStream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
