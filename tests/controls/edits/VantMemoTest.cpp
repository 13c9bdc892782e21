// The program's multi-line text boxes take what is pasted or dropped as plain text through
// one rule: no source, an empty one, a picture or markup without text insert nothing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <functional>
#include <memory>

#include "controls/edits/VantMemo.h"

namespace {

// The box with its paste entry points in reach.
template <class TBox>
class TMemoPasteProbe : public TBox {
public:
    using TBox::canInsertFromMimeData;
    using TBox::insertFromMimeData;
};

struct TMemoSource {
    const char* Name;
    // Fills the source; nullptr for no source at all.
    std::function<void(QMimeData&)> Fill;
    bool Insertable;
    // The box's text after the paste into "abc" with the caret at its end.
    QString After;
};

QString ComSheetText()
{
    return QStringLiteral("<controls>\n  <control controlTypeID=\"Button\" w=\"60\"/>\n</controls>");
}

const std::vector<TMemoSource>& MemoSources()
{
    static const std::vector<TMemoSource> sources = {
        {"no source", nullptr, false, "abc"},
        {"empty source", [](QMimeData&) {}, false, "abc"},
        {"empty text", [](QMimeData& AData) { AData.setText(QString()); }, false, "abc"},
        {"text", [](QMimeData& AData) { AData.setText(QStringLiteral("粘贴 1\n2")); }, true,
         QStringLiteral("abc粘贴 1\n2")},
        {"picture only",
         [](QMimeData& AData) {
             QImage picture(4, 3, QImage::Format_RGB32);
             picture.fill(Qt::red);
             AData.setImageData(picture);
         },
         false, "abc"},
        {"html only", [](QMimeData& AData) { AData.setHtml(QStringLiteral("<b>bold</b>")); }, false, "abc"},
        {"html with text",
         [](QMimeData& AData) {
             AData.setHtml(QStringLiteral("<b>bold</b>"));
             AData.setText(QStringLiteral("plain"));
         },
         true, "abcplain"},
        // A markdown reading would drop the stars.
        {"markdown first, with text",
         [](QMimeData& AData) {
             AData.setData(QStringLiteral("text/markdown"), QByteArrayLiteral("**star**"));
             AData.setText(QStringLiteral("**star**"));
         },
         true, "abc**star**"},
        {"component sheet",
         [](QMimeData& AData) {
             AData.setData(QStringLiteral("application/x-vantplex-coms-sheet"), ComSheetText().toUtf8());
             AData.setText(ComSheetText());
         },
         true, QStringLiteral("abc") + ComSheetText()},
    };
    return sources;
}

// Pastes every source into "abc" with the caret at its end; AAlso checks more of the box
// after each paste.
template <class TBox>
void CheckEverySource(const std::function<void(TBox&)>& AAlso = {})
{
    for (const TMemoSource& source : MemoSources()) {
        SCOPED_TRACE(source.Name);
        TMemoPasteProbe<TBox> box;
        box.setPlainText(QStringLiteral("abc"));
        box.moveCursor(QTextCursor::End);
        std::unique_ptr<QMimeData> data;
        if (source.Fill) {
            data = std::make_unique<QMimeData>();
            source.Fill(*data);
        }
        EXPECT_EQ(box.canInsertFromMimeData(data.get()), source.Insertable);
        box.insertFromMimeData(data.get());
        EXPECT_EQ(box.toPlainText(), source.After);
        if (AAlso)
            AAlso(box);
    }
}

TEST(VantMemo, EverySourceOfAPasteInsertsOnlyItsText)
{
    CheckEverySource<TVantMemo>();
}

TEST(VantMemo, TheRichMemoTakesPastesByTheSameRule)
{
    // Pasted text never comes in bold, whatever markup came with it: the rich memo could
    // show it so.
    CheckEverySource<TVantRichMemo>([](TVantRichMemo& ABox) {
        QTextCursor cursor(ABox.document());
        cursor.movePosition(QTextCursor::End);
        EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    });
}

TEST(VantMemo, AReadOnlyMemoTakesNoPaste)
{
    QMimeData data;
    data.setText(QStringLiteral("x"));
    TMemoPasteProbe<TVantMemo> memo;
    memo.setPlainText(QStringLiteral("abc"));
    memo.setReadOnly(true);
    memo.insertFromMimeData(&data);
    EXPECT_EQ(memo.toPlainText(), "abc");
    TMemoPasteProbe<TVantRichMemo> rich;
    rich.setPlainText(QStringLiteral("abc"));
    rich.setReadOnly(true);
    rich.insertFromMimeData(&data);
    EXPECT_EQ(rich.toPlainText(), "abc");
}

// The paste a key or the context menu asks for reads the clipboard through the same rule.
TEST(VantMemo, PasteFromTheClipboardInsertsItsTextOnly)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    TVantMemo memo;
    memo.setPlainText(QStringLiteral("abc"));
    memo.moveCursor(QTextCursor::End);

    clipboard->setMimeData(new QMimeData());
    EXPECT_FALSE(memo.canPaste());
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), "abc");

    auto* picture = new QMimeData();
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    picture->setImageData(image);
    clipboard->setMimeData(picture);
    EXPECT_FALSE(memo.canPaste());
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), "abc");

    clipboard->setText(QStringLiteral("d"));
    EXPECT_TRUE(memo.canPaste());
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), "abcd");
    clipboard->clear();
}

} // namespace
