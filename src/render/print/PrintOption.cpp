/*
 * Holds the fixed list of papers, looks them up by name and filters the numbers a print option
 * accepts: a rejected value leaves the earlier one in place, without any report to the caller.
 */
#include "render/print/PrintOption.h"

QPageSize TPrintPaperSize::PageSize() const
{
    return QPageSize(QPageSize::id(FPaperSize));
}

const std::vector<TPrintPaperSize>& PrintPaperSizes()
{
    // Built once and constant, so options can keep pointers into it; the dialog uses an entry's
    // position as its row.
    static const std::vector<TPrintPaperSize> papers{
        {QStringLiteral("A3"), 8},      {QStringLiteral("A4"), 9},        {QStringLiteral("A5"), 11},
        {QStringLiteral("A6"), 70},     {QStringLiteral("Statement"), 6}, {QStringLiteral("Letter"), 1},
        {QStringLiteral("Legal"), 5},   {QStringLiteral("EVN_B5"), 34},   {QStringLiteral("ENV_C5"), 28},
        {QStringLiteral("ENV_10"), 20}, {QStringLiteral("ENV_DL"), 27},   {QStringLiteral("ENV_Monarch"), 37},
    };
    return papers;
}

const TPrintPaperSize* FindPrintPaperSize(const QString& AName)
{
    // The match is exact and heeds case: "a4" finds nothing.
    for (const TPrintPaperSize& paper : PrintPaperSizes())
        if (paper.FName == AName)
            return &paper;
    return nullptr;
}

void TPrintOption::SetCopies(int AValue)
{
    if (AValue >= 1)
        FCopies = AValue;
}

void TPrintOption::SetMarginLeft(float AValue)
{
    if (AValue > 0)
        FMarginLeft = AValue;
}

void TPrintOption::SetMarginTop(float AValue)
{
    if (AValue > 0)
        FMarginTop = AValue;
}

void TPrintOption::SetMarginRight(float AValue)
{
    if (AValue > 0)
        FMarginRight = AValue;
}

void TPrintOption::SetMarginBottom(float AValue)
{
    if (AValue > 0)
        FMarginBottom = AValue;
}
