// The shortcut list: the program's table read in both interface languages, a table whose
// item lacks the language's variant, a table that does not parse, and the table file's
// own shape (both Windows variants everywhere, the Mac variant missing exactly where the
// keys exist only on Windows).
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/dialogs/FormShortCuts.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // A cell without an item reads as an empty string, so a comparison with an expected text fails
    // with a message instead of the test dereferencing null.
    QString Cell(const TFrm_ShortCuts& AForm, int ARow, int AColumn)
    {
        const QTableWidgetItem* item = AForm.StringGrid1->item(ARow, AColumn);
        return item ? item->text() : QString();
    }

    // The path of the table and the interface language are shared by the whole process, while a
    // form takes both when it is constructed. A test must therefore change them before it makes
    // the form, and the fixture puts them back afterwards.
    class ShortCutsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // Counts the alerts and answers them with a default answer, so a test can assert at
            // its end that no message came up.
            Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest&) {
                ++Alerts;
                return TAlertAnswer();
            });
        }
        void TearDown() override
        {
            // ResourcePath() returns a reference to the shared path. Left as it is, it would point
            // the next test at a file in a folder that is deleted along with this fixture.
            TFrm_ShortCuts::ResourcePath() = KProgramTable;
            GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
        }
        // A table file of the test's own.
        void UseTable(const QByteArray& AText)
        {
            // A fatal assertion returns from the function it stands in, which is why this helper
            // returns void.
            ASSERT_TRUE(Dir.isValid());
            const QString path = Dir.filePath(QStringLiteral("short_cut.xml"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(AText);
            // Closing writes out the buffered text before a form opens the same file by its path.
            file.close();
            TFrm_ShortCuts::ResourcePath() = path;
        }

        // Read when the fixture is constructed, before a test body can redirect the path; TearDown
        // relies on this value.
        const QString KProgramTable = TFrm_ShortCuts::ResourcePath();
        QTemporaryDir Dir;
        int Alerts = 0;
        std::unique_ptr<TScopedAlertResponder> Responder;
    };

    TEST_F(ShortCutsTest, TheProgramsTableShowsItsSeventyOneRowsInChineseAndInEnglish)
    {
        {
            // The inner scope ends this form before the language changes. The second form below is
            // a new one because the variant is chosen at construction.
            TFrm_ShortCuts form;
            EXPECT_EQ(form.ShortType(), stWinZH);
            ASSERT_EQ(form.StringGrid1->rowCount(), 71);
            EXPECT_EQ(Cell(form, 0, 0), QStringLiteral("新建项目"));
            EXPECT_EQ(Cell(form, 0, 1), QStringLiteral("Ctrl + Shift + N"));
            // Row 18 holds a translated word in its keys column, so it shows that the value, and
            // not just the name, comes from the chosen language.
            EXPECT_EQ(Cell(form, 18, 1), QStringLiteral("Ctrl + D / Alt + 鼠标拖动"));
            EXPECT_EQ(Cell(form, 69, 0), QStringLiteral("帮助"));
            EXPECT_EQ(Cell(form, 69, 1), QStringLiteral("F1"));
            EXPECT_EQ(Cell(form, 70, 0), QStringLiteral("查看快捷键"));
            EXPECT_EQ(Cell(form, 70, 1), QStringLiteral("Ctrl + F1"));
        }
        GetLanguageManager()->SetCurrentLanaguage(EN_US);
        TFrm_ShortCuts form;
        EXPECT_EQ(form.ShortType(), stWinEN);
        ASSERT_EQ(form.StringGrid1->rowCount(), 71);
        EXPECT_EQ(Cell(form, 0, 0), QStringLiteral("New project"));
        EXPECT_EQ(Cell(form, 0, 1), QStringLiteral("Ctrl + Shift + N"));
        EXPECT_EQ(Cell(form, 18, 1), QStringLiteral("Ctrl + D / Alt + Mouse dragging"));
        EXPECT_EQ(Cell(form, 68, 0), QStringLiteral("Switch library quickly"));
        EXPECT_EQ(Cell(form, 70, 0), QStringLiteral("View keyboard shortcuts"));
        // Looks for the Chinese word of row 18 in the whole English keys column, which would
        // reveal a value left untranslated or taken from the wrong variant.
        for (int row = 0; row < 71; ++row)
            EXPECT_FALSE(Cell(form, row, 1).contains(QStringLiteral("鼠标"))) << row;
        EXPECT_EQ(Alerts, 0);
    }

    TEST_F(ShortCutsTest, AnItemWithoutTheVariantIsLeftOutAndTheOthersKeepTheirOrder)
    {
        // Three items with different gaps: the first has both Windows languages, the second
        // English alone, the third Chinese alone plus a Chinese Mac variant. Chinese thus gives
        // items one and three, English items one and two. The byte-order mark and the XML comment
        // must not disturb the reading or add a row.
        UseTable(QByteArrayLiteral("\xEF\xBB\xBF<shortcut>"
                                   "<item><win><zhCN><name>一</name><value>A</value></zhCN><enUS><name>one</"
                                   "name><value>A</value></enUS></win></item>"
                                   "<item><win><enUS><name>two</name><value>B</value></enUS></win></item>"
                                   "<!-- a note between the items -->"
                                   "<item><win><zhCN><name>三</name><value>C</value></zhCN></win>"
                                   "<mac><zhCN><name>三</name><value>Command + C</value></zhCN></mac></item>"
                                   "</shortcut>"));
        TFrm_ShortCuts chinese;
        ASSERT_EQ(chinese.StringGrid1->rowCount(), 2);
        EXPECT_EQ(Cell(chinese, 0, 0), QStringLiteral("一"));
        EXPECT_EQ(Cell(chinese, 1, 0), QStringLiteral("三"));
        EXPECT_EQ(Cell(chinese, 1, 1), QStringLiteral("C"));
        // The Mac variant read from the same document.
        chinese.SetShortType(stMacZH);
        // The type has to be set before parsing, since it selects the variant. One entry
        // afterwards, where the constructor had found two, shows that parsing replaces the list
        // and does not append to it.
        chinese.ParseShortCuts(ReadFileBytes(TFrm_ShortCuts::ResourcePath()));
        ASSERT_EQ(chinese.ShortLists().size(), 1);
        EXPECT_EQ(chinese.ShortLists().first().Value, QStringLiteral("Command + C"));

        GetLanguageManager()->SetCurrentLanaguage(EN_US);
        TFrm_ShortCuts english;
        ASSERT_EQ(english.StringGrid1->rowCount(), 2);
        EXPECT_EQ(Cell(english, 0, 0), QStringLiteral("one"));
        EXPECT_EQ(Cell(english, 1, 0), QStringLiteral("two"));
    }

    TEST_F(ShortCutsTest, ABrokenOrMissingTableShowsAnEmptyGridAndNoMessage)
    {
        // A document cut off inside its elements, plain text without markup, and an empty file:
        // three ways for the parse to yield no items.
        for (const QByteArray& text : {QByteArrayLiteral("<shortcut><item><win><zhCN><name>x</name>"),
                                       QByteArrayLiteral("not xml at all"), QByteArray()}) {
            // Each round overwrites the same file; opening it with WriteOnly alone truncates what
            // the round before wrote.
            UseTable(text);
            TFrm_ShortCuts form;
            EXPECT_EQ(form.StringGrid1->rowCount(), 0) << text.toStdString();
            EXPECT_TRUE(form.ShortLists().isEmpty());
        }
        // The folder exists but this name was not created in it, so here opening the file fails,
        // not parsing it.
        TFrm_ShortCuts::ResourcePath() = Dir.filePath(QStringLiteral("missing.xml"));
        TFrm_ShortCuts form;
        EXPECT_EQ(form.StringGrid1->rowCount(), 0);
        // Covers the three broken tables above as well as the missing one.
        EXPECT_EQ(Alerts, 0);
    }

    TEST_F(ShortCutsTest, EveryItemOfTheTableHasBothWindowsVariantsAndOnlyFourLackTheMacOne)
    {
        // Reads the file directly with pugixml, without the form, so a mistake in the table is
        // told apart from one in the form's parser.
        QFile file(KProgramTable);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size())));
        ASSERT_STREQ(document.document_element().name(), "shortcut");
        // For a missing node pugixml returns an empty string, not null, so testing the first
        // character covers both an absent and an empty element.
        const auto hasText = [](const pugi::xml_node& AVariant) {
            return *AVariant.child("name").text().as_string() && *AVariant.child("value").text().as_string();
        };
        QStringList withoutMac;
        int items = 0;
        for (const pugi::xml_node item : document.document_element().children("item")) {
            ++items;
            const QString name = QString::fromUtf8(item.child("win").child("zhCN").child("name").text().as_string());
            for (const char* language : {"zhCN", "enUS"})
                EXPECT_TRUE(hasText(item.child("win").child(language))) << name.toStdString() << " " << language;
            const pugi::xml_node mac = item.child("mac");
            // An absent element is a null node, which converts to false. The item is noted by its
            // Chinese name and skips the Mac checks.
            if (!mac) {
                withoutMac << name;
                continue;
            }
            for (const char* language : {"zhCN", "enUS"}) {
                EXPECT_TRUE(hasText(mac.child(language))) << name.toStdString() << " mac " << language;
                const QString keys = QString::fromUtf8(mac.child(language).child("value").text().as_string());
                EXPECT_FALSE(keys.contains(QStringLiteral("Ctrl")) || keys.contains(QStringLiteral("Alt")))
                    << keys.toStdString();
            }
        }
        EXPECT_EQ(items, 71);
        // Compares order too: the names must stand in the order of the items in the table.
        EXPECT_EQ(withoutMac,
                  (QStringList{QStringLiteral("预览"), QStringLiteral("快速切换库"), QStringLiteral("帮助"),
                               QStringLiteral("查看快捷键")}));
    }

} // namespace
} // namespace vantplex::test
