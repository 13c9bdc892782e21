// The component base on a real scene with a fake page worker: identity, construction in
// two phases, insertion by z-order, size rules, hit testing with the bound gap, mapping
// under rotation and scale, and a component subtree painted through PaintTo.
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

#include "VantComSceneFixture.h"
#include "components/VantComModels.h"
#include "foundation/settings/AppOption.h"
#include "foundation/core/VantException.h"

using namespace vantplex::test;

namespace {

// A kind that records the second construction phase and paints one colour.
class TFakeKind : public TVantComponent {
public:
    TFakeKind(TVantGroupBase* AParentGroup, const QString& ATypeID, int AZOrder)
        : TVantComponent(AParentGroup, ATypeID, AZOrder)
    {
        Calls << "ctor";
    }
    QString GetDisplayName() const override { return "Fake " + TypeID(); }
    void LoadLookFromModel() override
    {
        TVantComponent::LoadLookFromModel();
        Calls << "look";
    }
    void PropertyToXML(pugi::xml_node ANode) override
    {
        TVantComponent::PropertyToXML(ANode);
        Calls << QStringLiteral("xml %1").arg(ANode.name());
        ANode.append_attribute("caption") = Caption().toUtf8().constData();
    }
    void DrawFace(QPainter& ACanvas) override { ACanvas.fillRect(LocalRect(), Fill); }

    QStringList Calls;
    QColor Fill = Qt::red;

protected:
    void DoInitialize() override
    {
        TVantComponent::DoInitialize();
        Calls << "init";
        SetSizeModes({SmHori});
        SetSize({50, 30});
    }
};

class TFakeComment : public TVantComponent, public ICommentCom {
public:
    using TVantComponent::TVantComponent;
    bool IsComment() override { return true; }
};

// A plain component that lets the test read its measured size.
class TFakeComponent : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    int MeasuredWidth() const { return FMeasuredW; }
    int MeasuredHeight() const { return FMeasuredH; }
};

class ComponentTest : public ComSceneTest {};

} // namespace

TEST_F(ComponentTest, Identity)
{
    EXPECT_EQ(Root->ID(), "621CFE42-60CC-48BB-A615-C257C072AFEF");
    EXPECT_TRUE(Root->HiddenEnumList().isEmpty());
    auto* a = Root->Create<TFakeKind>("Shape");
    auto* b = Root->Create<TFakeKind>("Shape");
    static const QRegularExpression guid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(guid.match(a->ID()).hasMatch()) << a->ID().toStdString();
    EXPECT_NE(a->ID(), b->ID());
    EXPECT_EQ(a->TypeID(), "Shape");
    EXPECT_EQ(a->ParentGroup(), Root);
    a->_ResetID_("X1");
    EXPECT_EQ(a->ID(), "X1");

    // An empty kind id is refused before anything is built.
    const int before = Root->ControlsCount();
    try {
        NewComponent<TFakeKind>(Root, QString(), -1);
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Com type ID error. ");
    }
    EXPECT_EQ(Root->ControlsCount(), before);
}

TEST_F(ComponentTest, SecondPhaseReachesTheKind)
{
    auto* kind = Root->Create<TFakeKind>("Shape");
    EXPECT_EQ(kind->Calls, QStringList({"ctor", "look", "xml control", "init"}));
    // The caption comes from the kind's display name, and the first XML was written
    // into the component's own "control" element.
    EXPECT_EQ(kind->Caption(), "Fake Shape");
    EXPECT_STREQ(kind->XmlElement().name(), "control");
    EXPECT_STREQ(kind->XmlElement().attribute("caption").value(), "Fake Shape");
    // The size modes the kind set are the ones restored when the size lock is lifted.
    EXPECT_EQ(kind->NormalSizeMode(), TComSizeModes({SmHori}));
    EXPECT_EQ(kind->Size(), QSizeF(50, 30));
    EXPECT_TRUE(kind->IsInitialized());

    EXPECT_FALSE(kind->IsCommentCom());
    auto* note = Root->Create<TFakeComment>("RedX");
    EXPECT_TRUE(note->IsCommentCom());
}

TEST_F(ComponentTest, InsertionByZOrder)
{
    auto* a = Root->Create<TFakeKind>("Shape");
    auto* b = Root->Create<TFakeKind>("Shape");
    struct Case {
        int ZOrder;
        int ExpectedIndex; // -1: not among the parent's children
    };
    for (const Case& c : {Case{5, 2}, Case{-1, 2}, Case{0, 0}, Case{1, 1}, Case{-2, -1}}) {
        std::unique_ptr<TFakeKind> com(NewComponent<TFakeKind>(Root, "Shape", c.ZOrder));
        EXPECT_EQ(Root->IndexOfControl(com.get()), c.ExpectedIndex) << "z-order " << c.ZOrder;
        if (c.ExpectedIndex >= 0) {
            EXPECT_EQ(com->zValue(), c.ExpectedIndex);
        }
        EXPECT_EQ(Root->Items(), (QList<TVantComponent*>{a, b}));
    }
    // Deleting a component takes it out of the parent's controls.
    EXPECT_EQ(Root->Controls(), (QList<TVantControl*>{a, b}));
}

TEST_F(ComponentTest, ZOrderChangesMoveItemsAndDrawingOrder)
{
    auto* a = Root->Create<TFakeKind>("Shape");
    auto* b = Root->Create<TFakeKind>("Shape");
    auto* c = Root->Create<TFakeKind>("Shape");
    a->SetCaption("a");
    a->DoChangeZOrder(2, true);
    EXPECT_EQ(Root->Items(), (QList<TVantComponent*>{b, c, a}));
    EXPECT_EQ(Root->Controls(), (QList<TVantControl*>{b, c, a}));
    EXPECT_EQ(a->ZOrder(), 2);
    EXPECT_EQ(b->ZOrder(), 0);
    EXPECT_GT(a->zValue(), c->zValue());
    EXPECT_EQ(Worker.Log, QStringList({"order a 0->2"}));
    Worker.Log.clear();

    a->SendToBack();
    EXPECT_EQ(Root->Items(), (QList<TVantComponent*>{a, b, c}));
    a->SendBackward(); // already at the bottom
    EXPECT_EQ(a->ZOrder(), 0);
    a->BringForward();
    EXPECT_EQ(Root->Items(), (QList<TVantComponent*>{b, a, c}));
    b->BringToFront();
    EXPECT_EQ(Root->Items(), (QList<TVantComponent*>{a, c, b}));
    b->BringForward(); // already on top
    EXPECT_EQ(b->ZOrder(), 2);
    EXPECT_TRUE(Worker.Log.isEmpty()); // the four shortcuts record no undo
}

TEST_F(ComponentTest, MinimumSize)
{
    auto* com = Root->Create<TFakeKind>("Shape");
    const float w = com->Width();
    com->SetWidth(3);
    EXPECT_EQ(com->Width(), w);
    com->SetHeight(3.9f);
    EXPECT_EQ(com->Height(), 30);
    com->SetWidth(4);
    EXPECT_EQ(com->Width(), 4);
    // A minimum with a zero member does not apply.
    com->SetMinSize({4, 0});
    com->SetWidth(3);
    EXPECT_EQ(com->Width(), 3);
    // The size setter goes through the same rule.
    com->SetMinSize({10, 10});
    com->SetSize({5, 20});
    EXPECT_EQ(com->Size(), QSizeF(3, 20));
}

TEST_F(ComponentTest, SizeLockAgainstAutoSize)
{
    auto* com = Root->Create<TFakeKind>("Shape");
    ASSERT_EQ(com->SizeModes(), TComSizeModes({SmHori}));
    Worker.Log.clear();
    com->SetSizeLocked(true);
    EXPECT_TRUE(com->SizeModes().IsEmpty());
    EXPECT_EQ(Worker.Log, QStringList({"changed SizeLocked", "enabled IsAutoSize 0"}));
    com->SetSizeLocked(false);
    EXPECT_EQ(com->SizeModes(), TComSizeModes({SmHori}));

    // Setting the same value again does nothing.
    Worker.Log.clear();
    com->SetSizeLocked(false);
    EXPECT_TRUE(Worker.Log.isEmpty());

    com->SetSizeLocked(true);
    com->SetIsAutoSize(true);
    com->SetSizeLocked(false);
    EXPECT_TRUE(com->SizeModes().IsEmpty()); // auto size keeps the frame from resizing
    EXPECT_TRUE(Worker.Log.contains("changed IsAutoSize"));
    EXPECT_TRUE(Worker.Log.contains("enabled SizeLocked 0"));

    Worker.Log.clear();
    com->UpdateInspectorProps();
    EXPECT_EQ(Worker.Log, QStringList({"visible SizeLocked 0", "visible IsAutoSize 1"}));
}

TEST_F(ComponentTest, BoundGapHits)
{
    auto* com = Root->Create<TFakeKind>("Shape");
    com->SetBounds(100, 100, 50, 30);
    // Local point tests.
    struct Case {
        float X, Y;
        bool Hit;
    };
    for (const Case& c : {Case{25, 15, true}, Case{50.5f, 15, true}, Case{51.5f, 15, false}, Case{-0.5f, 0, true},
                          Case{-1.5f, 0, false}, Case{25, -1, true}, Case{25, 31, true}, Case{25, 31.5f, false},
                          Case{50.5f, 30.5f, true}, Case{-1, -1, true}}) {
        EXPECT_EQ(com->PointInObjectLocal(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
    }
    // The scene offers points in the gap to the component.
    EXPECT_EQ(TVantControl::ControlAt(&Scene, {150.5, 110}), com);
    EXPECT_EQ(TVantControl::ControlAt(&Scene, {151.5, 110}), Root);
    // A locked component is not hit.
    com->SetIsLocked(true, true);
    EXPECT_EQ(TVantControl::ControlAt(&Scene, {120, 110}), Root);
    EXPECT_TRUE(Root->Selection.isEmpty());
    com->SetIsLocked(false, true);
    EXPECT_EQ(TVantControl::ControlAt(&Scene, {120, 110}), com);
    EXPECT_EQ(Root->Selection, (QList<TVantComponent*>{com}));
}

TEST_F(ComponentTest, RotationAndScaleMapping)
{
    auto* group = Root->Create<TFakeGroup>("__group__");
    group->SetBounds(100, 50, 200, 200);
    auto* com = group->Create<TFakeKind>("Shape");
    com->SetBounds(20, 10, 40, 20);
    com->SetScaleX(2);
    com->SetScaleY(3);
    // Local (10, 5) is (20, 15) further on at scale 2 x 3.
    EXPECT_EQ(com->LocalToAbsolute({10, 5}), QPointF(100 + 20 + 20, 50 + 10 + 15));
    EXPECT_EQ(com->AbsoluteToLocal({140, 75}), QPointF(10, 5));
    // The absolute rectangle grows by the bound gap times the scale.
    EXPECT_EQ(com->GetAbsoluteRect(), QRectF(120 - 2, 60 - 3, 80 + 4, 60 + 6));

    // 180 degrees about the centre swaps the corners, whatever the scale.
    com->SetRotateAngle(180);
    EXPECT_EQ(com->RotationRange()->FValue, 180);
    const QPointF tl = com->LocalToAbsolute({0, 0});
    EXPECT_NEAR(tl.x(), 120 + 80, 1e-4);
    EXPECT_NEAR(tl.y(), 60 + 60, 1e-4);
    const QPointF local = com->AbsoluteToLocal({121, 61});
    EXPECT_NEAR(local.x(), 39.5, 1e-4);
    EXPECT_NEAR(local.y(), 19.6667, 1e-4);
    // And it is still hit where it now lies.
    EXPECT_EQ(TVantControl::ControlAt(&Scene, {125, 65}), com);
    // Bounds in the parent stay unrotated and unscaled.
    EXPECT_EQ(com->GetValidBound(), QRectF(20, 10, 40, 20));
    EXPECT_TRUE(com->IntersectsWith(QRectF(55, 25, 10, 10)));
    EXPECT_FALSE(com->IntersectsWith(QRectF(61, 31, 10, 10)));
}

TEST_F(ComponentTest, OpacityThroughAlpha100)
{
    auto* com = Root->Create<TFakeKind>("Shape");
    TRange r(50, 0, 100, 10);
    com->SetAlpha100(&r);
    EXPECT_FLOAT_EQ(com->Alpha()->FValue, 0.5f);
    EXPECT_FLOAT_EQ(com->Alpha()->FMin, 0);
    EXPECT_FLOAT_EQ(com->Alpha()->FMax, 1);
    EXPECT_FLOAT_EQ(com->Alpha()->FFrequency, 0.1f);
    EXPECT_FLOAT_EQ(com->Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(com->GetAlpha100()->FValue, 50);
    // The published property goes the same way.
    r.FValue = 20;
    com->setProperty("Alpha100", QVariant::fromValue(&r));
    EXPECT_FLOAT_EQ(com->Opacity(), 0.2f);
}

TEST_F(ComponentTest, SubtreePaintedThroughPaintTo)
{
    auto* group = Root->Create<TFakeGroup>("__group__");
    group->SetBounds(10, 10, 100, 100);
    auto* red = group->Create<TFakeKind>("Shape");
    red->SetBounds(0, 0, 40, 40);
    auto* blue = group->Create<TFakeKind>("Shape");
    blue->Fill = Qt::blue;
    blue->SetBounds(20, 20, 40, 40);
    auto* faded = group->Create<TFakeKind>("Shape");
    faded->Fill = Qt::black;
    faded->SetBounds(60, 0, 20, 20);
    TRange half(0.5f, 0, 1, 0.1f);
    faded->SetAlpha(&half);
    auto* hidden = group->Create<TFakeKind>("Shape");
    hidden->SetBounds(60, 60, 20, 20);
    hidden->SetIsShow(false);

    QImage img(240, 240, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(2, 2); // an export at twice the size
    Root->PaintTo(p);
    p.end();

    EXPECT_EQ(img.pixelColor(2 * 15, 2 * 15), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(2 * 45, 2 * 45), QColor(Qt::blue)); // later item on top
    const QColor grey = img.pixelColor(2 * 80, 2 * 20);
    EXPECT_NEAR(grey.red(), 128, 2);
    // The hidden component shows its hidden look in the editor, not its face.
    const QColor hiddenLook = img.pixelColor(2 * 80, 2 * 80);
    EXPECT_NE(hiddenLook, QColor(Qt::red));
    EXPECT_NE(hiddenLook, QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(2 * 115, 2 * 115), QColor(Qt::white));

    // In preview a hidden component draws nothing.
    Worker.Preview = true;
    QImage img2(120, 120, QImage::Format_ARGB32_Premultiplied);
    img2.fill(Qt::white);
    QPainter p2(&img2);
    Root->PaintTo(p2);
    p2.end();
    EXPECT_EQ(img2.pixelColor(80, 80), QColor(Qt::white));
}

TEST_F(ComponentTest, GroupPathToRootGroup)
{
    auto* a = Root->Create<TFakeGroup>("__group__");
    auto* b = a->Create<TFakeGroup>("__group__");
    auto* com = b->Create<TFakeKind>("Shape");
    EXPECT_EQ(com->GetGroupPathToRootGroup(), a->ID() + "," + b->ID());
    EXPECT_EQ(a->GetGroupPathToRootGroup(), "");
    EXPECT_EQ(Root->GetGroupPathToRootGroup(), "");
    EXPECT_EQ(com->PageWorker(), &Worker);
    EXPECT_EQ(b->RootGroup(), Root);

    // A group chain without a root group is an internal error.
    TFakeGroup loose(nullptr, "__group__", -1);
    EXPECT_THROW(loose.RootGroup(), TVantException);
}

TEST_F(ComponentTest, PlatformQueries)
{
    struct Case {
        TVantPlatform Platform;
        int Bar, Button, Input, Item, Icon, Text;
        bool HidesLinkEvents; // and keeps the last link animation the user chose
    };
    GetAppOption().SetLastLinkAnimateType(AmFade);
    for (const Case& c : {Case{MtMobile, 62, 54, 50, 62, 32, 14, true}, Case{MtPad, 62, 54, 50, 62, 32, 14, true},
                          Case{MtDesktop, 36, 28, 24, 25, 24, 12, false}, Case{MtWeb, 36, 28, 24, 25, 24, 14, false},
                          Case{MtBlank, 36, 28, 24, 25, 24, 12, false}}) {
        Worker.Params.VantPlatform = c.Platform;
        std::unique_ptr<TFakeKind> com(NewComponent<TFakeKind>(Root, "Shape", -2));
        EXPECT_EQ(com->Links().Animate(), c.HidesLinkEvents ? AmFade : AmNone) << c.Platform;
        EXPECT_EQ(com->GetDefaultBarHeight(), c.Bar) << c.Platform;
        EXPECT_EQ(com->GetDefaultButtonHeight(), c.Button);
        EXPECT_EQ(com->GetDefaultInputHeight(), c.Input);
        EXPECT_EQ(com->GetDefaultItemHeight(), c.Item);
        EXPECT_EQ(com->GetDefaultIconSize(), c.Icon);
        EXPECT_EQ(com->GetDefaultTextSize(), c.Text);
        EXPECT_EQ(com->HiddenEnumList().size(), c.HidesLinkEvents ? 1 : 0);
        if (c.HidesLinkEvents) {
            EXPECT_EQ(com->HiddenEnumList()[0].PropName, "LinkEvent");
            EXPECT_EQ(com->HiddenEnumList()[0].Ids, "2,1");
        }
    }
    GetAppOption().SetLastLinkAnimateType(AmNone);
    auto* com = Root->Create<TFakeKind>("Shape");
    EXPECT_FALSE(com->IsLandscapePage());
    TFakePage page;
    Worker.Page = &page;
    EXPECT_FALSE(com->IsLandscapePage());
    page.Document.Orientation = MoLandscape;
    EXPECT_TRUE(com->IsLandscapePage());
    Worker.Scale = QSizeF(1.5, 2);
    EXPECT_EQ(com->CurrentPageScale(), QSizeF(1.5, 2));
    EXPECT_EQ(com->GetScrollBarWidth(), 0);
    com->SetShowVerticalScrollBar(true);
    EXPECT_EQ(com->GetScrollBarWidth(), 14);
    EXPECT_TRUE(Worker.Log.contains("visible VScrollProgress 1"));
    com->DispatchLibraryChange(LtIcon);
    EXPECT_EQ(Worker.Log.last(), QStringLiteral("library %1").arg(LtIcon));

    // The global current page worker wins over the root group's reference.
    TFakePageWorker other;
    SetCurrentPageWorker(&other);
    EXPECT_EQ(com->PageWorker(), &other);
    SetCurrentPageWorker(nullptr);
    // Without any page worker: desktop defaults and page scale 1.
    std::unique_ptr<TFakeKind> alone(NewComponent<TFakeKind>(nullptr, "Shape", -1));
    EXPECT_EQ(alone->PageWorker(), nullptr);
    EXPECT_EQ(alone->CurrentPageScale(), QSizeF(1, 1));
    EXPECT_EQ(alone->GetDefaultBarHeight(), 36);
    EXPECT_FALSE(alone->IsPreview());
}

TEST_F(ComponentTest, HoverIsExclusiveAmongSiblings)
{
    auto* a = Root->Create<TFakeKind>("Shape");
    auto* b = Root->Create<TFakeKind>("Shape");
    a->SetIsHovered(true);
    b->SetIsHovered(true);
    EXPECT_FALSE(a->IsHovered());
    EXPECT_TRUE(b->IsHovered());
}

TEST_F(ComponentTest, DestructionIsAnnouncedFirst)
{
    auto* com = Root->Create<TFakeKind>("Shape");
    QPointer<TVantComponent> weak(com);
    QString seenID;
    com->OnBeforeDestroy = [&](TVantComponent* ASender) { seenID = ASender->ID(); };
    const QString id = com->ID();
    delete com;
    EXPECT_EQ(seenID, id);
    EXPECT_TRUE(weak.isNull());
    EXPECT_TRUE(Root->Items().isEmpty());
    EXPECT_EQ(Root->ControlsCount(), 0);
}

TEST(ComponentRules, CanCreateComToHere)
{
    TFakePageWorker worker;
    TFakeRootGroup root(&worker);
    auto* group = root.Create<TFakeGroup>("__group__");
    for (const char* kind : {"Master", "PopupPanel", "Shape", "__group__"})
        EXPECT_TRUE(CanCreateComToHere(&root, kind)) << kind;
    for (const char* kind :
         {"Master", "PopupPanel", "PopupMenu", "SlidingPanel", "SlidingDrawer", "AlertWindow", "HoverPanel"})
        EXPECT_FALSE(CanCreateComToHere(group, kind)) << kind;
    for (const char* kind : {"Shape", "Panel", "__group__"})
        EXPECT_TRUE(CanCreateComToHere(group, kind)) << kind;
}

TEST(ComponentRules, VerifyComPos)
{
    TFakePageWorker worker;
    worker.Area = QRectF(10, 20, 100, 50); // right 110, bottom 70
    struct Case {
        float X, Y, W, H;
        QPointF Expected;
    };
    for (const Case& c : {Case{0, 0, 20, 20, {10, 20}}, Case{200, 200, 20, 20, {90, 50}},
                          Case{50, 30, 20, 20, {50, 30}}, Case{0, 0, 200, 100, {-90, 20}}}) {
        EXPECT_EQ(worker.VerifyComPos(c.X, c.Y, c.W, c.H), c.Expected) << c.X << "," << c.Y;
    }
}

TEST_F(ComponentTest, FlagsFollowTheLinkFlagSetting)
{
    auto* shown = Root->Create<TFakeKind>("Shape");
    EXPECT_TRUE(shown->LinkFlagVisible());
    GetAppOption().Write("comLinkFlagVisible", false, "app");
    auto* hidden = Root->Create<TFakeKind>("Shape");
    EXPECT_FALSE(hidden->LinkFlagVisible());
    EXPECT_FALSE(hidden->InteractiveFlagVisible());
    EXPECT_FALSE(hidden->RemarkFlagVisible());
    GetAppOption().Write("comLinkFlagVisible", true, "app");
}

TEST_F(ComponentTest, TakesItsCatalogueModel)
{
    ComModelManager()->Init(McSketch);
    ASSERT_TRUE(ComModelManager()->Load());
    struct Case {
        TVantPlatform Platform;
        int MeasuredW, MeasuredH;
    };
    for (const Case& c : {Case{MtMobile, 78, 36}, Case{MtWeb, 100, 24}}) {
        Worker.Params.VantPlatform = c.Platform;
        auto* button = Root->Create<TFakeComponent>("Button");
        ASSERT_NE(button->Model(), nullptr);
        EXPECT_EQ(button->Model()->TypeID, "Button");
        EXPECT_EQ(button->Caption(), "按钮");
        EXPECT_EQ(button->MeasuredWidth(), c.MeasuredW);
        EXPECT_EQ(button->MeasuredHeight(), c.MeasuredH);
    }
    // The sticky note's colour comes from the catalogue ("32C2F1": red in the low byte).
    auto* note = Root->Create<TFakeComponent>("StickyNote");
    EXPECT_EQ(note->Color() & 0x00FFFFFF, 0x00F1C232u);
    auto* unknown = Root->Create<TFakeComponent>("NoSuchKind");
    EXPECT_EQ(unknown->Model(), nullptr);
    EXPECT_EQ(unknown->Caption(), "");
    EXPECT_EQ(unknown->GetContentRect(), unknown->LocalRect());
    ComModelManager()->Clear();
}

TEST_F(ComponentTest, EmptyLinkForgetsAMissingPage)
{
    auto* com = Root->Create<TFakeKind>("Shape");
    com->SetBounds(0, 0, 80, 40);
    ASSERT_EQ(com->Links().Items().Count(), 1); // the first link, with no target
    TVantLinkArea area;
    area.SetCoords(1, 2, 30, 20);
    com->____AddLink("P1", &area);
    com->____AddLink("P2", &area);
    com->____AddLink("P1", &area);
    int changes = 0;
    for (int i = 0; i < com->Links().Items().Count(); ++i)
        com->Links().Items()[i]->OnLinkChange = [&changes](TVantLink*) { ++changes; };

    // An empty ID touches nothing, not even the links without a target.
    com->EmptyLink(QString());
    EXPECT_FALSE(com->Links().Items()[0]->Area.IsEmptyCoords());

    com->EmptyLink("P1");
    for (int i : {1, 3}) {
        EXPECT_TRUE(com->Links().Items()[i]->TargetPageID().isEmpty()) << i;
        EXPECT_TRUE(com->Links().Items()[i]->Area.IsEmptyCoords()) << i;
    }
    EXPECT_EQ(com->Links().Items()[2]->TargetPageID(), "P2");
    EXPECT_EQ(com->Links().Items()[2]->Area.Coords, QRectF(area.Coords));
    EXPECT_FALSE(com->Links().Items()[0]->Area.IsEmptyCoords());
    EXPECT_EQ(changes, 0); // emptied quietly; the component repaints once itself
    // A press there now finds the link to P2 only.
    EXPECT_EQ(com->Links().GetLinkByPoint({5, 5}), com->Links().Items()[2]);
}
