#pragma once
// Several real instances for the tests: each one is the instance probe program, started
// with its own runtime and data folders shared by all instances of one test.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <pugixml.hpp>

namespace vantplex::test {

// The per-user folders that the instances of one test share.
class TInstanceEnv {
public:
    TInstanceEnv();
    QString RuntimePath() const { return FRuntime; }
    QString DataPath() const { return FData; }
    QString BlockFileName() const;
    QString MessageFileName() const;

    // The raw bytes of the shared block file (empty when it does not exist).
    QByteArray BlockBytes() const;
    // The document text as the layout gives it; empty when the stored length is beyond it.
    QByteArray BlockText() const;
    // Parses the document; false when there is none or it does not parse.
    bool LoadBlock(pugi::xml_document& Doc) const;
    // Stores a text and a length field into the block, the way a broken writer might.
    void WriteBlock(const QByteArray& Text, quint32 Length) const;

    QStringList ProjectPaths() const; // decoded "path" attributes
    QList<int> Ports() const;
    QList<qint64> ProcessHandles() const;
    QString UserAttribute(const char* Name) const;
    QString AssetCode(const QString& LibTypeName) const;

private:
    QTemporaryDir FRoot;
    QString FRuntime;
    QString FData;
};

// One running instance.
class TProbe {
public:
    explicit TProbe(const TInstanceEnv& Env);
    ~TProbe();
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;

    qint64 Pid() const { return FPid; }
    // Sends a command line and answers its reply (without the "= ").
    QString Cmd(const QString& Line);
    // The events seen so far; TakeEvents also forgets them.
    QStringList Events() const { return FEvents; }
    QStringList TakeEvents();
    // Waits until the event has been seen (reading what the instance writes meanwhile).
    bool WaitForEvent(const QString& Event, int TimeoutMs = 5000);
    // Ends the instance the normal way.
    void Quit();
    // Ends it at once, as a crash would (and reaps it).
    void Kill();

private:
    bool ReadLine(QString& Line, int TimeoutMs);
    QString ReadReply();

    QProcess FProcess;
    qint64 FPid = 0;
    QStringList FEvents;
};

} // namespace vantplex::test
