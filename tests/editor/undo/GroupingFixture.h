/*
 * Tests write a page as a sum of small XML strings, load it into a worker and compare the saved
 * controls as text around each command. The button, group and master helpers return control
 * elements that nest through the children argument, and the page helper wraps them into a whole
 * document. The fixture puts in its own component factory and a master before a test and restores
 * the usual factory afterwards. Load has to run before the members that use Manager or Page,
 * because it sets both.
 */
#pragma once
// A page worker over a page made from XML, with a plain group standing for the popup
// panel kind and a master in the project, for the grouping and undo tests.
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

#include "components/VantGroup.h"
#include "editor/ForwardingTestFactory.h"
#include "editor/PageWorkerFixture.h"
#include "editor/undo/UndoManager.h"
#include "foundation/core/XmlValues.h"
#include "project/VantMasterPage.h"

namespace vantplex::test {

// The program's kinds, with a plain group standing for the popup panel.
class TGroupingTestFactory : public TForwardingTestFactory {
protected:
    // The type tested here and the one in HasOwnKind have to stay the same; other types give null.
    TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        if (ATypeID == QLatin1String("PopupPanel"))
            return NewComponent<TVantGroup>(AParentGroup, ATypeID, AZOrder);
        return nullptr;
    }
    bool HasOwnKind(const QString& ATypeID) const override { return ATypeID == QLatin1String("PopupPanel"); }
};

inline const char* const KGroupingMasterID = "A9000000-0000-4000-8000-0000000000F1";

inline QByteArray GroupingButton(const char* AID, int AX, int AY, int AZOrder)
{
    // One arg call fills both places of %1, so the ID is also the caption.
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="%1" x="%2" )"
                          R"(y="%3" w="80" h="30" zOrder="%4"/>)")
        .arg(QLatin1String(AID))
        .arg(AX)
        .arg(AY)
        .arg(AZOrder)
        .toUtf8();
}

// A group as tight as its children (80 x 30 buttons), so that leaving its editing
// keeps its place and size.
inline QByteArray GroupingGroup(const char* AKind, const char* AID, int AX, int AY, int AW, int AH, int AZOrder,
                                const QByteArray& AChildren, const char* AExtra = "")
{
    // The two strings go in with one arg call, so a percent sign in the ID is not taken for a
    // marker. The children are appended after the formatting for the same reason.
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="%2" isShow="True" caption="%1" x="%3" )"
                          R"(y="%4" w="%5" h="%6" zOrder="%7" %8><controlProperties><groupChildrenDescriptors>)")
               .arg(QLatin1String(AID), QLatin1String(AKind))
               .arg(AX)
               .arg(AY)
               .arg(AW)
               .arg(AH)
               .arg(AZOrder)
               .arg(QLatin1String(AExtra))
               .toUtf8() +
        AChildren + "</groupChildrenDescriptors></controlProperties></control>";
}

inline QByteArray GroupingPage(const QByteArray& AControls)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1024" )"
           R"(defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)" +
        AControls + "</controls></vantup>";
}

inline QByteArray GroupingMasterInstance(const char* AID, int AX, int AY, int AZOrder)
{
    // A named array, because constData points into it until GroupingGroup has copied the text.
    const QByteArray extra = QByteArray("masterID=\"") + KGroupingMasterID + "\"";
    return GroupingGroup("Master", AID, AX, AY, 80, 30, AZOrder, GroupingButton("MB", 0, 0, 0), extra.constData());
}

class GroupingTest : public PageWorkerTest {
protected:
    void SetUp() override
    {
        PageWorkerTest::SetUp();
        SetComFactory(&Factory);
        Document->MasterModule()->AddMaster(QString::fromUtf8(GroupingMasterInstance("MASTER0", 0, 0, 0)), QImage());
    }
    void TearDown() override
    {
        // The components made by Factory go first; then the global pointer to it is put back,
        // since Factory dies with the fixture.
        Worker->Clear(false, false);
        SetComFactory(GetVantFactory());
        PageWorkerTest::TearDown();
    }
    void Load(const QByteArray& AControls)
    {
        Page = AddPage(GroupingPage(AControls), QStringLiteral("Home"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        Manager = Worker->UndoManager();
    }
    // The true flag makes the search go down into nested groups, so a button is still found after
    // it has been grouped.
    TVantComponent* Com(const QString& AID) const { return Worker->RootGroup()->GetComByID(AID, true); }
    TVantGroup* GroupOf(const QString& AID) const { return qobject_cast<TVantGroup*>(Com(AID)); }
    static QStringList IDs(const TVantGroupBase* AGroup)
    {
        QStringList ids;
        for (TVantComponent* com : AGroup->Items())
            ids << com->ID();
        return ids;
    }
    // Picks from the direct children of the active group, so inside an edited group the IDs are
    // those of its own children.
    void Select(const QStringList& AIDs)
    {
        TVantGroup* active = Worker->ActiveGroup();
        active->SelNone();
        for (const QString& id : AIDs)
            active->AddComToSelItems(active->GetComByID(id, false));
        active->SelCurrentItems();
    }
    std::string Controls()
    {
        // Saving first brings the page document up to date with the live components. EXPECT is
        // used because ASSERT needs a function that returns void.
        EXPECT_TRUE(Worker->SavePageComsData(false));
        return ElementText(Page->GetPageDocument()->GetControlsData());
    }
    int Commands() const { return Manager->CurrentPage()->Count(); }

    TGroupingTestFactory Factory;
    TVantPage* Page = nullptr;
    TUndoManager* Manager = nullptr;
};

} // namespace vantplex::test
