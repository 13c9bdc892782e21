/*
 * Checks that an EFileNotFound caught through TVantException keeps its text, as QString and as
 * UTF-8, plus a stack trace.
 */
#include <gtest/gtest.h>

#include "foundation/core/VantException.h"

TEST(Exceptions, CarryMessageAndStack)
{
    try {
        throw EFileNotFound(QStringLiteral("文件不存在"));
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("文件不存在"));
        EXPECT_STREQ(e.what(), "文件不存在");
        EXPECT_FALSE(e.StackTrace().isEmpty());
    }
}
