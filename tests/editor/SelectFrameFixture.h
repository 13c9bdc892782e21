/*
 * Lets tests drive a real page worker with selections and pointer drags and then read back, as
 * plain lists, what it did. The set-up replaces the base fixture's worker with a probe on the same
 * document, after installing a factory that knows the test line. A test then loads the page,
 * selects or drags, and compares the collected records, selections, property names, notes and log
 * entries. The page has to be loaded before components are looked up, and the factory must be in
 * place before that load.
 */
#pragma once
// A page worker whose later editing steps (group editing, text editor, curve adjuster,
// snap candidates) are noted instead of done, over a page of three buttons and a line,
// with the pointer helper and the records, selections and notifications it raises.
#include <QGraphicsScene>

#include "ForwardingTestFactory.h"
#include "PageWorkerFixture.h"
#include "components/VantGroup.h"
#include "editor/VantSelectFrame.h"

namespace vantplex::test {

// A line: the curve adjuster's kind, whose text the frame hides during a drag.
class TFrameTestLine : public TVantComponent, public ICurvedLineCom {
public:
    using TVantComponent::TVantComponent;
    void SetCurveAdjuster(QObject* AAdjuster) override { Adjuster = AAdjuster; }
    QObject* CurveAdjuster() const override { return Adjuster; }
    void SetIsCurved(bool AValue) override { Curved = AValue; }
    bool IsCurved() const override { return Curved; }
    bool IsDrawTextAllowed() const override { return DrawText; }
    void SetIsDrawTextAllowed(bool AValue) override
    {
        // Every call is noted, even one that repeats the current value, so hiding and restoring
        // the text reads as false, true.
        DrawText = AValue;
        DrawTextChanges << AValue;
    }
    QObject* Adjuster = nullptr;
    bool Curved = false;
    bool DrawText = true;
    QList<bool> DrawTextChanges;
};

// The program's factory, with the test line under "TestLine".
class TFrameTestFactory : public TForwardingTestFactory {
protected:
    TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        // Gives nullptr for every kind but the test line.
        return HasOwnKind(ATypeID) ? NewComponent<TFrameTestLine>(AParentGroup, ATypeID, AZOrder) : nullptr;
    }
    bool HasOwnKind(const QString& ATypeID) const override { return ATypeID == QLatin1String("TestLine"); }
};

// The overrides write a line to one shared log and do not call the base, so no editor opens and
// the order of different steps can be compared.
class TProbePageWorker : public TVantPageWorker {
public:
    using TVantPageWorker::TVantPageWorker;
    void EditGroup(TVantGroup* AGroup, bool, TVantGroup*) override { Log << "edit " + AGroup->ID(); }
    void ShowTextInputer() override { Log << "text editor"; }
    void ShowArrowCurveAdjuster(TVantComponent* AArrow) override { Log << "adjuster " + AArrow->ID(); }
    void CloseArrowCurveAdjuster() override { Log << "close adjuster"; }
    void CalcMovingSnapAligns(const QRectF& ARect) override
    {
        // A test can supply its own candidates for the moving rectangle; while the function is
        // empty, the worker's real calculation runs.
        if (MovingCandidates)
            SnapAlignList() = MovingCandidates(ARect);
        else
            TVantPageWorker::CalcMovingSnapAligns(ARect);
    }
    std::function<QList<TSnapAlignRec>(const QRectF&)> MovingCandidates;
    QStringList Log;
};

inline const QString KIdA = QStringLiteral("A3000000-0000-4000-8000-00000000000A");
inline const QString KIdB = QStringLiteral("A3000000-0000-4000-8000-00000000000B");
inline const QString KIdC = QStringLiteral("A3000000-0000-4000-8000-00000000000C");
inline const QString KIdLine = QStringLiteral("A3000000-0000-4000-8000-0000000000DD");

class SelectFrameTest : public PageWorkerTest {
protected:
    void SetUp() override
    {
        PageWorkerTest::SetUp();
        delete Worker;
        // Set before the worker is built and before any page is loaded through it. The factory is
        // a member of the fixture, so its address holds for the whole test.
        SetComFactory(&Factory);
        Probe = new TProbePageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        Worker = Probe;
        // With both kinds of snapping off, neither alters a drag's distance; a test about snapping
        // has to switch it on itself.
        Worker->SetIsSnapAlign(false);
        Worker->SetIsSnapToGrid(false);
        Worker->OnUndoRecord = [this](const TUndoRecord& ARecord) { Records << ARecord; };
        Worker->OnSelectedItemChange = [this](const QList<TVantComponent*>* ASelection) {
            // A null selection is stored as an empty list, so the two cannot be told apart
            // afterwards.
            Selections << (ASelection ? *ASelection : QList<TVantComponent*>());
        };
        Worker->OnComPropertiesChange = [this](const QList<TVantComponent*>&, const QStringList& AProps) {
            Dispatched << AProps.join(',');
        };
        Worker->OnComSized = [this](const QList<TVantComponent*>& ASel) {
            Notes << QStringLiteral("sized %1").arg(ASel.size());
        };
        Worker->OnComMoved = [this](const QList<TVantComponent*>& ASel) {
            Notes << QStringLiteral("moved %1").arg(ASel.size());
        };
    }
    void TearDown() override
    {
        PageWorkerTest::TearDown();
        // Puts the program's factory back before the member Factory is destroyed with the fixture;
        // otherwise the global setting would point to a dead object.
        SetComFactory(GetVantFactory());
    }

    static QByteArray Element(const QString& AID, const char* AKind, int AX, int AY, int AW, int AH, int AZOrder)
    {
        // The first arg call fills %1 and both places of %2, so the caption equals the kind. Each
        // later call fills the lowest number left, so the order of the calls must stay x, y, w, h,
        // zOrder.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="%2" isShow="True" caption="%2" x="%3" )"
                              R"(y="%4" w="%5" h="%6" zOrder="%7"/>)")
            .arg(AID, QLatin1String(AKind))
            .arg(AX)
            .arg(AY)
            .arg(AW)
            .arg(AH)
            .arg(AZOrder)
            .toUtf8();
    }
    // A at (100, 100), B at (300, 100), C at (300, 200), each 80 x 30; the line at (100, 300).
    void LoadThreeButtonsAndALine()
    {
        const QByteArray controls = Element(KIdA, "Button", 100, 100, 80, 30, 0) +
            Element(KIdB, "Button", 300, 100, 80, 30, 1) + Element(KIdC, "Button", 300, 200, 80, 30, 2) +
            Element(KIdLine, "TestLine", 100, 300, 120, 20, 3);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Worker->LoadPage(AddPage(PageWithControls(controls)), false, false));
        Worker->SetVisible(true);
        Worker->SetPosition(QPointF(0, 0));
    }
    static QByteArray PageWithControls(const QByteArray& AControls)
    {
        return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1024" )"
               R"(defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)" +
            AControls + "</controls></vantup>";
    }
    TVantComponent* Com(const QString& AID) const { return Worker->RootGroup()->GetComByID(AID, true); }
    TVantSelectFrame* Frame() const { return Worker->SelFrame(); }
    void Select(const QList<TVantComponent*>& AComs)
    {
        // Clears the old selection, adds the components in the given order and then applies them
        // in one step at the end.
        TVantGroup* group = Worker->RootGroup();
        group->SelNone();
        for (TVantComponent* com : AComs)
            group->AddComToSelItems(com);
        group->SelCurrentItems();
    }
    // A press, moves in AStepCount equal steps to ATo, and a release there.
    void Drag(const QPointF& AFrom, const QPointF& ATo, int AStepCount,
              Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        // From (100, 100) to (130, 100) in 3 steps the moves go to x = 110, 120 and 130, so the
        // last one already lies on the release point. A step count of 0 sends no move at all.
        TPagePointer pointer(Worker);
        pointer.Press(AFrom, Qt::LeftButton, AModifiers);
        for (int i = 1; i <= AStepCount; ++i)
            pointer.Move(AFrom + (ATo - AFrom) * i / AStepCount, AModifiers);
        pointer.Release(ATo, Qt::LeftButton, AModifiers);
    }

    TFrameTestFactory Factory;
    // The same object as Worker, typed so that tests can reach Log and MovingCandidates.
    TProbePageWorker* Probe = nullptr;
    // These lists grow during the whole test and nothing here clears them, so a test interested in
    // one action must clear them first.
    QList<TUndoRecord> Records;
    QList<QList<TVantComponent*>> Selections;
    QStringList Dispatched;
    QStringList Notes;
};

} // namespace vantplex::test
