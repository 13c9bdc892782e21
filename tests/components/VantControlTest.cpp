// The control layer on a real scene: drawing order, explicit opacity, transforms,
// hit testing, the align pass, PaintTo and mouse delivery.
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "components/VantControl.h"
#include "support/SceneMouse.h"

namespace {

using vantplex::test::SendSceneMouse;

// Fills its local rectangle with one colour.
class TFillControl : public TVantControl {
public:
    explicit TFillControl(QColor AColor, TVantControl* AParent = nullptr) : TVantControl(AParent), FColor(AColor) {}
    void Paint(QPainter& ACanvas) override { ACanvas.fillRect(LocalRect(), FColor); }

    QColor FColor;
    QStringList Log;
    float LastX = -1;
    float LastY = -1;
    void MouseDown(Qt::MouseButton B, TShiftState S, float X, float Y) override
    {
        Log << (S.Contains(ssDouble) ? "down2" : "down");
        LastX = X;
        LastY = Y;
        TVantControl::MouseDown(B, S, X, Y);
    }
    void MouseUp(Qt::MouseButton B, TShiftState S, float X, float Y) override
    {
        Log << "up";
        TVantControl::MouseUp(B, S, X, Y);
    }
    void DblClick() override { Log << "dbl"; }
    void DoMouseEnter() override { Hover << "enter"; }
    void DoMouseLeave() override { Hover << "leave"; }
    QStringList Hover;
};

QImage Snapshot(TVantControl& AControl, int AW, int AH, qreal AScale = 1)
{
    QImage img(AW, AH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(AScale, AScale);
    AControl.PaintTo(p);
    return img;
}

// A scene holding one top-level control.
struct TScene {
    TScene() { Scene.addItem(Root); }
    QGraphicsScene Scene;
    TFillControl* Root = new TFillControl(Qt::white);
};

} // namespace

TEST(VantControl, ChildListDecidesDrawingOrder)
{
    TFillControl root(Qt::white);
    root.SetSize({100, 100});
    auto* a = new TFillControl(Qt::red, &root);
    auto* b = new TFillControl(Qt::blue, &root);
    auto* c = new TFillControl(Qt::green);
    root.InsertControl(c, 0);
    ASSERT_EQ(root.Controls(), (QList<TVantControl*>{c, a, b}));
    EXPECT_EQ(c->zValue(), 0);
    EXPECT_EQ(b->zValue(), 2);
    // b is on top of everything: it covers the middle.
    EXPECT_EQ(Snapshot(root, 100, 100).pixelColor(30, 30), QColor(Qt::blue));
    root.MoveControl(b, 0);
    EXPECT_EQ(Snapshot(root, 100, 100).pixelColor(30, 30), QColor(Qt::red));
    root.RemoveControl(a);
    EXPECT_EQ(a->ParentControl(), nullptr);
    EXPECT_EQ(root.Controls(), (QList<TVantControl*>{b, c}));
    delete a;
    // Deleting a child takes it out of the list.
    delete c;
    EXPECT_EQ(root.Controls(), (QList<TVantControl*>{b}));
}

// Every child's drawing order is its place in the list, whatever was inserted, moved,
// removed or deleted where; overlays stay above the plain children.
TEST(VantControl, DrawingOrderFollowsTheListThroughBulkChanges)
{
    TFillControl root(Qt::white);
    const auto expectNumbered = [&root](const char* AStep) {
        const QList<TVantControl*>& children = root.Controls();
        for (qsizetype i = 0; i < children.size(); ++i)
            ASSERT_EQ(children[i]->zValue(), qreal(i)) << AStep << ": child " << i;
    };
    auto* overlay = new TFillControl(Qt::black);
    overlay->SetIsOverlay(true);
    root.AddControl(overlay);
    QList<TFillControl*> plain;
    for (int i = 0; i < 300; ++i)
        plain.append(new TFillControl(Qt::red, &root));
    EXPECT_EQ(root.Controls().last(), overlay);
    expectNumbered("appended");
    for (int i = 0; i < 50; ++i)
        root.InsertControl(new TFillControl(Qt::blue), i * 7);
    expectNumbered("inserted in the middle");
    root.InsertControl(new TFillControl(Qt::green), 0);
    expectNumbered("inserted first");
    EXPECT_EQ(root.Controls().last(), overlay);
    root.MoveControl(plain[10], 200);
    root.MoveControl(plain[250], 3);
    expectNumbered("moved");
    root.RemoveControl(plain[0]);
    delete plain[0];
    delete plain[150];
    delete plain[299];
    expectNumbered("removed and deleted");
    EXPECT_EQ(root.Controls().size(), 1 + 300 + 50 + 1 - 3);
    // A child deleted while its parent deletes the others leaves nothing behind.
    auto* holder = new TFillControl(Qt::white, &root);
    for (int i = 0; i < 100; ++i)
        new TFillControl(Qt::red, holder);
    delete holder;
    expectNumbered("after a child with children was deleted");
    EXPECT_EQ(root.Controls().last(), overlay);
}

// The child lists follow the graphics items' parents whichever way they were set: through
// the control's own calls or Qt's, and under items that are no controls.
TEST(VantControl, ChildListsFollowParentsSetAnyWay)
{
    TFillControl root(Qt::white);
    TFillControl other(Qt::white);
    QGraphicsRectItem plainItem;
    auto* a = new TFillControl(Qt::red, &root);
    auto* b = new TFillControl(Qt::blue);
    b->setParentItem(&root);
    EXPECT_EQ(b->ParentControl(), &root);
    EXPECT_EQ(root.Controls(), (QList<TVantControl*>{a, b}));
    a->setParentItem(&plainItem);
    EXPECT_EQ(a->ParentControl(), nullptr);
    EXPECT_EQ(root.Controls(), (QList<TVantControl*>{b}));
    a->SetParentControl(&other, 0);
    EXPECT_EQ(a->ParentControl(), &other);
    EXPECT_EQ(other.Controls(), (QList<TVantControl*>{a}));
    b->SetParentControl(&other, 0);
    EXPECT_EQ(other.Controls(), (QList<TVantControl*>{b, a}));
    EXPECT_TRUE(root.Controls().isEmpty());
    b->setParentItem(&plainItem);
    EXPECT_EQ(b->ParentControl(), nullptr);
    EXPECT_EQ(other.Controls(), (QList<TVantControl*>{a}));
    a->setParentItem(nullptr);
    b->setParentItem(nullptr);
    delete a;
    delete b;
}

TEST(VantControl, OpacityIsExplicitAndMultiplies)
{
    TFillControl root(Qt::black);
    root.SetSize({20, 20});
    auto* child = new TFillControl(Qt::black, &root);
    child->SetSize({10, 10});
    root.SetOpacity(0.5f);
    child->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(child->AbsoluteOpacity(), 0.25f);
    EXPECT_EQ(child->opacity(), 1.0); // Qt's item opacity stays untouched
    // A fully transparent control stays hittable.
    QGraphicsScene scene;
    scene.addItem(&root);
    root.SetOpacity(0);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {5, 5}), child);
    scene.removeItem(&root);
}

TEST(VantControl, RotationAndScaleMapping)
{
    TScene sc;
    TFillControl* root = sc.Root;
    root->SetSize({400, 400});
    auto* c = new TFillControl(Qt::red, root);
    c->SetBounds(100, 100, 100, 50);
    // Scale 2: local (10, 10) lands at position + 20.
    c->SetScale(2, 2);
    EXPECT_EQ(c->LocalToAbsolute({10, 10}), QPointF(120, 120));
    EXPECT_EQ(c->AbsoluteToLocal({120, 120}), QPointF(10, 10));
    // Rotation by 90 degrees about the (scaled) centre (100, 50).
    c->SetRotationAngle(90);
    const QPointF topLeft = c->LocalToAbsolute({0, 0});
    EXPECT_NEAR(topLeft.x(), 100 + 100 + 50, 1e-4);
    EXPECT_NEAR(topLeft.y(), 100 + 50 - 100, 1e-4);
    const QPointF back = c->AbsoluteToLocal(topLeft);
    EXPECT_NEAR(back.x(), 0, 1e-4);
    EXPECT_NEAR(back.y(), 0, 1e-4);
    // The absolute rectangle of the rotated control is 100 x 200 around the same centre.
    const QRectF abs = c->GetAbsoluteRect();
    EXPECT_NEAR(abs.width(), 100, 1e-4);
    EXPECT_NEAR(abs.height(), 200, 1e-4);
    EXPECT_NEAR(abs.center().x(), 200, 1e-4);
    EXPECT_NEAR(abs.center().y(), 150, 1e-4);
    // Size stays unscaled.
    EXPECT_EQ(c->Size(), QSizeF(100, 50));
}

TEST(VantControl, HitTestAndClipping)
{
    TScene sc;
    QGraphicsScene& scene = sc.Scene;
    TFillControl* root = sc.Root;
    root->SetSize({100, 100});
    auto* c = new TFillControl(Qt::red, root);
    c->SetBounds(10, 10, 20, 20);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {15, 15}), c);
    c->SetHitTest(false);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {15, 15}), root);
    c->SetHitTest(true);
    c->SetVisible(false);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {15, 15}), root);
    c->SetVisible(true);
    // A child sticking out of a clipping parent is neither hit nor drawn outside it.
    c->SetBounds(90, 90, 40, 40);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {120, 120}), c);
    root->SetClipChildren(true);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {120, 120}), nullptr);
    const QImage img = Snapshot(*root, 140, 140);
    EXPECT_EQ(img.pixelColor(95, 95), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(120, 120), QColor(Qt::white));
}

TEST(VantControl, AlignPass)
{
    TVantControl root;
    root.SetSize({200, 100});
    root.SetPadding(QMarginsF(5, 5, 5, 5));
    auto* top = new TVantControl(&root);
    top->SetHeight(20);
    top->SetAlign(TAlignLayout::Top);
    auto* left = new TVantControl(&root);
    left->SetWidth(30);
    left->SetMargins(QMarginsF(2, 0, 0, 0));
    left->SetAlign(TAlignLayout::Left);
    auto* client = new TVantControl(&root);
    client->SetAlign(TAlignLayout::Client);
    EXPECT_EQ(top->BoundsRect(), QRectF(5, 5, 190, 20));
    EXPECT_EQ(left->BoundsRect(), QRectF(7, 25, 30, 70));
    EXPECT_EQ(client->BoundsRect(), QRectF(37, 25, 158, 70));
    root.SetWidth(300);
    EXPECT_EQ(client->BoundsRect(), QRectF(37, 25, 258, 70));
    // Within BeginUpdate/EndUpdate the layout waits for the end.
    root.BeginUpdate();
    root.SetHeight(200);
    EXPECT_EQ(client->Height(), 70);
    root.EndUpdate();
    EXPECT_EQ(client->Height(), 170);
}

TEST(VantControl, PaintToAtAnyScale)
{
    TFillControl root(Qt::white);
    root.SetSize({50, 50});
    auto* c = new TFillControl(Qt::red, &root);
    c->SetBounds(10, 10, 10, 10);
    auto* hidden = new TFillControl(Qt::blue, &root);
    hidden->SetBounds(30, 30, 10, 10);
    hidden->SetVisible(false);
    const QImage img = Snapshot(root, 100, 100, 2);
    EXPECT_EQ(img.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(70, 70), QColor(Qt::white));
}

TEST(VantControl, MouseDeliveryWithAndWithoutCapture)
{
    TScene sc;
    QGraphicsScene& scene = sc.Scene;
    TFillControl* root = sc.Root;
    root->SetSize({100, 100});
    auto* a = new TFillControl(Qt::red, root);
    a->SetBounds(0, 0, 40, 40);
    auto* b = new TFillControl(Qt::blue, root);
    b->SetBounds(50, 0, 40, 40);

    SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, {10, 20});
    EXPECT_EQ(a->Log, QStringList({"down"}));
    EXPECT_EQ(a->LastX, 10);
    EXPECT_EQ(a->LastY, 20);
    // Without capture the release goes to the control under the pointer.
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {60, 10});
    EXPECT_EQ(b->Log, QStringList({"up"}));
    EXPECT_EQ(a->Log, QStringList({"down"}));
    // One hovered control at a time: b now, a no longer.
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_FALSE(a->IsMouseOver());
    EXPECT_FALSE(root->IsMouseOver());
    EXPECT_EQ(a->Hover, QStringList({"enter", "leave"}));
    a->Log.clear();
    b->Log.clear();
    a->SetAutoCapture(true);
    SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, {10, 20});
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {60, 10});
    EXPECT_EQ(a->Log, QStringList({"down", "up"}));
    EXPECT_TRUE(b->Log.isEmpty());
    // A double click arrives as a press with the double flag, then DblClick.
    a->Log.clear();
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseDoubleClick, {10, 10});
    EXPECT_EQ(a->Log, QStringList({"down2", "dbl"}));
}

TEST(VantControl, AChildOfAClippingControlThatCatchesNoMouseIsPressedAndReleased)
{
    // A popup panel open in preview: a clipping layer over the page that catches no mouse
    // itself, holding a button.
    TScene sc;
    QGraphicsScene& scene = sc.Scene;
    TFillControl* root = sc.Root;
    root->SetSize({200, 200});
    auto* beneath = new TFillControl(Qt::green, root);
    beneath->SetBounds(0, 0, 40, 40);
    auto* layer = new TFillControl(Qt::white, root);
    layer->SetBounds(0, 0, 200, 200);
    layer->SetClipChildren(true);
    layer->SetHitTest(false);
    auto* button = new TFillControl(Qt::red, layer);
    button->SetBounds(100, 100, 40, 20);

    EXPECT_EQ(TVantControl::ControlAt(&scene, {110, 110}), button);
    SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, {110, 110});
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {112, 111});
    EXPECT_EQ(button->Log, QStringList({"down", "up"}));
    EXPECT_TRUE(layer->Log.isEmpty());
    // Beside the button the layer lets the press through to what lies beneath.
    EXPECT_EQ(TVantControl::ControlAt(&scene, {10, 10}), beneath);
    SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, {10, 10});
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {10, 10});
    EXPECT_EQ(beneath->Log, QStringList({"down", "up"}));
    EXPECT_TRUE(layer->Log.isEmpty());
    // Outside its clip the button is not hit.
    button->SetBounds(190, 100, 40, 20);
    EXPECT_EQ(TVantControl::ControlAt(&scene, {210, 110}), nullptr);
}

// A layer lying over part of a control beneath it, with a button of its own over that
// control too: whether the layer clips its children and whether it catches the mouse
// decide who takes a click, a double click and the hover where it lies over the control.
// One that catches nothing passes them all on, whether it clips or not, and never takes
// the hover from the control beneath (which would leave and enter again).
TEST(VantControl, ALayerPassesOnWhatItDoesNotCatchAndItsButtonTakesItsOwn)
{
    struct TCase {
        const char* Layer;
        bool Clips;
        bool Hits;
    };
    const TCase cases[] = {
        {"clipping, catching no mouse (an open popup in preview)", true, false},
        {"clipping, catching the mouse (a panel)", true, true},
        {"not clipping, catching no mouse", false, false},
        {"not clipping, catching the mouse", false, true},
    };
    using vantplex::test::SendSceneMouse;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Layer);
        TScene sc;
        QGraphicsScene& scene = sc.Scene;
        sc.Root->SetSize({300, 200});
        auto* beneath = new TFillControl(Qt::green, sc.Root);
        beneath->SetBounds(0, 0, 100, 100);
        auto* layer = new TFillControl(Qt::white, sc.Root);
        layer->SetBounds(50, 0, 150, 100);
        layer->SetClipChildren(c.Clips);
        layer->SetHitTest(c.Hits);
        auto* button = new TFillControl(Qt::red, layer);
        button->SetBounds(10, 60, 30, 20);
        TFillControl* taker = c.Hits ? layer : beneath;
        const QPointF overlap(75, 20);

        // The button, over the control beneath too, takes its own press and release.
        EXPECT_EQ(TVantControl::ControlAt(&scene, {70, 70}), button);
        SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, {70, 70});
        SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, {71, 70});
        EXPECT_EQ(button->Log, QStringList({"down", "up"}));
        EXPECT_TRUE(beneath->Log.isEmpty());

        // Beside it the layer's own area.
        EXPECT_EQ(TVantControl::ControlAt(&scene, overlap), taker);
        SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, overlap);
        SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, overlap);
        SendSceneMouse(scene, QEvent::GraphicsSceneMouseDoubleClick, overlap);
        SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, overlap);
        EXPECT_EQ(taker->Log, QStringList({"down", "up", "down2", "dbl", "up"}));
        EXPECT_TRUE((c.Hits ? beneath : layer)->Log.isEmpty());

        // The pointer comes from the page over the control beneath, then where the layer
        // lies over it.
        SendSceneMouse(scene, QEvent::GraphicsSceneMouseMove, {250, 150}, Qt::NoButton);
        beneath->Hover.clear();
        layer->Hover.clear();
        for (const QPointF& at : {QPointF(20, 20), overlap, QPointF(95, 30)})
            SendSceneMouse(scene, QEvent::GraphicsSceneMouseMove, at, Qt::NoButton);
        EXPECT_EQ(beneath->Hover, c.Hits ? QStringList({"enter", "leave"}) : QStringList({"enter"}));
        EXPECT_EQ(layer->Hover, c.Hits ? QStringList({"enter"}) : QStringList());
        EXPECT_EQ(beneath->IsMouseOver(), !c.Hits);
    }
}

TEST(VantControl, OpacityChangeRepaintsEveryDescendant)
{
    TScene sc;
    TFillControl* root = sc.Root;
    root->SetSize({20, 20});
    auto* child = new TFillControl(Qt::black, root);
    child->SetSize({10, 10});
    // A grandchild lying outside both its parent and the root.
    auto* grandchild = new TFillControl(Qt::black, child);
    grandchild->SetBounds(100, 100, 10, 10);
    QCoreApplication::processEvents();
    QList<QRectF> dirty;
    QObject::connect(&sc.Scene, &QGraphicsScene::changed, [&dirty](const QList<QRectF>& ARects) { dirty += ARects; });
    root->SetOpacity(0.5f);
    QCoreApplication::processEvents();
    const QRectF where = grandchild->GetAbsoluteRect();
    const bool repainted =
        std::any_of(dirty.begin(), dirty.end(), [&where](const QRectF& r) { return r.contains(where.center()); });
    EXPECT_TRUE(repainted);
}

TEST(VantControl, RepaintAsksForPaintingOnceTheControlHasBeenPainted)
{
    TScene sc;
    TFillControl* root = sc.Root;
    root->SetSize({20, 20});
    QList<QRectF> dirty;
    QObject::connect(&sc.Scene, &QGraphicsScene::changed, [&dirty](const QList<QRectF>& ARects) { dirty += ARects; });
    const auto render = [&sc] {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        sc.Scene.render(&painter, QRectF(0, 0, 40, 40), QRectF(0, 0, 40, 40));
        return image;
    };
    const auto repaintedAt = [&dirty](const QPointF& APoint) {
        return std::any_of(dirty.begin(), dirty.end(), [&APoint](const QRectF& r) { return r.contains(APoint); });
    };
    // Changed before it is first painted: painted as it is by then.
    root->FColor = Qt::blue;
    root->Repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(render().pixelColor(10, 10), QColor(Qt::blue));
    // Once painted, every change asks again, also a child's made after.
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green)}) {
        dirty.clear();
        root->FColor = color;
        root->Repaint();
        QCoreApplication::processEvents();
        EXPECT_TRUE(repaintedAt({10, 10})) << color.name().toStdString();
        EXPECT_EQ(render().pixelColor(10, 10), color);
    }
    auto* child = new TFillControl(Qt::yellow, root);
    child->SetBounds(25, 25, 10, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(render().pixelColor(30, 30), QColor(Qt::yellow));
    dirty.clear();
    child->FColor = Qt::cyan;
    child->Repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(repaintedAt({30, 30}));
}

TEST(VantControl, ResizingKeepsScaleAndRotationAboutTheNewCentre)
{
    // After a resize the control covers its scaled size turned about the centre of the new
    // size: with a rotation the transform follows the size, without one it stays the scale.
    const struct {
        float ScaleX, ScaleY, Angle;
    } cases[] = {{1, 1, 0}, {2, 0.5f, 0}, {1, 1, 90}, {2, 0.5f, 90}, {1, 1, 180}, {1.5f, 1, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ScaleX << " x " << c.ScaleY << ", " << c.Angle << " degrees");
        TScene sc;
        sc.Root->SetSize({1000, 1000});
        auto* control = new TFillControl(Qt::red, sc.Root);
        control->SetBounds(100, 200, 40, 20);
        control->SetScale(c.ScaleX, c.ScaleY);
        control->SetRotationAngle(c.Angle);
        control->SetSize({80, 60});
        const qreal w = 80 * c.ScaleX;
        const qreal h = 60 * c.ScaleY;
        const bool across = c.Angle == 90 || c.Angle == 270;
        const QRectF abs = control->GetAbsoluteRect();
        EXPECT_NEAR(abs.center().x(), 100 + w / 2, 1e-4);
        EXPECT_NEAR(abs.center().y(), 200 + h / 2, 1e-4);
        EXPECT_NEAR(abs.width(), across ? h : w, 1e-4);
        EXPECT_NEAR(abs.height(), across ? w : h, 1e-4);
    }
}

TEST(VantControl, ShownEnabledAndSelectedFollowTheirSettingAndTheParent)
{
    // Hidden, disabled or unselected, explicitly or through the parent, and back.
    TScene sc;
    auto* parent = new TFillControl(Qt::red, sc.Root);
    auto* child = new TFillControl(Qt::blue, parent);
    child->setFlag(QGraphicsItem::ItemIsSelectable);
    const struct {
        const char* Name;
        std::function<void(QGraphicsItem*, bool)> Set;
        std::function<bool(const QGraphicsItem*)> Get;
        bool ThroughParent;
    } states[] = {
        {"shown", [](QGraphicsItem* i, bool v) { i->setVisible(v); },
         [](const QGraphicsItem* i) { return i->isVisible(); }, true},
        {"enabled", [](QGraphicsItem* i, bool v) { i->setEnabled(v); },
         [](const QGraphicsItem* i) { return i->isEnabled(); }, true},
        {"selected", [](QGraphicsItem* i, bool v) { i->setSelected(v); },
         [](const QGraphicsItem* i) { return i->isSelected(); }, false},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.Name);
        for (const bool value : {true, false, true}) {
            s.Set(child, value);
            EXPECT_EQ(s.Get(child), value);
        }
        if (!s.ThroughParent)
            continue;
        s.Set(parent, false);
        EXPECT_FALSE(s.Get(child));
        s.Set(parent, true);
        EXPECT_TRUE(s.Get(child));
        // A child moved under a parent that is off is off with it, and on again away from it.
        s.Set(parent, false);
        auto* moved = new TFillControl(Qt::green, sc.Root);
        moved->SetParentControl(parent);
        EXPECT_FALSE(s.Get(moved));
        moved->SetParentControl(sc.Root);
        EXPECT_TRUE(s.Get(moved));
        s.Set(parent, true);
    }
}
