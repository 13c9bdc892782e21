#pragma once
// Several real instances for the tests: each one is the instance probe program, started
// with its own runtime and data folders shared by all instances of one test.

#include "support/ProbeProcess.h"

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
class TProbe : public TProbeProcess {
public:
    explicit TProbe(const TInstanceEnv& Env);
};

} // namespace vantplex::test
