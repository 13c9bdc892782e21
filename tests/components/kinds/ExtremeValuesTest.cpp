// Every registered kind read from an element whose numeric, enumeration, colour and text
// values are the extremes a file can hold, then painted in the editor and the preview, in
// a child process with limited memory: nothing but the program's own errors leaves the
// kind, the painting ends in a bounded time, every range holds a number within the bounds
// its kind declares, and what the kind writes back reads as the same element.
#include <QElapsedTimer>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "KindPaint.h"
#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "foundation/core/XmlValues.h"
#include "support/LimitedMemoryRun.h"

using namespace vantplex::test;

namespace {

// What a row's value is, by the type the row names.
enum class TValueClass { Number, Enumeration, Colour, Text, Other };

TValueClass ClassOfRowType(const QString& AType)
{
    if (AType == "float" || AType == "int" || AType == "double" || AType == "TRange*")
        return TValueClass::Number;
    if (AType == "uint")
        return TValueClass::Colour;
    if (AType == "QString")
        return TValueClass::Text;
    if (AType.contains("::") || (AType.endsWith("*") && AType != "TVantIconAsset*"))
        return TValueClass::Enumeration;
    return TValueClass::Other;
}

// The longest painting of one component in the editor and the preview, in floors: the time
// the same run takes to paint a new component of every kind once. The bound follows the
// build and the machine's load (a sanitizer build paints several times slower than a plain
// one), and a painting that runs on with a value stays far beyond it.
constexpr double PaintBoundFloors = 8;

QString LongText()
{
    return QString(100000, QLatin1Char('W'));
}

// Lines of the markup the list, menu, table and tree kinds read (items, columns, nesting
// marks, checks, links).
QString MarkupLines(int ACount)
{
    static const QString line = QStringLiteral("- [x] *Item*, _b_, {c} > [d](e) | %1\t\\n\n");
    QString text;
    text.reserve(ACount * (line.size() + 6));
    for (int i = 0; i < ACount; ++i)
        text += line.arg(i);
    return text;
}

QStringList ExtremesOf(TValueClass AClass, const QMetaEnum& AEnum, const char* AElement = "")
{
    // The type's limits: int's, float's largest finite value, the colours' 32 bits.
    static const QStringList numbers = {"0",   "-1",  "1e9",        "-1e9",        "1e30",        "-1e30",
                                        "nan", "inf", "2147483647", "-2147483648", "3.4028235e38"};
    // Place and size also take sizes that a file keeps and no screen shows: a kind that
    // made a picture as large would ask for gigabytes (the test runs with limited memory).
    static const QStringList placeAndSize = numbers + QStringList{"20000", "40000", "60000"};
    static const QStringList colours = {"0", "-1", "4294967295", "4294967296", "1e30", "nan"};
    switch (AClass) {
    case TValueClass::Number:
        for (const char* element : {VantComXml::X, VantComXml::Y, VantComXml::Width, VantComXml::Height})
            if (qstrcmp(AElement, element) == 0)
                return placeAndSize;
        return numbers;
    case TValueClass::Colour:
        return colours;
    case TValueClass::Text:
        return {QString(), LongText(), MarkupLines(10000)};
    case TValueClass::Enumeration: {
        QStringList values = {"-1", "2147483647", "NoSuchValue", QString()};
        if (AEnum.isValid() && AEnum.keyCount() > 0)
            values << QString::fromLatin1(AEnum.key(0)) << QString::fromLatin1(AEnum.key(AEnum.keyCount() - 1));
        return values;
    }
    case TValueClass::Other:
        break;
    }
    return {};
}

// Sets every attribute named AName below (and on) ANode, and the text of every element
// so named that holds text or nothing; the number of places set.
int SetEverywhere(pugi::xml_node ANode, const char* AName, const QString& AValue)
{
    int set = 0;
    const QByteArray value = AValue.toUtf8();
    if (pugi::xml_attribute attr = ANode.attribute(AName)) {
        attr.set_value(value.constData());
        ++set;
    }
    for (pugi::xml_node child : ANode.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (qstrcmp(child.name(), AName) == 0 && !child.first_child().first_child()) {
            child.text().set(value.constData());
            ++set;
        }
        set += SetEverywhere(child, AName, AValue);
    }
    return set;
}

// The minimum and maximum of each range of a kind, by property name.
using TRangeBounds = std::map<std::string, std::pair<float, float>>;

// The bounds a kind's reader applies in place of those of its range: a value the range
// leaves out that a page may hold and the kind draws.
struct TReaderBound {
    const char* Kind;
    const char* Property;
    float Min;
    float Max;
};
constexpr float NoLowerBound = std::numeric_limits<float>::lowest();
constexpr float Million = 1000000;
const TReaderBound ReaderBounds[] = {
    // Rows lower than the range's minimum are kept (drawn at least one pixel high), taller
    // ones are held at its maximum.
    {"List", "ItemHeight", NoLowerBound, 200},
    {"TableView", "ItemHeight", NoLowerBound, 180},
    // More rows than the range offers are held at its top; fewer are kept.
    {"CompositeComboBox", "RowCount", NoLowerBound, 20},
    // Kept as the page holds them, outside their ranges too, within a million either way.
    {"Form", "GAP", -Million, Million},
    {"TitleWindow", "TopHeight", -Million, Million},
    {"TitleWindow", "BottomHeight", -Million, Million},
    {"DataGrid", "ItemHeight", -Million, Million},
    {"Slider", "Progress", -Million, Million},
    {"HSlider", "Progress", -Million, Million},
    {"VSlider", "Progress", -Million, Million},
    {"HorizontalScrollBar", "Progress", -Million, Million},
    {"ProgressBar", "Progress", -Million, Million},
    {"Tab", "TabHeight", -Million, Million},
    {"VerticalTabBar", "TabHeight", -Million, Million},
    {"Shape", "Thickness", -Million, Million},
    {"Button", "Thickness", -Million, Million},
    {"AlarmIcon", "Size", -Million, Million},
    {"IconLabel", "IconSize", -Million, Million},
};

// Elements a kind reads into a range under a name of its own, not the name of the
// property's row.
struct TKindElement {
    const char* Kind;
    const char* Element;
};
const TKindElement KindRangeElements[] = {
    {"CircleProgressBar", "value"},
    {"IconButton", "size"},
    {"IconLabel", "size"},
};

// Values beyond a range that read back as its nearest bound.
struct TBoundedRead {
    const char* Kind;
    const char* Element;
    const char* Written;
    const char* Property;
    float Read;
};
const TBoundedRead BoundedReads[] = {
    // A carousel never plays faster than once a second: an interval of none, or of less
    // than none, would turn its pictures on every pass of the event loop.
    {"ImageCarousel", "playInterval", "0", "PlayInterval", 1000},
    {"ImageCarousel", "playInterval", "-1", "PlayInterval", 1000},
    {"CircleProgressBar", "value", "1e30", "Progress", 100},
    {"CircleProgressBar", "value", "-1", "Progress", 0},
};

// Values beyond a range that a page may hold and its kind keeps as they are (the program
// never writes them, a hand-edited page may), and values held within a million.
const TBoundedRead KeptReads[] = {
    {"Shape", "thickness", "8", "Thickness", 8},
    {"Shape", "thickness", "1e30", "Thickness", Million},
    {"Button", "thickness", "8", "Thickness", 8},
    {"Slider", "progress", "150", "Progress", 150},
    {"HSlider", "progress", "-20", "Progress", -20},
    {"VSlider", "progress", "150", "Progress", 150},
    {"HorizontalScrollBar", "progress", "150", "Progress", 150},
    {"ProgressBar", "progress", "150", "Progress", 150},
    {"ProgressBar", "progress", "-1e30", "Progress", -Million},
    {"Tab", "tabHeight", "300", "TabHeight", 300},
    {"VerticalTabBar", "tabHeight", "4", "TabHeight", 4},
    {"AlarmIcon", "Size", "120", "Size", 120},
    {"IconLabel", "size", "80", "IconSize", 80},
    {"IconLabel", "size", "2147483647", "IconSize", Million},
    {"DataGrid", "itemHeight", "300", "ItemHeight", 300},
};

class ExtremeValuesTest : public KindsTestBase {
protected:
    // A component of AKind read from AElement into the page; nullptr with a failure when
    // none is made.
    TVantComponent* Read(const pugi::xml_node& AElement)
    {
        pugi::xml_document page;
        page.append_child("controls").append_copy(AElement);
        QList<TVantComponent*> list;
        Root->CreateComItemsByXMLNode(page.child("controls"), &list, {0, 0}, zmForceEqual, false);
        return list.size() == 1 ? list.first() : nullptr;
    }
    TVantComponent* MakeNew(const QString& AKind)
    {
        // The sliding drawer refuses to be made new off phone and pad: it is made bare.
        return AKind == QLatin1String("SlidingDrawer") ? Factory.CreateComponent(AKind, Root, 0) : Make(AKind);
    }
    static QStringList RegisteredKinds(const TVantFactory& AFactory)
    {
        QStringList kinds;
        for (const TVantFactory::TKindRow& row : TVantFactory::KindTable())
            if (AFactory.IsRegistered(QString::fromLatin1(row.TypeID)))
                kinds << QString::fromLatin1(row.TypeID);
        return kinds;
    }
    // Reads AElement, paints it, checks its ranges and what it writes; the failures name
    // AWhat.
    void ReadPaintAndWrite(const pugi::xml_node& AElement, const std::string& AWhat)
    {
        TVantComponent* com = nullptr;
        try {
            com = Read(AElement);
        } catch (const TVantException&) {
            return; // the program's own answer to a value it cannot take
        }
        ASSERT_NE(com, nullptr) << AWhat;
        const double bound = PaintBoundMs();
        QElapsedTimer timer;
        timer.start();
        try {
            PaintKindInBothStates(com, {1});
        } catch (const TVantException& e) {
            ADD_FAILURE() << AWhat << ": painting raised " << e.what();
        }
        EXPECT_LT(timer.elapsed(), bound) << AWhat << ": painting took " << timer.elapsed() << " ms, over " << bound
                                          << " ms (" << PaintBoundFloors << " times painting every kind once)";
        ExpectRangesBounded(com, AWhat);
        const QString written = XmlNodeText(com->GetXmlNode());
        delete com;
        pugi::xml_document again;
        ASSERT_TRUE(again.load_string(written.toUtf8().constData())) << AWhat;
        TVantComponent* reread = Read(again.document_element());
        ASSERT_NE(reread, nullptr) << AWhat;
        EXPECT_EQ(XmlNodeText(reread->GetXmlNode()).toStdString(), written.toStdString()) << AWhat;
        delete reread;
    }
    // What one painting may take in this run (the floor measured on first use).
    double PaintBoundMs()
    {
        if (FPaintFloorMs < 0) {
            QElapsedTimer timer;
            timer.start();
            for (const QString& kind : RegisteredKinds(Factory)) {
                TVantComponent* com = MakeNew(kind);
                if (com)
                    PaintKindInBothStates(com, {1});
                delete com;
            }
            FPaintFloorMs = double(timer.nsecsElapsed()) / 1e6;
        }
        return PaintBoundFloors * FPaintFloorMs;
    }
    // Every range holds a number within the bounds its kind declares: the minimum and
    // maximum of the range in a new component of the kind, or the bound the kind's reader
    // applies in their place (ReaderBounds).
    void ExpectRangesBounded(TVantComponent* ACom, const std::string& AWhat)
    {
        const TRangeBounds& declared = DeclaredBounds(ACom->TypeID());
        for (const auto& [name, range] : RangesOf(ACom)) {
            const auto bounds = declared.find(name);
            if (bounds == declared.end()) {
                ADD_FAILURE() << AWhat << ": " << name << " has no bound its kind declares or reads it within";
                continue;
            }
            const float value = range->FValue;
            EXPECT_TRUE(value >= bounds->second.first && value <= bounds->second.second)
                << AWhat << ": " << name << " holds " << value << ", outside " << bounds->second.first << ".."
                << bounds->second.second;
        }
    }
    // The ranges of a component by property name.
    static std::vector<std::pair<std::string, const TRange*>> RangesOf(TVantComponent* ACom)
    {
        std::vector<std::pair<std::string, const TRange*>> ranges;
        const QMetaObject* meta = ACom->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty prop = meta->property(i);
            if (prop.metaType() != QMetaType::fromType<TRange*>())
                continue;
            if (const auto* range = prop.read(ACom).value<TRange*>())
                ranges.emplace_back(prop.name(), range);
        }
        return ranges;
    }
    // The bounds of the ranges of a new component of the kind, by property name.
    const TRangeBounds& DeclaredBounds(const QString& AKind)
    {
        auto known = FDeclaredBounds.find(AKind);
        if (known != FDeclaredBounds.end())
            return known->second;
        TRangeBounds& bounds = FDeclaredBounds[AKind];
        TVantComponent* com = MakeNew(AKind);
        if (!com)
            return bounds;
        for (const auto& [name, range] : RangesOf(com))
            if (range->FMin < range->FMax)
                bounds[name] = {range->FMin, range->FMax};
        for (const TReaderBound& row : ReaderBounds)
            if (AKind == QLatin1String(row.Kind))
                bounds[row.Property] = {row.Min, row.Max};
        delete com;
        return bounds;
    }

    // A new component of the row's kind whose element holds the written value reads it as
    // the row says.
    void ExpectReadAs(const TBoundedRead& ARow)
    {
        const std::string what = std::string(ARow.Kind) + " " + ARow.Element + "=" + ARow.Written;
        TVantComponent* com = MakeNew(QString::fromLatin1(ARow.Kind));
        ASSERT_NE(com, nullptr) << what;
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_copy(com->GetXmlNode());
        delete com;
        ASSERT_GT(SetEverywhere(element, ARow.Element, QString::fromLatin1(ARow.Written)), 0) << what;
        TVantComponent* read = Read(element);
        ASSERT_NE(read, nullptr) << what;
        const auto* range = read->property(ARow.Property).value<TRange*>();
        EXPECT_NE(range, nullptr) << what;
        if (range) {
            EXPECT_EQ(range->FValue, ARow.Read) << what;
        }
        delete read;
    }

    std::map<QString, TRangeBounds> FDeclaredBounds;
    double FPaintFloorMs = -1;
};

TEST_F(ExtremeValuesTest, EveryKindReadsPaintsAndWritesTheExtremesOfEveryValue)
{
    if (RunAgainWithLimitedMemory())
        return;
    const QStringList kinds = RegisteredKinds(Factory);
    ASSERT_GE(kinds.size(), 100);
    int cases = 0;
    for (const QString& kind : kinds) {
        TVantComponent* com = MakeNew(kind);
        ASSERT_NE(com, nullptr) << kind.toStdString();
        pugi::xml_document golden;
        golden.append_copy(com->GetXmlNode());
        const QMetaObject* meta = com->metaObject();
        delete com;
        for (const TComPropertyRow& row : ComPropertyRows()) {
            const TValueClass valueClass = ClassOfRowType(QString::fromLatin1(row.Type));
            if (valueClass == TValueClass::Other || !*row.Element)
                continue;
            QMetaEnum metaEnum;
            const int index = meta->indexOfProperty(row.Name);
            if (index >= 0 && TVantPropertyResolver::IsEnumValued(meta->property(index)))
                metaEnum = TVantPropertyResolver::EnumOf(meta->property(index));
            for (const QString& value : ExtremesOf(valueClass, metaEnum, row.Element)) {
                pugi::xml_document doc;
                pugi::xml_node element = doc.append_copy(golden.document_element());
                if (SetEverywhere(element, row.Element, value) == 0)
                    break; // the kind stores no such value
                ++cases;
                ReadPaintAndWrite(element, kind.toStdString() + " " + row.Element + "=" + value.left(24).toStdString());
                if (HasFatalFailure())
                    return;
            }
        }
    }
    EXPECT_GE(cases, 1000);
}

TEST_F(ExtremeValuesTest, RangesReadUnderAKindsOwnNamesTakeTheExtremesToo)
{
    for (const TKindElement& row : KindRangeElements) {
        TVantComponent* com = MakeNew(QString::fromLatin1(row.Kind));
        ASSERT_NE(com, nullptr) << row.Kind;
        pugi::xml_document golden;
        golden.append_copy(com->GetXmlNode());
        delete com;
        for (const QString& value : ExtremesOf(TValueClass::Number, QMetaEnum())) {
            pugi::xml_document doc;
            pugi::xml_node element = doc.append_copy(golden.document_element());
            ASSERT_GT(SetEverywhere(element, row.Element, value), 0) << row.Kind << " " << row.Element;
            ReadPaintAndWrite(element, std::string(row.Kind) + " " + row.Element + "=" + value.toStdString());
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(ExtremeValuesTest, ValuesBeyondARangeReadAsItsNearestBound)
{
    for (const TBoundedRead& row : BoundedReads) {
        ExpectReadAs(row);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ExtremeValuesTest, ValuesBeyondARangeThatAPageMayHoldAreKept)
{
    for (const TBoundedRead& row : KeptReads) {
        ExpectReadAs(row);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
