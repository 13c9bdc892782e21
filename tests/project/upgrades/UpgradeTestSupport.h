#pragma once
// Shared by the upgrade tests: the page files of tests/fixtures/project/upgrades, the
// canonical text pages are compared by, and new control ids counted from 1.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "project/ProjectXml.h"
#include "project/upgrades/ComDataUpdate.h"
#include "support/TestEnv.h"

namespace vantplex::test {

inline QByteArray ReadUpgradeFixture(const QString& AName)
{
    QFile file(FixturePath(QStringLiteral("project/upgrades/") + AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
    return file.readAll();
}

// The document in the shared writer's layout: equal texts are equal element for element,
// attribute for attribute, in order.
inline std::string CanonicalXml(const QByteArray& AXml)
{
    pugi::xml_document doc;
    ProjectXml::LoadDocument(doc, AXml);
    return ProjectXml::SaveDocument(doc, false).toStdString();
}

// New control ids are 00000000-0000-4000-8000-000000000001, …002, … in the order made.
class UpgradeTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpgradeGuidGenerator(
            [this] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++GuidCount, 12, 10, QLatin1Char('0')); });
    }
    void TearDown() override { SetUpgradeGuidGenerator(nullptr); }

    int GuidCount = 0;
};

} // namespace vantplex::test
