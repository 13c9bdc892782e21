#pragma once
// Small helpers for the XML tests of this folder.

#include <gtest/gtest.h>

#include <QString>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "support/TestEnv.h"

namespace interactions_test {

// The element alone as compact text, the form in which two elements are compared.
inline std::string NodeText(const pugi::xml_node& ANode)
{
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}

// Loads a fixture of tests/fixtures/interactions; fails the test when it does not parse.
inline void LoadFixture(pugi::xml_document& ADoc, const char* AName)
{
    const QString path = vantplex::test::FixturePath(QStringLiteral("interactions/") + QLatin1String(AName));
    const pugi::xml_parse_result result = ADoc.load_file(path.toUtf8().constData());
    ASSERT_TRUE(result) << result.description() << " " << path.toStdString();
}

} // namespace interactions_test
