// Replays every fuzz target's seed corpus (and the inputs that once were findings):
// each must leave the reader with nothing but the program's own errors.
#include "FuzzTarget.h"
#include "project/VantFactory.h"
#include "project/VantKinds.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class FuzzCorpus : public ::testing::TestWithParam<QString> {};

std::string TargetName(const ::testing::TestParamInfo<QString>& info)
{
    return info.param.toStdString();
}

} // namespace

TEST_P(FuzzCorpus, ReplaysEverySeed)
{
    const QString name = GetParam();
    const QDir folder(QStringLiteral(VANTPLEX_FUZZ_CORPUS_DIR) + "/" + name);
    const QStringList seeds = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in " << folder.path().toStdString();
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(folder.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_NO_THROW(FindFuzzTarget(name)(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(FuzzTargetNames()), TargetName);

// The painting target starts from every registered kind (its seeds: tools/make_kind_seeds.py).
TEST(KindPaintSeeds, HoldAnElementOfEveryRegisteredKind)
{
    TVantFactory factory;
    RegisterVantKinds(factory);
    const QDir folder(QStringLiteral(VANTPLEX_FUZZ_CORPUS_DIR) + "/KindPaint");
    QStringList missing;
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable()) {
        const QString kind = QString::fromLatin1(row.TypeID);
        if (!factory.IsRegistered(kind))
            continue;
        const QString name = QString(kind).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), "_");
        if (!folder.exists(name + ".xml"))
            missing << kind;
    }
    EXPECT_EQ(missing.join(", ").toStdString(), "");
}
