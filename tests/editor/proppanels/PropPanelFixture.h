/*
 * Gives the panel tests a loaded desktop page, a lookup of its components by ID and a handler that
 * records edits. A panel under test gets Sink as its value-change handler; a call is noted in Sent
 * and then handed to the worker, so a test can check both what was sent and what the page became.
 * Sink is assigned in SetUp, so panels are wired after it. The category states are written to the
 * app options under keys such as 文字_Button, which outlast a single test.
 */
#pragma once
// A page of two buttons and a label for the inspector's panels, with every edit the panels
// send recorded and applied by the page worker.
#include <QList>
#include <QVariant>

#include "../PageWorkerFixture.h"
#include "components/VantComStates.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "editor/inspector/VantPropertyBuilder.h"
#include "foundation/settings/AppOption.h"

namespace vantplex::test {

// One recorded call. The state's data is copied out, so the record doesn't depend on the state
// object passed in. HasState false means a plain property edit; IsChecked and StateType then stay
// false and empty.
struct TSentEdit {
    QString Name;
    QVariant Value;
    bool HasState = false;
    bool IsChecked = false;
    QString StateType;
};

class PropPanelTest : public PageWorkerTest {
protected:
    static inline const QString KButton1 = QStringLiteral("C8000000-0000-4000-8000-000000000001");
    static inline const QString KButton2 = QStringLiteral("C8000000-0000-4000-8000-000000000002");
    static inline const QString KLabel = QStringLiteral("C8000000-0000-4000-8000-000000000003");

    void SetUp() override
    {
        PageWorkerTest::SetUp();
        const QByteArray page =
            QStringLiteral(
                R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" )"
                R"(defaultW="1024" defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)"
                R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B1" x="10" y="10" )"
                R"(w="80" h="30" zOrder="0"/>)"
                R"(<control controlID="%2" controlTypeID="Button" isShow="True" caption="B2" x="10" y="100" )"
                R"(w="80" h="30" zOrder="1"/>)"
                R"(<control controlID="%3" controlTypeID="Label" isShow="True" caption="L" x="100" y="200" )"
                R"(w="80" h="30" zOrder="2"/>)"
                R"(</controls></vantup>)")
                .arg(KButton1, KButton2, KLabel)
                .toUtf8();
        ASSERT_TRUE(Worker->LoadPage(AddPage(page), false, false));
        Sink = [this](const QList<TVantComponent*>& ASender, const TPropInfo& AInfo, const QVariant& AValue,
                      TVantComState* AState, std::unique_ptr<TUndoValue> AUndo, bool AUpdate) {
            // AState is null for a plain edit, so both reads of it are guarded.
            TSentEdit edit{AInfo.Name, AValue, AState != nullptr, AState && AState->IsChecked,
                           AState ? AState->StateType() : QString()};
            // Noted before the worker runs, so the record shows what the panel sent and not what
            // the worker made of it.
            Sent << edit;
            // The undo value is moved on; the handler must not touch it after this call.
            Worker->InspectorValueToProperty(ASender, AInfo, AValue, AState, std::move(AUndo), AUpdate);
        };
        // Every category open for every kind here, whatever an earlier test left.
        for (const TPropMapEntry& entry : PropMapEntries())
            for (const QString& kind : {QStringLiteral("Button"), QStringLiteral("Label")})
                GetAppOption().Write(entry.CategoryID + QLatin1Char('_') + kind, true,
                                     QStringLiteral("propPanelCategoryExpandState"));
    }

    // The empty path means the root group, so an ID inside a nested group gives null.
    TVantComponent* Com(const QString& AID) const { return Worker->GetComByGroupIDPath(QString(), AID, false); }

    TVantPropertyChangeEvent Sink;
    QList<TSentEdit> Sent;
};

} // namespace vantplex::test
