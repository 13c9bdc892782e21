/*
 * Gives tests a private pair of runtime and data folders, and looks into the shared block file
 * that probe processes keep there. A probe is started with these folders in its environment, so
 * probes built from one environment object meet in the same block. The readers keep no copy: each
 * call reads the file afresh, checks its size and stored length, parses the text and picks out one
 * kind of entry. An unreadable or malformed block therefore looks the same as one without entries.
 */
#include "InstanceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/core/SysUtils.h"

namespace vantplex::test {

TInstanceEnv::TInstanceEnv()
{
    FRuntime = FRoot.path() + "/runtime";
    FData = FRoot.path() + "/data";
    QDir().mkpath(FRuntime);
    QDir().mkpath(FData);
    // Owner-only access is what the XDG rules demand of a runtime folder.
    QFile::setPermissions(FRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TInstanceEnv::BlockFileName() const
{
    return FRuntime + "/vantplex/" + QLatin1String(kSharedStateBlockName);
}

QString TInstanceEnv::MessageFileName() const
{
    return FData + "/Vantplex2/config/" + QLatin1String(kSharedStateMessageFileName);
}

QByteArray TInstanceEnv::BlockBytes() const
{
    QFile file(BlockFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray TInstanceEnv::BlockText() const
{
    const QByteArray all = BlockBytes();
    if (all.size() < kSharedStateBlockSize)
        return QByteArray();
    // The length is a little-endian 32-bit field right behind the text area. A length equal to the
    // area's size is still accepted, one byte more gives empty text.
    const quint32 length = qFromLittleEndian<quint32>(all.constData() + kSharedStateTextSize);
    if (length > quint32(kSharedStateTextSize))
        return QByteArray();
    return all.left(length);
}

bool TInstanceEnv::LoadBlock(pugi::xml_document& Doc) const
{
    const QByteArray text = BlockText();
    return !text.isEmpty() && Doc.load_buffer(text.constData(), size_t(text.size()));
}

// Length is stored unchecked against Text, so a test can plant a length that cuts the text short
// or points beyond it.
void TInstanceEnv::WriteBlock(const QByteArray& Text, quint32 Length) const
{
    QFile file(BlockFileName());
    // ReadWrite keeps the existing content and size, but would create a missing file; the size
    // check then fails, so a probe must have made the block first.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.size(), kSharedStateBlockSize);
    file.write(Text.left(kSharedStateTextSize));
    uchar length[4];
    qToLittleEndian<quint32>(Length, length);
    // The seek is needed because a shorter text ends before the length field; old bytes in between
    // stay.
    file.seek(kSharedStateTextSize);
    file.write(reinterpret_cast<const char*>(length), 4);
}

QStringList TInstanceEnv::ProjectPaths() const
{
    QStringList paths;
    pugi::xml_document doc;
    // pugixml yields null nodes for missing elements, so an absent list simply loops zero times.
    if (LoadBlock(doc))
        for (pugi::xml_node n : doc.child("Vantplex").child("projects").children("project"))
            paths << UrlDecodeToText(QString::fromUtf8(n.attribute("path").value()));
    return paths;
}

QList<int> TInstanceEnv::Ports() const
{
    QList<int> ports;
    pugi::xml_document doc;
    if (LoadBlock(doc))
        for (pugi::xml_node n : doc.child("Vantplex").child("webs").children("web"))
            ports << n.attribute("port").as_int();
    return ports;
}

QList<qint64> TInstanceEnv::ProcessHandles() const
{
    QList<qint64> handles;
    pugi::xml_document doc;
    if (LoadBlock(doc))
        for (pugi::xml_node n : doc.child("Vantplex").child("multiProcess").children("process"))
            handles << qint64(n.attribute("handle").as_ullong());
    return handles;
}

QString TInstanceEnv::UserAttribute(const char* Name) const
{
    pugi::xml_document doc;
    if (!LoadBlock(doc))
        return QString();
    return QString::fromUtf8(doc.child("Vantplex").child("user").attribute(Name).value());
}

QString TInstanceEnv::AssetCode(const QString& LibTypeName) const
{
    pugi::xml_document doc;
    if (LoadBlock(doc))
        for (pugi::xml_node n : doc.child("Vantplex").child("assets").children("asset"))
            if (QString::fromUtf8(n.attribute("libType").value()) == LibTypeName)
                return QString::fromUtf8(n.attribute("rand").value());
    return QString();
}

// ---------------------------------------------------------------------------------------

namespace {

    QProcessEnvironment ProbeEnvironment(const TInstanceEnv& Env)
    {
        // Starting from the system environment keeps the other variables; insert replaces an
        // inherited XDG value.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", Env.RuntimePath());
        env.insert("XDG_DATA_HOME", Env.DataPath());
        return env;
    }

} // namespace

TProbe::TProbe(const TInstanceEnv& Env) : TProbeProcess(QStringLiteral(VANTPLEX_INSTANCE_PROBE), ProbeEnvironment(Env))
{
}

} // namespace vantplex::test
