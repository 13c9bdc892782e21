// The user's colours file: what is written for each value, what reads back, and that a
// damaged file gives nothing while a failed write keeps the old file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "editor/inspector/VantColorsManager.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // Each test works on the one real file named by TVantColorsManager::FileName(), so the fixture
    // deletes it before and after every test. Managers are built either directly or through
    // GetColorsManager, and the helpers reach the file without the manager, so a test can check
    // what was written or plant bytes of its own.
    class VantColorsManagerTest : public ::testing::Test {
    protected:
        void SetUp() override { QFile::remove(TVantColorsManager::FileName()); }
        void TearDown() override
        {
            // The hook outlives the test that sets it, and TearDown also runs after a failed
            // ASSERT. Without this reset, a throwing hook could make saves in later tests fail.
            SetCheckpointHook({});
            QFile::remove(TVantColorsManager::FileName());
        }

        static QByteArray FileBytes()
        {
            QFile file(TVantColorsManager::FileName());
            // A file that can't be opened looks the same as an empty one here, so a test comparing
            // bytes must first check that they aren't empty.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        static void WriteFile(const QByteArray& ABytes)
        {
            // Opening a file for writing doesn't create its folder, which may not exist when no
            // save has run yet.
            QDir().mkpath(QFileInfo(TVantColorsManager::FileName()).absolutePath());
            QFile file(TVantColorsManager::FileName());
            // ASSERT_TRUE returns from this helper only, which is why the helper is void; the
            // calling test carries on.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(ABytes);
        }
        static TColorValue Solid(TAlphaColor AColor)
        {
            TColorValue value;
            value.Color = AColor;
            return value;
        }
        // The values are picked to be hard to carry through text: a negative angle, and ratios
        // such as 0.2 that have no exact binary form.
        static TColorValue Gradient()
        {
            TColorValue value;
            value.Color = 0xFF102030u;
            value.FillKind = FtGradient;
            value.Gradient.Color = 0xFFFF0000u;
            value.Gradient.Color1 = 0x800000FFu;
            value.Gradient.ColorRatio = 0.2f;
            value.Gradient.ColorRatio1 = 0.8f;
            value.Gradient.Angle = -45;
            return value;
        }
    };

    TEST_F(VantColorsManagerTest, AZeroColourWritesOnlyItsFillKindAndAnEmptyGradient)
    {
        TVantColorsManager manager;
        manager.RecentColors()->append(Solid(0));
        const QString text = QString::fromUtf8(manager.SaveToBytes());
        // There is no color attribute, because a zero is left out instead of being written as "0".
        // The match includes line breaks and indentation, so a change of layout fails here too.
        EXPECT_TRUE(text.contains(QStringLiteral("<recentColors fillKind=\"FtSolid\">\n      <gradient />\n    "
                                                 "</recentColors>")))
            << text.toStdString();

        TVantColorsManager reader;
        // Closes the loop on the omitted zero: the missing attributes must read back as a value
        // equal to the one saved.
        ASSERT_TRUE(reader.LoadFromBytes(manager.SaveToBytes()));
        ASSERT_EQ(reader.RecentColors()->size(), 1);
        EXPECT_EQ(reader.RecentColors()->first(), Solid(0));
    }

    TEST_F(VantColorsManagerTest, EmptyListsAndSetSaveAsEmptyElements)
    {
        TVantColorsManager manager;
        EXPECT_EQ(manager.SaveToBytes(),
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Vantplex version=\"1.0\">\n"
                             "  <recentColors />\n"
                             "  <favoriteColors />\n"
                             "  <expandModes />\n"
                             "</Vantplex>\n"));
    }

    TEST_F(VantColorsManagerTest, ColoursGradientsAndModesComeBackThroughTheFile)
    {
        TVantColorsManager* manager = GetColorsManager();
        // The manager is shared through GetColorsManager, so it may still hold values from earlier
        // use.
        manager->Clear();
        manager->RecentColors()->append(Solid(0xFFFFFFFFu));
        manager->RecentColors()->append(Gradient());
        manager->FavoriteColors()->append(Solid(0x80123456u));
        manager->SetExpandModes({emAdvance, emGlobalFavorite});
        ASSERT_TRUE(manager->Save());
        const QString text = QString::fromUtf8(FileBytes());
        // 0xFFFFFFFF as an unsigned decimal; written as a signed 32-bit number it would be -1.
        EXPECT_TRUE(text.contains(QStringLiteral("color=\"4294967295\""))) << text.toStdString();
        // The closing quote is left off on purpose: 0.2f widened to double is about 0.200000003,
        // so more digits may follow.
        EXPECT_TRUE(text.contains(QStringLiteral("startRatio=\"0.2")));
        EXPECT_TRUE(text.contains(QStringLiteral("<expandMode>emAdvance</expandMode>\n    "
                                                 "<expandMode>emGlobalFavorite</expandMode>")));

        // Dropping the shared instance means the values checked below can only have come from the
        // file.
        FreeColorsManager();
        TVantColorsManager* next = GetColorsManager();
        EXPECT_NE(next->RecentColors()->size(), 2); // a new, empty manager
        next->Load();
        ASSERT_EQ(next->RecentColors()->size(), 2);
        EXPECT_EQ(next->RecentColors()->at(0), Solid(0xFFFFFFFFu));
        EXPECT_EQ(next->RecentColors()->at(1), Gradient());
        EXPECT_FLOAT_EQ(next->RecentColors()->at(1).Gradient.ColorRatio, 0.2f);
        EXPECT_FLOAT_EQ(next->RecentColors()->at(1).Gradient.ColorRatio1, 0.8f);
        ASSERT_EQ(next->FavoriteColors()->size(), 1);
        EXPECT_EQ(next->FavoriteColors()->first(), Solid(0x80123456u));
        EXPECT_EQ(next->ExpandModes(), TUxColorBoxExpandModes({emAdvance, emGlobalFavorite}));

        // A second load appends to what the lists hold.
        next->Load();
        EXPECT_EQ(next->RecentColors()->size(), 4);
        // Leaves no loaded colours behind in the shared manager for later tests.
        FreeColorsManager();
    }

    TEST_F(VantColorsManagerTest, ReadsRatiosWithACommaAndTakesMissingNumbersAsZero)
    {
        TVantColorsManager manager;
        // The entry's element name is free, here "any". A decimal comma is accepted, so "0,25"
        // gives 0.25, and the unreadable ratio "x" gives 0 without failing the load, unlike a bad
        // color or angle.
        ASSERT_TRUE(manager.LoadFromBytes("<Vantplex version=\"1.0\"><favoriteColors>"
                                          "<any fillKind=\"FtGradient\"><gradient startRatio=\"0,25\" endRatio=\"x\" "
                                          "angle=\"90\"/></any></favoriteColors></Vantplex>"));
        ASSERT_EQ(manager.FavoriteColors()->size(), 1);
        const TColorValue& value = manager.FavoriteColors()->first();
        EXPECT_EQ(value.Color, 0u);
        EXPECT_EQ(value.FillKind, FtGradient);
        EXPECT_FLOAT_EQ(value.Gradient.ColorRatio, 0.25f);
        EXPECT_FLOAT_EQ(value.Gradient.ColorRatio1, 0.0f);
        EXPECT_EQ(value.Gradient.Angle, 90);
        EXPECT_TRUE(manager.RecentColors()->isEmpty());
    }

    TEST_F(VantColorsManagerTest, AnUnknownExpandModeIsLeftOut)
    {
        TVantColorsManager manager;
        // An unknown mode is skipped while its neighbour is kept, and the root needs no version
        // attribute.
        ASSERT_TRUE(manager.LoadFromBytes("<Vantplex><expandModes><expandMode>emNothing</expandMode>"
                                          "<expandMode>emFavorite</expandMode></expandModes></Vantplex>"));
        EXPECT_EQ(manager.ExpandModes(), TUxColorBoxExpandModes({emFavorite}));
    }

    TEST_F(VantColorsManagerTest, ADamagedFileGivesNothing)
    {
        // In order: broken XML, an entry without its gradient element, a color that isn't a
        // number, an unknown fill kind, and an angle that isn't whole.
        const char* const cases[] = {
            "not xml at all <",
            "<Vantplex><recentColors><recentColors fillKind=\"FtSolid\"/></recentColors></Vantplex>",
            "<Vantplex><recentColors><recentColors color=\"red\" fillKind=\"FtSolid\"><gradient/></recentColors>"
            "</recentColors></Vantplex>",
            "<Vantplex><favoriteColors><favoriteColors fillKind=\"FtStriped\"><gradient/></favoriteColors>"
            "</favoriteColors></Vantplex>",
            "<Vantplex><favoriteColors><favoriteColors fillKind=\"FtSolid\"><gradient angle=\"1.5\"/></favoriteColors>"
            "</favoriteColors></Vantplex>",
        };
        for (const char* text : cases) {
            // mid(10) cuts off the ten characters of "<Vantplex>", so each case continues a root
            // that already holds a valid mode. If loading kept what it read before the damage,
            // emAdvance would survive.
            WriteFile(QByteArray("<Vantplex><expandModes><expandMode>emAdvance</expandMode></expandModes>") +
                      QByteArray(text).mid(10));
            TVantColorsManager manager;
            // Filled beforehand to show that a damaged file also empties what the manager already
            // held.
            manager.RecentColors()->append(Solid(0xFF00FF00u));
            manager.SetExpandModes({emFavorite});
            manager.Load();
            EXPECT_TRUE(manager.RecentColors()->isEmpty()) << text;
            EXPECT_TRUE(manager.FavoriteColors()->isEmpty()) << text;
            EXPECT_TRUE(manager.ExpandModes().IsEmpty()) << text;
        }
        // Nesting beyond the limit is damage too.
        QByteArray deep = "<Vantplex><recentColors>";
        for (int i = 0; i < 5000; ++i)
            deep += "<a>";
        TVantColorsManager manager;
        EXPECT_FALSE(manager.LoadFromBytes(deep));
    }

    TEST_F(VantColorsManagerTest, AMissingFileLoadsNothing)
    {
        TVantColorsManager manager;
        manager.RecentColors()->append(Solid(1));
        // SetUp has removed the file. Unlike damage, its absence leaves the held colour alone.
        manager.Load();
        EXPECT_EQ(manager.RecentColors()->size(), 1);
    }

    TEST_F(VantColorsManagerTest, AFailedSaveKeepsTheOldFile)
    {
        TVantColorsManager old;
        old.RecentColors()->append(Solid(0xFF112233u));
        ASSERT_TRUE(old.Save());
        const QByteArray before = FileBytes();
        // Guards the later comparison, which would also pass if both reads came back empty.
        ASSERT_FALSE(before.isEmpty());

        TVantColorsManager manager;
        manager.FavoriteColors()->append(Gradient());
        // The disk fails half way through the new file.
        SetCheckpointHook([](const TCheckpoint& APoint) {
            // Other checkpoints pass untouched; the name must match the one the save reports, or
            // nothing is thrown.
            if (APoint.Name == QLatin1String("GlobalColors.half-written"))
                throw EFileSaveError(QStringLiteral("No space left on device"));
        });
        // The exception must end inside Save and come out as false.
        EXPECT_FALSE(manager.Save());
        EXPECT_EQ(FileBytes(), before);
        // Nothing is left beside it.
        const QDir folder = QFileInfo(TVantColorsManager::FileName()).absoluteDir();
        // The wildcard also catches any partial file whose name starts with GlobalColors.
        EXPECT_EQ(folder.entryList({QStringLiteral("GlobalColors*")}, QDir::Files), QStringList{"GlobalColors.xml"});
    }

} // namespace
} // namespace vantplex::test
