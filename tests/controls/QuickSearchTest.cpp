// The quick search: the pattern, the order of the results, refused and invalid texts, the
// result limit, character mode; the search box's keys, clicks, popup and prompt.
#include <QApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "controls/combo/QuickComboEdit.h"
#include "controls/combo/QuickSearchEngine.h"
#include "foundation/core/VantClock.h"

namespace {

// A source of entries: each its key, display name (the key in capitals) and search keys.
class TListSource : public IQuickSearch {
public:
    TListSource& Add(const QString& AKey, const QStringList& ASearchKeys)
    {
        auto entry = std::make_unique<TQuickSearchEntry>();
        entry->Key = AKey;
        entry->DisplayName = AKey.toUpper();
        for (const QString& key : ASearchKeys)
            entry->AddSearchKey(key);
        FEntries.push_back(std::move(entry));
        return *this;
    }
    void AddNil() { FEntries.push_back(nullptr); }
    int GetQuickSearchCount() override { return int(FEntries.size()); }
    TQuickSearchEntry* GetQuickSearchItem(int AIndex) override { return FEntries[size_t(AIndex)].get(); }

private:
    std::vector<std::unique_ptr<TQuickSearchEntry>> FEntries;
};

QStringList Found(TListSource& ASource, const QString& AText, TSearchMode AMode = smRegular)
{
    TQuickSearchEngine engine;
    engine.Search(&ASource, AText, AMode);
    QStringList keys;
    for (const TQuickMatchEntry& result : engine.Results())
        keys << result.Key;
    return keys;
}

TEST(QuickSearch, TheTypedCharactersMakeTheLazyPattern)
{
    EXPECT_EQ(TQuickSearchEngine::BuildPattern("btn"), "(b).*?(t).*?(n)");
    EXPECT_EQ(TQuickSearchEngine::BuildPattern("x"), "(x)");
    EXPECT_TRUE(TQuickSearchEngine::HasRefusedChar("a.b"));
    EXPECT_FALSE(TQuickSearchEngine::HasRefusedChar("a+b"));
}

TEST(QuickSearch, EarliestStartThenShortestStretchThenShortestKey)
{
    TListSource source;
    source.Add("button", {"button"}).Add("bn", {"bn"}).Add("table", {"table"}).Add("tab", {"tab"});
    source.AddNil();
    source.Add("rebn", {"rebn"});
    EXPECT_EQ(Found(source, "bn"), QStringList({"bn", "button", "rebn"}));
    EXPECT_EQ(Found(source, "tab"), QStringList({"tab", "table"}));
    EXPECT_EQ(Found(source, "BN"), QStringList({"bn", "button", "rebn"})); // letter case ignored

    TQuickSearchEngine engine;
    engine.Search(&source, "btn", smRegular);
    ASSERT_EQ(engine.Results().size(), 1u);
    EXPECT_EQ(engine.Results()[0].Index, 1);
    EXPECT_EQ(engine.Results()[0].MatchLength, 6);
    EXPECT_EQ(engine.Results()[0].KeyLength, 6);
    EXPECT_EQ(engine.Items(), QStringList({"BUTTON"}));
}

TEST(QuickSearch, AnEntryIsListedOnceWithItsBetterMatch)
{
    TListSource source;
    // The first key matches at 3, the second, no longer, at 1: listed once, at 1.
    source.Add("short", {"xxbn", "bnyy"});
    // The second key is longer than the first: the match at 3 stays.
    source.Add("long", {"xxbn", "bnyyyy"});
    TQuickSearchEngine engine;
    engine.Search(&source, "bn", smRegular);
    ASSERT_EQ(engine.Results().size(), 2u);
    EXPECT_EQ(engine.Results()[0].Key, "short");
    EXPECT_EQ(engine.Results()[0].Index, 1);
    EXPECT_EQ(engine.Results()[1].Key, "long");
    EXPECT_EQ(engine.Results()[1].Index, 3);
}

TEST(QuickSearch, RefusedOrInvalidTextsFindNothing)
{
    TListSource source;
    source.Add("ab", {"a.b", "ab", "(x", "a+"});
    for (const char* text : {"a.b", "(x", "a+", "a\\", "a[", "$"})
        EXPECT_TRUE(Found(source, text).isEmpty()) << text;
    // Characters without a meaning in a pattern search as themselves.
    source.Add("dash", {"foo-bar"});
    EXPECT_EQ(Found(source, "o-b"), QStringList({"dash"}));
}

TEST(QuickSearch, ALongTypedTextAgainstManyKeysEndsQuickly)
{
    // The keys hold every character but the last one typed: the check before the pattern
    // spares the matcher its long search.
    TListSource source;
    for (int i = 0; i < 200; ++i)
        source.Add(QString::number(i), {QString(60, QLatin1Char('a'))});
    EXPECT_TRUE(Found(source, QString(40, QLatin1Char('a')) + QLatin1Char('b')).isEmpty());
    EXPECT_EQ(Found(source, QString(40, QLatin1Char('a'))).size(), 30);
}

TEST(QuickSearch, CharacterModeListsWholeKeysFirst)
{
    TListSource source;
    source.Add("fav", {"star", "favourite"});
    source.Add("startup", {"startup"});
    source.Add("st", {"st"});
    EXPECT_EQ(Found(source, "star", smCharacter), QStringList({"fav", "startup"}));
    TQuickSearchEngine engine;
    engine.Search(&source, "star", smCharacter);
    EXPECT_TRUE(engine.Results()[0].IsFullyMatch);
    EXPECT_FALSE(engine.Results()[1].IsFullyMatch);
    engine.Search(&source, "sta", smCharacter);
    EXPECT_FALSE(engine.Results()[0].IsFullyMatch);
    engine.Search(&source, "fav", smCharacter);
    EXPECT_FALSE(engine.Results()[0].IsFullyMatch);
    engine.Search(&source, "favourite", smCharacter);
    EXPECT_TRUE(engine.Results()[0].IsFullyMatch); // the last key
    // "st" is a part of three entries and the whole of one: that one first, the parts in
    // their order.
    EXPECT_EQ(Found(source, "st", smCharacter), QStringList({"st", "fav", "startup"}));
}

// The box on a window of its own, focused, over a source.
class QuickComboEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVantClock::UseFakeClock();
        Window.resize(400, 300);
        Box = new TQuickComboEdit(&Window);
        Box->setGeometry(10, 10, 200, 24);
        Box->SetQuickSearch(&Source);
        Box->SetPromptText("搜索组件");
        Box->OnQuickSelected = [this](const QString& AKey, const QString& AKey1) { Selected << AKey + "|" + AKey1; };
        Window.show();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Box->setFocus();
    }
    void TearDown() override { TVantClock::UseRealClock(); }

    TListSource Source;
    QWidget Window;
    TQuickComboEdit* Box = nullptr;
    QStringList Selected;
};

TEST_F(QuickComboEditTest, TypingListsTheResultsAndEnterReportsTheFirst)
{
    Source.Add("button", {"button", "anniu"}).Add("bn", {"bn"}).Add("label", {"label"});
    EXPECT_TRUE(Box->placeholderText().isEmpty()); // focused: no prompt
    QTest::keyClicks(Box, "bn");
    EXPECT_EQ(Box->text(), "bn");
    ASSERT_TRUE(Box->DroppedDown());
    EXPECT_EQ(Box->Items(), QStringList({"BN", "BUTTON"}));
    EXPECT_EQ(Box->ListBox()->currentRow(), 0);
    EXPECT_TRUE(Box->Popup()->isVisible());
    EXPECT_EQ(Box->Popup()->height(), 2 * 19 + 2);
    EXPECT_TRUE(Box->hasFocus()); // the popup did not take the keys

    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_EQ(Selected, QStringList({"bn|"}));
    EXPECT_TRUE(Box->text().isEmpty());
    EXPECT_FALSE(Box->DroppedDown());
    EXPECT_EQ(Box->Count(), 0);

    // Down moves to the next result, which Enter then reports; nothing found closes.
    QTest::keyClicks(Box, "bn");
    QTest::keyClick(Box, Qt::Key_Down);
    EXPECT_EQ(Box->ItemIndex(), 1);
    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_EQ(Selected.last(), "button|");
    QTest::keyClicks(Box, "zz");
    EXPECT_FALSE(Box->DroppedDown());
    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_EQ(Selected.size(), 2);
}

TEST_F(QuickComboEditTest, AHundredMatchesShowTwentyInAListTwentyRowsHigh)
{
    for (int i = 0; i < 100; ++i)
        Source.Add(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), {QStringLiteral("key%1").arg(i)});
    QTest::keyClicks(Box, "key");
    EXPECT_EQ(Box->Count(), 20);
    EXPECT_EQ(Box->MatchEntries().size(), 20u);
    EXPECT_EQ(Box->Popup()->height(), 20 * 19 + 2);
    // The rows fill the list inside its 1-pixel border: no scroll bar for twenty.
    QCoreApplication::processEvents();
    EXPECT_EQ(Box->ListBox()->viewport()->height(), 20 * 19);
    EXPECT_FALSE(Box->ListBox()->verticalScrollBar()->isVisible());
    TQuickSearchEngine engine;
    engine.Search(&Source, "key", smRegular);
    EXPECT_EQ(engine.Results().size(), 30u);
}

TEST_F(QuickComboEditTest, AClickOnAResultReportsItAHundredMillisecondsLater)
{
    Source.Add("a1", {"abc1"}).Add("a2", {"abc2"}).Add("a3", {"abc3"}).Add("a4", {"abc4"});
    QTest::keyClicks(Box, "abc");
    ASSERT_EQ(Box->Count(), 4);
    QListWidget* list = Box->ListBox();
    const QPoint third = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    EXPECT_FALSE(Box->DroppedDown());
    EXPECT_EQ(Box->text(), "A3");
    EXPECT_TRUE(Selected.isEmpty());
    TVantClock::Advance(99);
    EXPECT_TRUE(Selected.isEmpty());
    TVantClock::Advance(1);
    EXPECT_EQ(Selected, QStringList({"a3|"}));

    // A result gone before the time is up is not reported.
    Box->clear();
    QTest::keyClicks(Box, "abc");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    Box->clear();
    QTest::keyClicks(Box, "abc1");
    EXPECT_EQ(Box->Count(), 1);
    TVantClock::Advance(100);
    EXPECT_EQ(Selected.size(), 1);
}

TEST_F(QuickComboEditTest, CommittedInputMethodTextSearchesAndLeavingEmptiesTheBox)
{
    Source.Add("Button", {"Button", "anniu", "按钮"}).Add("Label", {"Label", "biaoqian", "标签"});
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("按钮"));
    QApplication::sendEvent(Box, &commit);
    EXPECT_EQ(Box->text(), QStringLiteral("按钮"));
    ASSERT_EQ(Box->Count(), 1);
    EXPECT_EQ(Box->MatchEntries()[0].Key, "Button");

    // Keys held down repeat: the repeats search nothing more.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x", true);
    Box->setText("zzz");
    QApplication::sendEvent(Box, &repeat);
    EXPECT_EQ(Box->Count(), 1);

    // Escape closes the list with the text it opened with, and empties the list.
    QTest::keyClick(Box, Qt::Key_Escape);
    EXPECT_EQ(Box->Count(), 0);
    EXPECT_FALSE(Box->DroppedDown());
    EXPECT_EQ(Box->text(), QStringLiteral("按钮"));

    // Leaving the box empties it and shows the prompt again.
    QLineEdit other(&Window);
    other.show();
    other.setFocus();
    EXPECT_TRUE(Box->text().isEmpty());
    EXPECT_EQ(Box->placeholderText(), QStringLiteral("搜索组件"));
    EXPECT_EQ(Box->maxLength(), 64);
}

} // namespace
