#pragma once
// Demo content for kinds that fill themselves: the filler base and the demo-text filler
// that hands out paragraphs of the demo paragraph file at random.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// The demo paragraph file compiled into the program ("dat/paraDemo.dat" of the
// resources): UTF-8, one paragraph per line.
QString DemoParagraphFilePath();

class TVantAutoFiller {
public:
    virtual ~TVantAutoFiller() = default;
};

class TVantAutoFillTexter : public TVantAutoFiller {
public:
    // Reads the paragraph file once; a missing or unreadable file leaves no paragraphs.
    explicit TVantAutoFillTexter(const QString& AParagraphFile = DemoParagraphFilePath());

    const QStringList& ParagraphList() const { return FParagraphList; }
    // AParagraphCount paragraphs picked at random (repeats allowed, 0 meaning as many as
    // the file holds), separated by an empty line and followed by a line break; empty
    // text when the file holds fewer paragraphs than asked for.
    QString MakeText(int AParagraphCount);
    // The generator the picks come from (tests seed it).
    QRandomGenerator& Generator() { return FGenerator; }

private:
    QStringList FParagraphList;
    QRandomGenerator FGenerator;
};
