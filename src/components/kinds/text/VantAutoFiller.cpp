#include "components/kinds/text/VantAutoFiller.h"

#include <QFile>

QString DemoParagraphFilePath()
{
    return QStringLiteral(":/resources/dat/paraDemo.dat");
}

TVantAutoFillTexter::TVantAutoFillTexter(const QString& AParagraphFile)
    : FGenerator(QRandomGenerator::global()->generate())
{
    QFile file(AParagraphFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    FParagraphList = text.split(QLatin1Char('\n'));
    for (QString& paragraph : FParagraphList) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
    }
    // A final line break ends the last line; it starts no paragraph.
    if (!FParagraphList.isEmpty() && FParagraphList.last().isEmpty())
        FParagraphList.removeLast();
}

QString TVantAutoFillTexter::MakeText(int AParagraphCount)
{
    const int available = static_cast<int>(FParagraphList.size());
    const int count = AParagraphCount == 0 ? available : AParagraphCount;
    QString result;
    if (count < 0 || available < count)
        return result;
    for (int i = 0; i < count; ++i) {
        if (!result.isEmpty())
            result += QStringLiteral("\r\n\r\n");
        result += FParagraphList[FGenerator.bounded(available)];
    }
    result += QStringLiteral("\r\n");
    return result;
}
