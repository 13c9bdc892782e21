/*
 * Loads demo paragraphs from a text file, one per line, and joins randomly picked ones into a
 * text. The constructor fills the list once; MakeText only reads it and moves the generator on
 * with each pick.
 */
#include "components/kinds/text/VantAutoFiller.h"

#include <QFile>
#include <QHash>
#include <QStringList>

QString DemoParagraphFilePath()
{
    return QStringLiteral(":/resources/dat/paraDemo.dat");
}

TVantAutoFillTexter::TVantAutoFillTexter(const QString& AParagraphFile)
    : FGenerator(QRandomGenerator::global()->generate())
{
    // Files compiled into the program never change: every text area of a page shares their
    // paragraphs, read once.
    const bool compiledIn = AParagraphFile.startsWith(QLatin1Char(':'));
    // A cache per thread needs no lock. A file that fails to open is not entered, so the next
    // filler tries it again.
    thread_local QHash<QString, QStringList> compiledInParagraphs;
    if (compiledIn) {
        if (auto it = compiledInParagraphs.constFind(AParagraphFile); it != compiledInParagraphs.constEnd()) {
            FParagraphList = *it;
            return;
        }
    }
    QFile file(AParagraphFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    FParagraphList = text.split(QLatin1Char('\n'));
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty string, and ends as the two paragraphs
    // "a" and "b".
    for (QString& paragraph : FParagraphList) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
    }
    // A final line break ends the last line; it starts no paragraph.
    if (!FParagraphList.isEmpty() && FParagraphList.last().isEmpty())
        FParagraphList.removeLast();
    if (compiledIn)
        compiledInParagraphs.insert(AParagraphFile, FParagraphList);
}

QString TVantAutoFillTexter::MakeText(int AParagraphCount)
{
    const int available = static_cast<int>(FParagraphList.size());
    const int count = AParagraphCount == 0 ? available : AParagraphCount;
    QString result;
    // This check also keeps bounded() from getting 0: a pick happens only when available is at
    // least count, and count is above 0.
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
