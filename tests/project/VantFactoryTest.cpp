// The component factory: the kind table against the catalogue, registration of classes,
// unknown and not yet existing kinds, and the kind questions on a real page of groups.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <utility>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantGroupFakes.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "project/VantFactory.h"
#include "project/VantKinds.h"

using namespace vantplex::test;

namespace {

// A group class of its own, which no kind row names.
class TOtherGroup : public TVantGroup {
    Q_OBJECT
public:
    using TVantGroup::TVantGroup;
};

QString SysLogText()
{
    QFile log(GetSysLogFileName());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

TEST(VantFactory, KindTableIsTheCatalogueAndTheInternalKinds)
{
    // The catalogue's ids (no look: no pictures are loaded).
    ComModelManager()->Init(McNone);
    ASSERT_TRUE(ComModelManager()->Load());
    QSet<QString> expected;
    for (const auto& model : ComModelManager()->AllModels)
        expected.insert(model->GetTypeID());
    ComModelManager()->Clear();
    ASSERT_EQ(expected.size(), 113);
    for (const char* internal :
         {"__group__", "Master", "HoverPanel", "StackPanel", "CanEmptyGroup", "ImageSlider", "PopupPanelContent",
          "ScrollViewContentPanel", "CompositeCheckBox", "CompositeRadioButton", "Connector", "ScrollArea",
          "ScrollViewPort", "ImageBackground"})
        expected.insert(QString::fromLatin1(internal));

    QSet<QString> table;
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable())
        table.insert(QString::fromLatin1(row.TypeID));
    EXPECT_EQ(TVantFactory::KindTable().size(), 127u); // no id twice
    EXPECT_EQ(table, expected);

    // Ids whose class name differs from the id.
    const QList<std::pair<const char*, const char*>> rows = {{"Webcam", "TVantAvatar"},
                                                             {"Tab", "TVantTabBar"},
                                                             {"Tabs", "TVantAndroidTabs"},
                                                             {"Search", "TVantSearchBox"},
                                                             {"BigTitle", "TVantTitle"},
                                                             {"Form", "TVantFormComponent"},
                                                             {"Shape", "TVantShape"},
                                                             {"__group__", "TVantGroup"},
                                                             {"ScrollViewContentPanel", "TVantScrollViewPanelContent"},
                                                             {"Link", "TVantALink"},
                                                             {"Contexual ActionBar", "TVantContextBar"}};
    for (const auto& [id, className] : rows) {
        const TVantFactory::TKindRow* row = TVantFactory::FindKindRow(QString::fromLatin1(id));
        ASSERT_NE(row, nullptr) << id;
        EXPECT_STREQ(row->ClassName, className) << id;
    }
    EXPECT_EQ(TVantFactory::FindKindRow("button"), nullptr);
    EXPECT_EQ(TVantFactory::FindKindRow(""), nullptr);
}

TEST(VantFactory, UnknownAndMissingKindsRaiseNotFoundAndAreLogged)
{
    TVantFactory factory;
    RegisterVantKinds(factory);
    // A row of the table whose class the factory was not given: one without its class, or
    // once every row has one, a row of a factory given no classes.
    TVantFactory bare;
    TVantFactory* missingIn = &bare;
    QString missing = QString::fromLatin1(TVantFactory::KindTable().begin()->TypeID);
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable())
        if (missingIn == &bare && !factory.IsRegistered(QString::fromLatin1(row.TypeID))) {
            missing = QString::fromLatin1(row.TypeID);
            missingIn = &factory;
        }
    ASSERT_FALSE(missingIn->IsRegistered(missing));
    // "button": letter case counts; "": no id.
    const std::pair<TVantFactory*, QString> cases[] = {{&factory, QStringLiteral("button")},
                                                       {&factory, QString()},
                                                       {missingIn, missing},
                                                       {&factory, QStringLiteral("NoSuchKind")}};
    for (const auto& [maker, kind] : cases) {
        try {
            maker->CreateComponent(kind, nullptr, -1);
            ADD_FAILURE() << "no error for " << kind.toStdString();
        } catch (const TVantException& e) {
            EXPECT_EQ(e.Message(), kind + " not found.");
        }
    }
    const QString log = SysLogText();
    EXPECT_TRUE(log.contains("button not found")) << log.toStdString();
    EXPECT_TRUE(log.contains("NoSuchKind not found"));
}

TEST(VantFactory, RegistrationTakesOnlyTheRowsClass)
{
    TVantFactory factory;
    EXPECT_FALSE(factory.IsRegistered("__group__"));
    // Not a row, a row in other letter case, another class than the row's, a subclass.
    EXPECT_THROW(factory.RegisterClass<TVantGroup>("Grouping"), TVantException);
    EXPECT_THROW(factory.RegisterClass<TVantGroup>("__GROUP__"), TVantException);
    EXPECT_THROW(factory.RegisterClass<TVantGroup>("Webcam"), TVantException);
    EXPECT_THROW(factory.RegisterClass<TOtherGroup>("__group__"), TVantException);
    EXPECT_FALSE(factory.IsRegistered("__group__"));

    factory.RegisterClass<TVantGroup>("__group__");
    EXPECT_TRUE(factory.IsRegistered("__group__"));

    // Every class that exists is registered with the process's factory, which the program
    // hands to the components.
    EXPECT_TRUE(GetVantFactory()->IsRegistered("__group__"));
    SetComFactory(nullptr);
    InstallProjectServices();
    EXPECT_EQ(ComFactory(), GetVantFactory());
    SetComFactory(nullptr);
}

TEST(VantFactory, EveryRegisteredKindIsFoundByItsExactId)
{
    const TVantFactory* factory = GetVantFactory();
    int registered = 0;
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable()) {
        const QString id = QString::fromLatin1(row.TypeID);
        if (!factory->IsRegistered(id)) {
            // A row without its class is no kind the factory knows by its text either.
            EXPECT_TRUE(factory->KnownKindID(row.TypeID).isEmpty()) << row.TypeID;
            continue;
        }
        ++registered;
        EXPECT_TRUE(factory->HasKind(id)) << row.TypeID;
        // Its text gives the id, the same shared text every time.
        const QString known = factory->KnownKindID(row.TypeID);
        EXPECT_EQ(known, id);
        EXPECT_EQ(known.constData(), factory->KnownKindID(id.toUtf8().constData()).constData()) << row.TypeID;
        // Near ids are other kinds, or none.
        for (const QString& near : {id.toLower(), id.toUpper(), id + QLatin1Char(' '), id.left(id.size() - 1),
                                    QLatin1Char(' ') + id, id + id}) {
            if (near != id && !TVantFactory::FindKindRow(near)) {
                EXPECT_FALSE(factory->HasKind(near)) << near.toStdString();
                EXPECT_TRUE(factory->KnownKindID(near.toUtf8().constData()).isEmpty()) << near.toStdString();
            }
        }
    }
    EXPECT_GT(registered, 50);
    EXPECT_FALSE(factory->HasKind(QString()));
    EXPECT_TRUE(factory->KnownKindID("").isEmpty());
    // Text that is no valid UTF-8 names no kind.
    EXPECT_TRUE(factory->KnownKindID("Butto\xC3").isEmpty());
}

TEST(VantFactory, PlainAnswers)
{
    TVantFactory factory;
    EXPECT_EQ(factory.GetGroupDisplayName("__group__"), "Group");
    EXPECT_EQ(factory.GetGroupDisplayName("Master"), "Master");
    EXPECT_EQ(factory.GetGroupDisplayName("Button"), "UnKown...");
    for (const char* kind : {"PopupPanel", "HoverPanel", "AlertWindow", "PopupMenu", "SlidingDrawer"})
        EXPECT_TRUE(factory.IsInvisualInteractiveCom(kind)) << kind;
    for (const char* kind : {"Panel", "popuppanel", "PopupPanelContent", "CompositeComboBox", ""})
        EXPECT_FALSE(factory.IsInvisualInteractiveCom(kind)) << kind;
    EXPECT_EQ(factory.GetComDescription("Button"), "");
}

// A page whose root group holds master instances, popup containers, composite
// containers and plain components; the kinds are the test factory's stand-ins.
class FactoryQuestionsTest : public GroupTestBase {
protected:
    void SetUp() override
    {
        GroupTestBase::SetUp();
        for (const char* kind : {"SlidingDrawer", "CompositeComboBox"})
            Factory.RegisterClass<TVantGroup>(kind);
    }
    TVantComponent* Make(TVantGroupBase* AGroup, const char* AKind)
    {
        auto* group = qobject_cast<TVantGroup*>(AGroup);
        group->SetIsForceCreateChild(true);
        TVantComponent* com = group->CreateNewCom(QString::fromLatin1(AKind), QPointF(10, 10), false);
        EXPECT_NE(com, nullptr) << AKind;
        return com;
    }
    TVantGroup* MakeGroup(TVantGroupBase* AGroup, const char* AKind)
    {
        return qobject_cast<TVantGroup*>(Make(AGroup, AKind));
    }
};

TEST_F(FactoryQuestionsTest, MasterInstancesAndPopupMembersCannotBecomeMastersOrPopups)
{
    TVantComponent* master = Make(Root, "Master");
    EXPECT_FALSE(Factory.CanTranstlateToMaster(master));
    EXPECT_FALSE(Factory.CanTranstlateToPopup(master));

    TVantComponent* button = Make(Root, "Button");
    EXPECT_TRUE(Factory.CanTranstlateToMaster(button));
    EXPECT_TRUE(Factory.CanTranstlateToPopup(button));
    EXPECT_FALSE(Factory.HasPopupParentGroup(button));

    // In a popup container, at any depth.
    for (const char* popupKind : {"PopupPanel", "SlidingDrawer"}) {
        TVantGroup* popup = MakeGroup(Root, popupKind);
        TVantComponent* inPopup = Make(popup, "Button");
        TVantComponent* deeper = Make(MakeGroup(popup, "__group__"), "Button");
        for (TVantComponent* com : {inPopup, deeper}) {
            EXPECT_TRUE(Factory.HasPopupParentGroup(com)) << popupKind;
            EXPECT_FALSE(Factory.CanTranstlateToPopup(com)) << popupKind;
            EXPECT_FALSE(Factory.CanTranstlateToMaster(com)) << popupKind;
        }
        // The container itself is on the page.
        EXPECT_FALSE(Factory.HasPopupParentGroup(popup));
    }

    // A member of a plain group may become a popup, not a master.
    TVantComponent* grouped = Make(MakeGroup(Root, "__group__"), "Button");
    EXPECT_TRUE(Factory.CanTranstlateToPopup(grouped));
    EXPECT_FALSE(Factory.CanTranstlateToMaster(grouped));

    // The composite combo box counts for its direct members only.
    TVantGroup* combo = MakeGroup(Root, "CompositeComboBox");
    EXPECT_TRUE(Factory.HasPopupParentGroup(Make(combo, "Button")));
    EXPECT_FALSE(Factory.HasPopupParentGroup(Make(MakeGroup(combo, "__group__"), "Button")));

    EXPECT_FALSE(Factory.HasPopupParentGroup(nullptr));
    EXPECT_FALSE(Factory.CanTranstlateToPopup(nullptr));
    EXPECT_FALSE(Factory.CanTranstlateToMaster(nullptr));
}

TEST_F(FactoryQuestionsTest, CompositeContainersAnswerForThemselves)
{
    auto* composite = dynamic_cast<TCompositeGroup*>(Make(Root, "ScrollView"));
    ASSERT_NE(composite, nullptr);
    for (const bool popup : {false, true}) {
        for (const bool master : {false, true}) {
            composite->Popup = popup;
            composite->Master = master;
            EXPECT_EQ(Factory.CanTranstlateToPopup(composite), popup);
            EXPECT_EQ(Factory.CanTranstlateToMaster(composite), master);
        }
    }
    // The rules before its own answer still hold: not on the page, no master.
    composite->Master = true;
    auto* nested = dynamic_cast<TCompositeGroup*>(Make(MakeGroup(Root, "__group__"), "ScrollView"));
    nested->Master = true;
    EXPECT_FALSE(Factory.CanTranstlateToMaster(nested));

    EXPECT_TRUE(Factory.IsAtomCom(Make(Root, "Button")));
    EXPECT_TRUE(Factory.IsAtomCom(composite));
    EXPECT_FALSE(Factory.IsAtomCom(MakeGroup(Root, "__group__")));
}

#include "VantFactoryTest.moc"
