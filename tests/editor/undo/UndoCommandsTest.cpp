// The undo commands over a real page: keys, stored elements, property, order, lock,
// add and delete commands made from the page worker's records, undone and redone.
#include <QRectF>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <zlib.h>

#include "components/VantGroup.h"
#include "editor/PageWorkerFixture.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoManager.h"
#include "editor/undo/UndoValues.h"
#include "foundation/core/VantException.h"

namespace vantplex::test {
namespace {

    // The ID doubles as the caption because both use %1, so a restored caption can be compared
    // with the ID. The y, w and h values are fixed; a call with "B", 110 and 1 gives button B at x
    // 110 with zOrder 1.
    QByteArray UndoTestButton(const char* AID, int AX, int AZOrder)
    {
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="%1" x="%2" )"
                              R"(y="40" w="80" h="30" zOrder="%3"/>)")
            .arg(QLatin1String(AID))
            .arg(AX)
            .arg(AZOrder)
            .toUtf8();
    }

    // The root holds A, B, C and the group G at orders 0 to 3, and G holds D and E at orders 0 and
    // 1. That gives the tests a component with an empty group path, such as A, and one reached
    // through a group, such as D.
    class UndoCommandsTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            // AddPage and Worker come from the base fixture, so its set-up has to run before they
            // are used.
            PageWorkerTest::SetUp();
            const QByteArray controls = UndoTestButton("A", 10, 0) + UndoTestButton("B", 110, 1) +
                UndoTestButton("C", 210, 2) +
                R"(<control controlID="G" controlTypeID="__group__" isShow="True" x="300" y="200" w="200" h="40" )"
                R"(zOrder="3"><controlProperties><groupChildrenDescriptors>)" +
                UndoTestButton("D", 0, 0) + UndoTestButton("E", 100, 1) +
                "</groupChildrenDescriptors></controlProperties></control>";
            Page = AddPage(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" )"
                           R"(defaultW="1024" defaultH="768"><controls>)" +
                           controls + "</controls></vantup>");
            // A failed load is a fatal failure here, and GoogleTest then skips the test body, so
            // no test goes on with a null Manager.
            ASSERT_TRUE(Worker->LoadPage(Page, false, false));
            Manager = Worker->UndoManager();
        }
        // D is found this way although it sits inside G. The result is null for a deleted
        // component, so tests look a component up again after an undo or redo instead of keeping
        // its pointer.
        TVantComponent* Com(const QString& AID) const { return Worker->RootGroup()->GetComByID(AID, true); }
        // The page's components as written to its file.
        std::string Controls()
        {
            // The text is read from the page document, so the components must be written there
            // first. EXPECT is used because an ASSERT macro returns without a value, which a
            // method returning a string does not allow.
            EXPECT_TRUE(Worker->SavePageComsData(false));
            return ElementText(Page->GetPageDocument()->GetControlsData());
        }
        // Only the top level is listed, in the order of the root's items: D and E stay out, and a
        // freshly loaded page gives A, B, C, G.
        QStringList RootIDs() const
        {
            QStringList ids;
            for (TVantComponent* com : Worker->RootGroup()->Items())
                ids << com->ID();
            return ids;
        }

        TVantPage* Page = nullptr;
        TUndoManager* Manager = nullptr;
    };

    TEST(UndoKeysTest, KeysSplitIntoGroupPathAndID)
    {
        struct TCase {
            const char* Key;
            bool Ok;
            const char* Path;
            const char* ID;
        };
        // A valid key has exactly one bar; the path before it may be empty, the root level, or a
        // comma-separated chain of groups. With no bar or two bars the parse fails and hands back
        // an empty path and the ID "-1".
        const TCase cases[] = {{"A|B", true, "A", "B"}, {"|B", true, "", "B"},      {"G1,G2|B", true, "G1,G2", "B"},
                               {"AB", false, "", "-1"}, {"A|B|C", false, "", "-1"}, {"", false, "", "-1"}};
        for (const TCase& c : cases) {
            // Both outputs start with junk, so the checks also prove that a failed parse
            // overwrites them.
            QString path = QStringLiteral("x");
            QString id = QStringLiteral("y");
            EXPECT_EQ(ParseKey(QString::fromLatin1(c.Key), path, id), c.Ok) << c.Key;
            EXPECT_EQ(path, QString::fromLatin1(c.Path)) << c.Key;
            EXPECT_EQ(id, QString::fromLatin1(c.ID)) << c.Key;
        }
        EXPECT_EQ(UndoComKey(QStringLiteral("G"), QStringLiteral("B")), QStringLiteral("G|B"));
    }

    TEST(UndoKeysTest, AStoredBlobIsZlibOverUtf16LittleEndian)
    {
        // The Chinese characters and the ü each take one UTF-16 unit but several UTF-8 bytes, so a
        // wrong encoding would show in both the length and the decoded text.
        const QString text = QStringLiteral(R"(<VantAsset><control caption="名称 ü"/></VantAsset>)");
        const QByteArray blob = CompressUndoText(text);
        ASSERT_GE(blob.size(), 2);
        EXPECT_EQ(quint8(blob.at(0)), 0x78);
        EXPECT_EQ(quint8(blob.at(1)), 0x9C);
        // Plain zlib reads it back to the UTF-16LE bytes, without a byte-order mark.
        QByteArray raw(1024, '\0');
        // uncompress reads this as the buffer's capacity and writes back the real length. The 48
        // characters need 96 bytes, well within 1024.
        uLongf size = uLongf(raw.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                             reinterpret_cast<const Bytef*>(blob.constData()), uLong(blob.size())),
                  Z_OK);
        raw.resize(qsizetype(size));
        // Two bytes per character leave no room for a byte-order mark, and '<' followed by a zero
        // byte shows that the low byte comes first.
        EXPECT_EQ(raw.size(), text.size() * 2);
        EXPECT_EQ(quint8(raw.at(0)), '<');
        EXPECT_EQ(raw.at(1), '\0');
        EXPECT_EQ(QStringDecoder(QStringDecoder::Utf16LE).decode(raw), text);
        EXPECT_EQ(InflateUndoText(blob), text);

        // A long text grows the buffer; broken and cut data raise.
        const QString longText = QString(300000, QLatin1Char('x'));
        // The 600000 raw bytes of one repeated character shrink to a tiny blob, so the output size
        // cannot be guessed from the input size.
        EXPECT_EQ(InflateUndoText(CompressUndoText(longText)), longText);
        EXPECT_THROW(InflateUndoText(QByteArray("not zlib at all")), TVantException);
        // A zlib stream ends with a four-byte checksum, so cutting three bytes leaves the
        // compressed data whole but the stream unfinished. That must raise too, not return the
        // text.
        EXPECT_THROW(InflateUndoText(blob.left(blob.size() - 3)), TVantException);
    }

    TEST(UndoKeysTest, ValuesCompareAsTheInspectorMeansThem)
    {
        struct TCase {
            QVariant A;
            QVariant B;
            bool Equal;
        };
        // Values that both read as numbers are equal by number, so "1.50" matches 1.5 despite the
        // different text. A text such as "two" does not match a number, and rectangles compare by
        // their content.
        const TCase cases[] = {
            {QVariant(1), QVariant(QStringLiteral("1")), true},
            {QVariant(1.0), QVariant(1), true},
            {QVariant(QStringLiteral("1.50")), QVariant(1.5f), true},
            {QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a")), true},
            {QVariant(QStringLiteral("a")), QVariant(QStringLiteral("b")), false},
            {QVariant(2), QVariant(QStringLiteral("two")), false},
            {QVariant(QRectF(0, 0, 1, 1)), QVariant(QRectF(0, 0, 1, 1)), true},
            {QVariant(QRectF(0, 0, 1, 1)), QVariant(QRectF(0, 0, 2, 1)), false},
        };
        for (const TCase& c : cases)
            EXPECT_EQ(UndoValuesEqual(c.A, c.B), c.Equal)
                << c.A.toString().toStdString() << " / " << c.B.toString().toStdString();
    }

    TEST_F(UndoCommandsTest, AddedComponentsAreHeldInZOrder)
    {
        TAddCmd cmd;
        // The entries are added as 5, 2, 7 and must come out as 2, 5, 7, so AddEntry places each
        // one by its order rather than appending it.
        for (int z : {5, 2, 7}) {
            const QString xml = QString::fromUtf8(UndoTestButton(QByteArray::number(z).constData(), 0, z));
            cmd.AddEntry(QString(), QString::number(z), &xml);
        }
        // An entry without XML reports order 0 but stays behind the others, so it is not sorted in
        // front of order 2.
        cmd.AddEntry(QString(), QStringLiteral("keyOnly"), nullptr);
        QStringList order;
        for (const TComEntry& entry : cmd.Entries())
            order << entry.ControlID + ":" + QString::number(entry.ZOrder);
        EXPECT_EQ(order, QStringList({"2:2", "5:5", "7:7", "keyOnly:0"}));
        EXPECT_TRUE(InflateUndoText(cmd.Entries().first().Source).startsWith(QStringLiteral("<VantAsset><control")));
    }

    TEST_F(UndoCommandsTest, APropertyKeepsItsFirstEntryAndEqualValuesRecordNothing)
    {
        auto owned = std::make_unique<TPropertyCmd>();
        // The reference lets the entries be inspected while the unique_ptr keeps ownership until
        // the manager takes the command.
        TPropertyCmd& cmd = *owned;
        cmd.AddPropValue(Com("A"), QStringLiteral("Caption"), QStringLiteral("A"), QStringLiteral("A"), false, true);
        EXPECT_FALSE(cmd.HasChanges());
        EXPECT_EQ(cmd.GetEntryCount(), 0);
        cmd.AddPropValue(Com("A"), QStringLiteral("Caption"), QStringLiteral("A"), QStringLiteral("first"), false,
                         true);
        // This second change to the same property of A is dropped, so the entry still says "A" to
        // "first". The size check of 1 below relies on that.
        cmd.AddPropValue(Com("A"), QStringLiteral("Caption"), QStringLiteral("first"), QStringLiteral("second"), false,
                         true);
        // For D the fifth argument is true, and its value is then held as a byte array, as the
        // type check below shows. Undo and redo must still give the plain caption back.
        cmd.AddPropValue(Com("D"), QStringLiteral("Caption"), QStringLiteral("D"), QStringLiteral("d2"), true, true);
        ASSERT_EQ(cmd.Content().size(), 2);
        EXPECT_EQ(cmd.Content().at(0).first, QStringLiteral("|A"));
        EXPECT_EQ(cmd.Content().at(0).second.size(), 1);
        EXPECT_EQ(cmd.Content().at(1).first, QStringLiteral("G|D"));
        EXPECT_EQ(cmd.Content().at(1).second.first().Value.typeId(), QMetaType::QByteArray);

        // The captions are set by hand to what the user would see before undoing. For A that is
        // "second", a value the command does not know.
        Com("A")->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("second"));
        Com("D")->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("d2"));
        Manager->AddCommand(std::move(owned));
        Manager->Undo();
        EXPECT_EQ(Com("A")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("A"));
        EXPECT_EQ(Com("D")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("D"));
        Manager->Redo();
        // Redo gives "first", not the "second" that was there before the undo, because only the
        // first entry for the property was kept.
        EXPECT_EQ(Com("A")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("first"));
        EXPECT_EQ(Com("D")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("d2"));
    }

    TEST_F(UndoCommandsTest, RecordsOfEveryKindUndoAndRedo)
    {
        const std::string start = Controls();
        TVantGroup* root = Worker->RootGroup();

        // A property through the worker.
        const QVariant oldCaption = Com("B")->GetComponentPropValue(QStringLiteral("Caption"));
        // Setting the value does not record anything by itself; the worker call after it does. The
        // count of 4 further down would be off if both did.
        Com("B")->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("changed"));
        Worker->AddComponentToPropertyCmd(Com("B"), QStringLiteral("Caption"), oldCaption, QStringLiteral("changed"));
        // A lock and a z-order change of the group's selection.
        root->SelOneItem(Com("A"));
        root->LockComs();
        root->SelOneItem(Com("C"));
        root->ChangeComsZOrder(CzSendToBack);
        // A delete.
        root->SelOneItem(Com("B"));
        // The delete comes last on purpose: undoing runs backwards, so B is back on the page
        // before its caption entry needs it.
        root->DeleteSelComs(true);
        EXPECT_EQ(Com("B"), nullptr);
        const std::string end = Controls();
        ASSERT_EQ(Manager->CurrentPage()->Count(), 4);

        // The stored elements are compared as a whole, so a lock, order or property left behind by
        // one undo would show up here.
        while (Manager->CanUndo())
            Manager->Undo();
        EXPECT_EQ(Controls(), start);
        while (Manager->CanRedo())
            Manager->Redo();
        EXPECT_EQ(Controls(), end);
        EXPECT_EQ(Manager->CurrentPage()->Count(), 4);
    }

    TEST_F(UndoCommandsTest, UndoingAnAddDeletesAndRedoMakesItAgainUnderItsID)
    {
        TVantComponent* made = Worker->RootGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(500, 500), true);
        ASSERT_NE(made, nullptr);
        // The ID is copied while the component exists, because made must not be used once the undo
        // has removed it.
        const QString id = made->ID();
        const std::string withIt = Controls();
        Manager->Undo();
        EXPECT_EQ(Com(id), nullptr);
        Manager->Redo();
        ASSERT_NE(Com(id), nullptr);
        EXPECT_EQ(Controls(), withIt);
        // Redo leaves the component selected, and as the only selected one.
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>({Com(id)}));
    }

    TEST_F(UndoCommandsTest, AnOrderEntryWhoseComponentIsGoneEndsTheCommand)
    {
        auto cmd = std::make_unique<TOrderCmd>();
        // The last two arguments are the orders before and after the change: A went from 0 to 2,
        // so undoing sends it back to 0.
        cmd->AddEntry(QString(), QStringLiteral("A"), 0, 2);
        cmd->AddEntry(QString(), QStringLiteral("gone"), 1, 0);
        cmd->AddEntry(QString(), QStringLiteral("C"), 2, 0);
        cmd->AddEntry(QString(), QStringLiteral("B"), 3, 3); // equal orders: not kept
        // The entry for "gone" counts, so AddEntry does not look the component up; its absence
        // only matters when the command runs.
        EXPECT_EQ(cmd->GetEntryCount(), 3);
        // The move is made by hand so that the page matches what the command claims: A, B, C, G
        // becomes B, C, A, G.
        Com("A")->DoChangeZOrder(2, false);
        ASSERT_EQ(RootIDs(), QStringList({"B", "C", "A", "G"}));
        Manager->AddCommand(std::move(cmd));
        Manager->Undo();
        // A went back to the bottom; C, after the missing entry, was not sent there.
        EXPECT_EQ(RootIDs(), QStringList({"A", "B", "C", "G"}));
    }

    TEST_F(UndoCommandsTest, ABrokenBlobClearsTheHistory)
    {
        // A delete command whose stored bytes are damaged after recording.
        struct TDamagedDeleteCmd : TDeleteCmd {
            // Five bytes keep the zlib header but too little data to inflate, so the failure comes
            // when the undo reads the blob, not when the entry is added.
            void Damage() { FList.first().Source.truncate(5); }
        };
        auto cmd = std::make_unique<TDamagedDeleteCmd>();
        const QString xml = QString::fromUtf8(UndoTestButton("Z", 0, 0));
        cmd->AddEntry(QString(), QStringLiteral("Z"), &xml);
        cmd->Damage();
        Manager->AddCommand(std::move(cmd));
        QString failure;
        // The manager turns the exception into this call, so Undo itself returns normally. The
        // lambda refers to a local, hence the reset before the test ends.
        Manager->OnUndoFailed = [&](TUndoManager*, const QString& AError) { failure = AError; };
        Manager->Undo();
        EXPECT_EQ(failure, QStringLiteral("Broken undo data."));
        Manager->OnUndoFailed = nullptr;
        EXPECT_EQ(Manager->CurrentPage()->Count(), 0);
    }

    TEST_F(UndoCommandsTest, ACompoundUndoesLastFirstAndRedoesFirstFirst)
    {
        TUndoRecord first;
        first.Kind = UrProperty;
        first.Entries.append(UndoEntryOf(Com("A"), false));
        first.Entries.first().PropName = QStringLiteral("Caption");
        first.Entries.first().OldValue = QStringLiteral("A");
        first.Entries.first().NewValue = QStringLiteral("one");
        // The copy keeps the target and the property, so both records act on A's caption and only
        // the values differ: "A" to "one", then "one" to "two".
        TUndoRecord second = first;
        second.Entries.first().OldValue = QStringLiteral("one");
        second.Entries.first().NewValue = QStringLiteral("two");
        TUndoRecord compound;
        compound.Kind = UrCompound;
        compound.SubRecords = {first, second};
        // The caption is set to the end state first, since the record describes changes that are
        // already made.
        Com("A")->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("two"));
        Worker->AddUndoRecord(compound);
        ASSERT_EQ(Manager->CurrentPage()->Count(), 1);
        // Undoing the second record gives "one" and the first then gives "A". In the other order
        // the caption would end as "one".
        Manager->Undo();
        EXPECT_EQ(Com("A")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("A"));
        // Redo sets "one" and then "two"; running the records backwards here would also end at
        // "one".
        Manager->Redo();
        EXPECT_EQ(Com("A")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("two"));
    }

} // namespace
} // namespace vantplex::test
