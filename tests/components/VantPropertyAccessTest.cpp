// Property access by name: only our own published properties are reached, values are
// converted by our code (enumerations, sets, colours, Booleans, ranges and the other
// object-valued types), dotted paths reach members, and failures stay contained.
#include "VantComSceneFixture.h"
#include "components/VantPropertyAccess.h"
#include "foundation/core/ColorValue.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"

using namespace vantplex::test;

namespace VantAccessTestEnums {
Q_NAMESPACE
enum TTestShape { TsRound, TsSquare, TsStar };
Q_ENUM_NS(TTestShape)
} // namespace VantAccessTestEnums
using namespace VantAccessTestEnums;

namespace {

using TTestDirections = TSet<TDirection>;
const bool DirectionsRegistered = RegisterSetPropertyType<TDirection>();

// An icon choice with two enumeration properties; the one first by name is its value.
class TTestIconEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(TTestShape Zeta READ Zeta WRITE SetZeta)
    Q_PROPERTY(TTestShape Beta READ Beta WRITE SetBeta)
public:
    TTestShape Zeta() const { return FZeta; }
    void SetZeta(TTestShape AValue) { FZeta = AValue; }
    TTestShape Beta() const { return FBeta; }
    void SetBeta(TTestShape AValue) { FBeta = AValue; }

private:
    TTestShape FZeta = TsStar;
    TTestShape FBeta = TsSquare;
};

// A kind publishing one property of each kind of type.
class TAccessKind : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TTestDirections Directions READ Directions WRITE SetDirections)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(TRange* HScrollProgress READ HScrollProgress WRITE SetHScrollProgress)
    Q_PROPERTY(TColorValue* Fill READ Fill WRITE SetFill)
    Q_PROPERTY(TRectangleBorderMode* RectangleBorderMode READ BorderMode WRITE SetBorderMode)
    Q_PROPERTY(TTestIconEnum* Icon READ Icon WRITE SetIcon)
    Q_PROPERTY(QObject* Other READ Other WRITE SetOther)
public:
    using TVantComponent::TVantComponent;
    TTestDirections Directions() const { return FDirections; }
    void SetDirections(TTestDirections AValue) { FDirections = AValue; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue) { FItemHeight = AValue; }
    TColorValue* Fill() { return &FFill; }
    void SetFill(TColorValue* AValue)
    {
        FFill = *AValue;
        ++FillSets;
    }
    TRectangleBorderMode* BorderMode() { return &FBorderMode; }
    void SetBorderMode(TRectangleBorderMode* AValue) { FBorderMode = *AValue; }
    TTestIconEnum* Icon() { return &FIcon; }
    void SetIcon(TTestIconEnum* AValue)
    {
        Q_UNUSED(AValue);
        ++IconSets;
    }
    QObject* Other() const { return FOther; }
    void SetOther(QObject* AValue) { FOther = AValue; }

    int FillSets = 0;
    int IconSets = 0;

private:
    TTestDirections FDirections{SmHori};
    int FItemHeight = 25;
    TColorValue FFill;
    TRectangleBorderMode FBorderMode;
    TTestIconEnum FIcon;
    QObject* FOther = nullptr;
};

class PropertyAccessTest : public ComSceneTest {
protected:
    void SetUp() override
    {
        ComSceneTest::SetUp();
        Com = Root->Create<TAccessKind>("Shape");
    }

    TAccessKind* Com = nullptr;
};

} // namespace

TEST_F(PropertyAccessTest, QtOwnPropertiesAreNeverReached)
{
    Com->SetPosition({10, 20});
    Com->SetOpacity(0.5f);
    // Qt's own "x", "parent", "objectName", "enabled", "z" are not ours.
    for (const char* name : {"parent", "objectName", "enabled", "z", "rotation", "pos", "scale"}) {
        EXPECT_FALSE(Com->GetComponentPropValue(name).isValid()) << name;
        Com->SetComponentPropValue(name, 3);
    }
    EXPECT_EQ(Com->Opacity(), 0.5f);
    EXPECT_TRUE(Com->objectName().isEmpty());
    EXPECT_TRUE(Com->dynamicPropertyNames().isEmpty());
    // "x", "opacity" and "visible" reach our own X, Opacity and Visible (names ignore
    // letter case), not Qt's.
    EXPECT_EQ(Com->GetComponentPropValue("x"), QVariant(10.0f));
    EXPECT_EQ(Com->GetComponentPropValue("opacity"), QVariant(0.5f));
    Com->SetComponentPropValue("visible", "False");
    EXPECT_FALSE(Com->Visible());
    // Only ASCII letters ignore their case: a long s (folded to "s" by Unicode) names
    // nothing, also in a dotted path.
    EXPECT_FALSE(Com->GetComponentPropValue(QString::fromUtf8("I\u017FShow")).isValid());
    Com->SetComponentPropValue(QString::fromUtf8("I\u017FShow"), false);
    EXPECT_TRUE(Com->IsShow());
    EXPECT_FALSE(Com->GetComponentPropValue(QString::fromUtf8("Po\u017Fition.X")).isValid());
    EXPECT_EQ(Com->GetComponentPropValue("position.x"), QVariant(10.0f));
    // Unknown names neither raise nor create anything.
    Com->SetComponentPropValue("NoSuchProperty", 1);
    EXPECT_FALSE(Com->GetComponentPropValue("NoSuchProperty").isValid());
    EXPECT_TRUE(Com->dynamicPropertyNames().isEmpty());
}

TEST_F(PropertyAccessTest, ValuesConvertByType)
{
    struct Case {
        const char* Name;
        QVariant Written;
        QVariant Read; // what reading gives afterwards
    };
    const Case cases[] = {
        // Colours: any integer, its low 32 bits; numbers as text too.
        {"Color", QVariant(qint64(0xFFFF0000)), QVariant(uint(0xFFFF0000))},
        {"Color", QVariant("4278255360"), QVariant(uint(0xFF00FF00))},
        {"Color", QVariant(qint64(0x1FF0000FF)), QVariant(uint(0xFF0000FF))},
        {"Color", QVariant(-1), QVariant(uint(0xFFFFFFFF))},
        // Enumerations by name (any letter case) or ordinal; read as names.
        {"Status", QVariant("msdisabled"), QVariant("MsDisabled")},
        {"Status", QVariant(0), QVariant("MsEnabled")},
        // Booleans from true/false, the file texts, or integers.
        {"BorderVisible", QVariant("False"), QVariant(false)},
        {"BorderVisible", QVariant("TRUE"), QVariant(true)},
        {"BorderVisible", QVariant(0), QVariant(false)},
        // Sets as set texts.
        {"Directions", QVariant("[SmHori,SmVert]"), QVariant("[SmHori,SmVert]")},
        {"Directions", QVariant("[]"), QVariant("[]")},
        // Numbers from texts with either decimal separator.
        {"Width", QVariant("80,5"), QVariant(80.5f)},
        {"Height", QVariant("40.25"), QVariant(40.25f)},
        {"ItemHeight", QVariant("31"), QVariant(31)},
        {"ItemHeight", QVariant(30.5), QVariant(30)}, // halves go to the even neighbour
        {"Caption", QVariant(0.5), QVariant("0.5")},
        // Ranges: the value only.
        {"HScrollProgress", QVariant("42.5"), QVariant(42.5f)},
        // Dotted paths.
        {"Position.X", QVariant(12), QVariant(12.0f)},
        {"Position.Y", QVariant("7,5"), QVariant(7.5f)},
        {"Scale.X", QVariant(2), QVariant(2.0f)},
        {"RotationCenter.Y", QVariant(0.25), QVariant(0.25f)},
    };
    for (const Case& c : cases) {
        Com->SetComponentPropValue(c.Name, c.Written);
        const QVariant got = Com->GetComponentPropValue(c.Name);
        EXPECT_EQ(got, c.Read) << c.Name << " " << c.Written.toString().toStdString() << " -> "
                               << got.toString().toStdString() << " " << got.typeName();
    }
    EXPECT_EQ(Com->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(Com->X(), 12.0f);
    EXPECT_EQ(Com->ScaleX(), 2.0f);
    EXPECT_EQ(Com->RotationCenter(), QPointF(0.5, 0.25));
    EXPECT_EQ(Com->GetComponentPropValue("position.x"), QVariant(12.0f));
}

TEST_F(PropertyAccessTest, ValuesThatDoNotConvertChangeNothing)
{
    Com->SetStatus(MsDisabled);
    Com->SetItemHeight(25);
    Com->SetColor(0xFF123456);
    Worker.IsValueFromInspector = false;
    const std::pair<const char*, QVariant> bad[] = {
        {"Status", QVariant("NoSuchValue")},
        {"Status", QVariant(7)},
        {"ItemHeight", QVariant("abc")},
        {"BorderVisible", QVariant("yes")},
        {"Color", QVariant("red")},
        {"Directions", QVariant("[Nope]")},
        {"Width", QVariant()},
        {"Fill", QVariant("#zz")},
    };
    for (const auto& [name, value] : bad)
        EXPECT_NO_THROW(Com->SetComponentPropValue(name, value)) << name;
    EXPECT_EQ(Com->Status(), MsDisabled);
    EXPECT_EQ(Com->ItemHeight(), 25);
    EXPECT_EQ(Com->Color(), 0xFF123456u);
    EXPECT_TRUE(Com->BorderVisible());
    EXPECT_EQ(Com->Directions(), TTestDirections{SmHori});
    // The inspector flag is cleared again after every write, failed ones included.
    EXPECT_FALSE(Worker.IsValueFromInspector);
}

TEST_F(PropertyAccessTest, InspectorFlagIsSetDuringTheWrite)
{
    bool during = false;
    Worker.OnComProperitesVisibleChange = [&](QObject*, const QString&, bool) { during = Worker.IsValueFromInspector; };
    // The setter of ShowHorizontalScrollBar is not published on this kind; IsAutoSize's
    // setter is not either: use SizeLocked, whose setter tells the inspector.
    Worker.OnComProperitesEnableChanged = [&](QObject*, const QString&, bool) { during = Worker.IsValueFromInspector; };
    Com->SetComponentPropValue("SizeLocked", true);
    EXPECT_TRUE(Com->SizeLocked());
    EXPECT_TRUE(during);
    EXPECT_FALSE(Worker.IsValueFromInspector);
}

TEST_F(PropertyAccessTest, AlphaInPercent)
{
    TRange half(0.5f, 0, 1, 0.1f);
    Com->SetAlpha(&half);
    EXPECT_EQ(Com->GetComponentPropValue("Alpha100"), QVariant(50.0f));
    Com->SetComponentPropValue("Alpha100", 30);
    EXPECT_FLOAT_EQ(Com->Alpha()->FValue, 0.3f);
    EXPECT_FLOAT_EQ(Com->Opacity(), 0.3f);
    // Bounds and step stay.
    EXPECT_FLOAT_EQ(Com->Alpha()->FMax, 1.0f);
    EXPECT_FLOAT_EQ(Com->Alpha()->FFrequency, 0.1f);
}

TEST_F(PropertyAccessTest, ObjectValuedProperties)
{
    // A colour value travels as its text form and is assigned again (the setter runs).
    TColorValue red;
    red.Color = 0xFFFF0000;
    Com->SetComponentPropValue("Fill", red.ToString());
    EXPECT_EQ(Com->Fill()->Color, 0xFFFF0000u);
    EXPECT_EQ(Com->FillSets, 1);
    EXPECT_EQ(Com->GetComponentPropValue("Fill"), QVariant(red.ToString()));

    Com->SetComponentPropValue("RectangleBorderMode", "-1|0|-1|0");
    EXPECT_FALSE(Com->BorderMode()->IsTopVisible);
    EXPECT_TRUE(Com->BorderMode()->IsRightVisible);
    EXPECT_EQ(Com->GetComponentPropValue("RectangleBorderMode"), QVariant("-1|0|-1|0"));

    // An icon choice: its enumeration property first by name ("Beta").
    EXPECT_EQ(Com->GetComponentPropValue("Icon"), QVariant("TsSquare"));
    Com->SetComponentPropValue("Icon", "tsround");
    EXPECT_EQ(Com->Icon()->Beta(), TsRound);
    EXPECT_EQ(Com->Icon()->Zeta(), TsStar);
    EXPECT_EQ(Com->IconSets, 1);
}

TEST_F(PropertyAccessTest, UnconvertibleObjectReadsEmptyAndIsLogged)
{
    QObject other;
    Com->SetOther(&other);
    EXPECT_FALSE(Com->GetComponentPropValue("Other").isValid());
    QFile log(GetSysLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("please check TypeID: Shape, PropName: Other")) << text.toStdString();
    EXPECT_TRUE(text.contains("GetComponentPropValue error: TypeID = Shape PropName = Other"));
}

TEST_F(PropertyAccessTest, ResolverWorksOnAnyOfOurObjects)
{
    TTestIconEnum icon;
    EXPECT_TRUE(TVantPropertyResolver::Write(&icon, "zeta", "TsRound"));
    EXPECT_EQ(icon.Zeta(), TsRound);
    EXPECT_FALSE(TVantPropertyResolver::Write(&icon, "objectName", "x"));
    EXPECT_TRUE(icon.objectName().isEmpty());
    EXPECT_THROW(TVantPropertyResolver::Write(&icon, "Beta", "Nope"), EPropertyValueError);
}

#include "VantPropertyAccessTest.moc"
