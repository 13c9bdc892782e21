/*
 * Turns what an undo command must remember into plain values: a component becomes a text key, its
 * element an XML text under a common root, and a long text zlib bytes. CompressUndoText and
 * InflateUndoText are a pair, and the second throws rather than return part of a text. The results
 * hold no pointer to a component, so they stay usable after it is gone. UndoValuesEqual compares
 * in three steps: as numbers, as texts, then as variants.
 */
#include "editor/undo/UndoValues.h"

#include <QStringDecoder>
#include <QStringList>
#include <QStringEncoder>
#include <pugixml.hpp>
#include <zlib.h>
#include <algorithm>

#include "components/VantComponent.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

// ParseKey can split the result again only when neither part contains "|" itself.
QString UndoComKey(const QString& AGroupPath, const QString& AControlID)
{
    return AGroupPath + QLatin1Char('|') + AControlID;
}

QString UndoComKey(const TVantComponent* ACom)
{
    // No component gives the empty key, which ParseKey rejects because it splits into a single
    // part.
    return ACom ? UndoComKey(ACom->GetGroupPathToRootGroup(), ACom->ID()) : QString();
}

bool ParseKey(const QString& AKey, QString& AGroupPath, QString& AControlID)
{
    // "a|b|c" makes three parts and fails, while "|5" succeeds with an empty path and ID "5".
    // Callers must therefore go by the result, not by whether the path is empty.
    const QStringList parts = AKey.split(QLatin1Char('|'));
    if (parts.size() != 2) {
        AGroupPath.clear();
        AControlID = QStringLiteral("-1");
        return false;
    }
    AGroupPath = parts.at(0);
    AControlID = parts.at(1);
    return true;
}

QByteArray CompressUndoText(const QString& AText)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    const QByteArray raw = encoder.encode(AText);
    // The worst-case size, so the output cannot run out of room. compress2 then sets size to the
    // bytes really written, and the resize below cuts the rest.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int result =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), Z_DEFAULT_COMPRESSION);
    if (result != Z_OK)
        throw TVantException(QStringLiteral("Undo data could not be compressed."));
    out.resize(qsizetype(size));
    return out;
}

QString InflateUndoText(const QByteArray& AData)
{
    const auto broken = [] { return TVantException(QStringLiteral("Broken undo data.")); };
    if (AData.isEmpty())
        return QString();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw broken();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    stream.avail_in = uInt(AData.size());
    // The buffer grows as the data needs, up to the cap.
    QByteArray out(qsizetype(std::min<qint64>(qint64(AData.size()) * 4 + 64, KMaxUndoInflatedBytes)),
                   Qt::Uninitialized);
    qint64 produced = 0;
    bool complete = false;
    // Each turn fills the free part of the buffer. 100 bytes of data start with 464 (100 * 4 +
    // 64), then 928, doubling up to the cap; a buffer full at the cap ends the loop with complete
    // still false.
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= KMaxUndoInflatedBytes)
                break;
            out.resize(qsizetype(std::min<qint64>(qint64(out.size()) * 2, KMaxUndoInflatedBytes)));
        }
        // Set anew on each turn because the resize above may have moved the buffer.
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = uInt(out.size() - produced);
        const int result = inflate(&stream, Z_NO_FLUSH);
        produced = qint64(stream.total_out);
        if (result == Z_STREAM_END) {
            // Bytes left over after the stream's end make the data broken too.
            complete = stream.avail_in == 0;
            break;
        }
        // Stop on an error, and on input that ends before the data does.
        if ((result != Z_OK && result != Z_BUF_ERROR) || (stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    // Runs before the check below, so that a throw does not leak zlib's state.
    inflateEnd(&stream);
    // UTF-16 takes two bytes per unit, so an odd count cannot be a whole text.
    if (!complete || produced % 2 != 0)
        throw broken();
    out.resize(qsizetype(produced));
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(out);
    if (decoder.hasError())
        throw broken();
    return text;
}

QString UndoAssetText(const QString& AControlXml, int* AZOrder)
{
    // Set first, so that text that does not parse still leaves a defined value.
    if (AZOrder)
        *AZOrder = 0;
    pugi::xml_document source;
    const QByteArray utf8 = AControlXml.toUtf8();
    pugi::xml_document asset;
    pugi::xml_node root = asset.append_child("VantAsset");
    if (XmlLoadBounded(source, utf8.constData(), size_t(utf8.size()), pugi::encoding_utf8)) {
        const pugi::xml_node element = source.document_element();
        root.append_copy(element);
        if (AZOrder)
            *AZOrder = XmlAttrInt(element.attribute("zOrder"), 0);
    }
    return XmlNodeText(root);
}

namespace {

// The value as a number: numbers, and texts that read as one.
bool UndoValueAsNumber(const QVariant& AValue, double& ANumber)
{
    // Bool is left out on purpose of the comparison: true against 1 is compared as "true" and "1",
    // and differs.
    switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: {
        bool ok = false;
        ANumber = AValue.toDouble(&ok);
        return ok;
    }
    case QMetaType::QString: {
        bool ok = false;
        ANumber = AValue.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool UndoValueIsText(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return true;
    default:
        return false;
    }
}

} // namespace

bool UndoValuesEqual(const QVariant& A, const QVariant& B)
{
    // 1 and " 1.0 " are equal as numbers. "12px" and 12 are compared as texts, "12px" and "12",
    // because only one side reads as a number.
    double a = 0;
    double b = 0;
    if (UndoValueAsNumber(A, a) && UndoValueAsNumber(B, b))
        return a == b;
    if ((UndoValueIsText(A) || UndoValueAsNumber(A, a)) && (UndoValueIsText(B) || UndoValueAsNumber(B, b)))
        return A.toString() == B.toString();
    return A == B;
}
