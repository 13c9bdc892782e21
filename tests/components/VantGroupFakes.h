#pragma once
// A page set-up for group tests: a real root group on a scene, a page worker that
// records what groups tell it, and plain kinds registered with the factory under the
// kind ids the tests use.
#include <QGraphicsScene>
#include <QStringList>
#include <memory>

#include "VantComponentFakes.h"
#include "components/VantGroup.h"
#include "components/containers/VantMaster.h"
#include "components/VantRootGroup.h"
#include "project/VantFactory.h"

namespace vantplex::test {

// A kind without any look or properties of its own.
class TPlainKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
};

// A keyboard whose height is a third of its width.
class TRatioKind : public TVantComponent, public IRatioHeightCom {
public:
    using TVantComponent::TVantComponent;
    float CalRatioHeightBySpecifiedWidth(float AWidth) override { return AWidth / 3; }
};

// A group kind that counts how often it was created as new.
class TCountingGroup : public TVantGroup {
public:
    using TVantGroup::TVantGroup;
    void DoCreatedAsNew() override { ++CreatedAsNew; }
    int CreatedAsNew = 0;
};

// A line whose curve the page editor's adjuster edits.
class TCurvedKind : public TVantComponent, public ICurvedLineCom {
public:
    using TVantComponent::TVantComponent;
    void SetCurveAdjuster(QObject* AAdjuster) override { Adjuster = AAdjuster; }
    QObject* CurveAdjuster() const override { return Adjuster; }
    void SetIsCurved(bool AValue) override { Curved = AValue; }
    bool IsCurved() const override { return Curved; }
    bool IsDrawTextAllowed() const override { return DrawText; }
    void SetIsDrawTextAllowed(bool AValue) override { DrawText = AValue; }
    bool DrawText = true;
    QObject* Adjuster = nullptr;
    bool Curved = false;
};

// A composite container whose answers the test sets.
class TCompositeGroup : public TVantGroup, public ICompositeCom {
public:
    using TVantGroup::TVantGroup;
    bool CanBecomePopup() const override { return Popup; }
    bool CanBecomeMaster() const override { return Master; }
    bool Popup = true;
    bool Master = true;
};

// The real factory with test classes in place of kinds: RegisterClass takes any class
// under any id (the real factory takes only the kind table's classes); ids without a
// test class go to the real factory.
class TTestKindFactory : public TVantFactory {
public:
    template <class T>
    void RegisterClass(const QString& ATypeID)
    {
        FTestKinds.insert(ATypeID, [](TVantGroupBase* AParentGroup, const QString& AID, int AZOrder) {
            return static_cast<TVantComponent*>(NewComponent<T>(AParentGroup, AID, AZOrder));
        });
    }
    TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        if (const auto it = FTestKinds.constFind(ATypeID); it != FTestKinds.constEnd())
            return (*it)(AParentGroup, ATypeID, AZOrder);
        return TVantFactory::CreateComponent(ATypeID, AParentGroup, AZOrder);
    }

private:
    QHash<QString, TComCreator> FTestKinds;
};

// Records the group-related calls as text.
class TGroupPageWorker : public TFakePageWorker {
public:
    TVantGroupBase* ActiveGroup() const override { return Active ? Active : Root; }
    void UpdateSelection(bool ATrigger) override { Log << QStringLiteral("selection %1").arg(ATrigger); }
    void ContentChanged(TPageContentChangedType AType, QObject*) override
    {
        Log << QStringLiteral("content %1").arg(EnumValueName(AType));
    }
    void RefreshEditGroupMaskLayer(bool) override { Log << "mask"; }
    void EndEditGroup(TVantGroupBase*, bool AUndo) override { Log << QStringLiteral("endedit %1").arg(AUndo); }
    void ShowTopLayer() override { Log << "toplayer"; }
    void TopLayerMouseDown(Qt::MouseButton, TShiftState, const QPointF& P) override
    {
        Log << QStringLiteral("toplayer down %1,%2").arg(P.x()).arg(P.y());
    }
    QString PackCopyData(const QList<TVantComponent*>& AComs) override
    {
        QStringList ids;
        for (TVantComponent* com : AComs)
            ids << com->ID();
        return ids.join(',');
    }
    QObject* ArrowCurveAdjuster() const override { return Adjuster; }
    void CurveAdjusterNotSelfAreaMouseDown(Qt::MouseButton, TShiftState, const QPointF& P, bool& AMissed) override
    {
        Log << QStringLiteral("curve offered %1,%2").arg(P.x()).arg(P.y());
        AMissed = CurveMissed;
    }
    void ShowCurveAdjusterPopupMenu(QObject*, const QPointF& P) override
    {
        Log << QStringLiteral("curve menu %1,%2").arg(P.x()).arg(P.y());
    }
    bool SelFrameHitAvailable(TShiftState) const override { return FrameHit; }
    void SelFrameMouseDown(Qt::MouseButton, TShiftState, const QPointF& P, bool AFromCom) override
    {
        Log << QStringLiteral("selframe down %1,%2%3").arg(P.x()).arg(P.y()).arg(AFromCom ? " from com" : "");
    }
    TVantGroupBase* Active = nullptr;
    QObject* Adjuster = nullptr;
    // Whether the selection frame takes presses, and whether the curve adjuster reports
    // a press it was offered as missed.
    bool FrameHit = false;
    bool CurveMissed = false;
};

class GroupTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        Factory.RegisterClass<TVantGroup>("__group__");
        for (const char* kind : {"Button", "Label", "Shape", "Image", "StatusBar(IOS)", "StatusBar(Android)",
                                 "Top ActionBar", "Contexual ActionBar", "LetterNavigation", "ModalScreen"})
            Factory.RegisterClass<TPlainKind>(kind);
        Factory.RegisterClass<TRatioKind>("Keyboard");
        Factory.RegisterClass<TRatioKind>("NavigationBar");
        Factory.RegisterClass<TCurvedKind>("Line");
        Factory.RegisterClass<TCurvedKind>("Arrow");
        Factory.RegisterClass<TCountingGroup>("CountingGroup");
        Factory.RegisterClass<TCompositeGroup>("ScrollView");
        for (const char* kind : {"PopupPanel", "HoverPanel"})
            Factory.RegisterClass<TVantGroup>(kind);
        Factory.RegisterClass<TVantMaster>("Master");
        SetComFactory(&Factory);
        TGroupPageWorker& worker = PageWorker();
        worker.Page = &Page;
        worker.Params.VantPlatform = MtDesktop;
        Root = new TVantRootGroup(nullptr, &worker);
        Root->SetSize({400, 300});
        worker.Root = Root;
        Scene.addItem(Root);
    }
    // The page worker the page is made with; a fixture may hand in one of its own.
    virtual TGroupPageWorker& PageWorker() { return Worker; }
    void TearDown() override
    {
        Scene.removeItem(Root);
        delete Root;
        SetComFactory(nullptr);
    }

    // A child made through the group's own creation, with a caption to tell it apart.
    TVantComponent* Make(TVantGroup* AGroup, const QString& AKind, const QString& ACaption = QString(),
                         QPointF APos = QPointF(10, 10))
    {
        TVantComponent* com = AGroup->CreateNewCom(AKind, APos, false);
        if (com && !ACaption.isEmpty())
            com->SetCaption(ACaption);
        return com;
    }
    static QStringList Captions(const QList<TVantComponent*>& AComs)
    {
        QStringList result;
        for (TVantComponent* com : AComs)
            result << com->Caption();
        return result;
    }

    TTestKindFactory Factory;
    QGraphicsScene Scene;
    TFakePage Page;
    TGroupPageWorker Worker;
    TVantRootGroup* Root = nullptr;
};

} // namespace vantplex::test
