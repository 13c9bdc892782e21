/*
 * Holds the user's favourite and recent colours and the expanded sections of the colour drop-down,
 * and converts them to and from XML. Save has SaveToBytes build the whole document in memory and
 * passes the bytes to SaveFileSafely; Load checks the file's size and gives the bytes to
 * LoadFromBytes. The reading helpers report damage by throwing EDamaged, which LoadFromBytes
 * catches and answers by emptying everything. One instance, made on first request, serves the
 * whole process.
 */
#include "editor/inspector/VantColorsManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>
#include <sstream>
#include <pugixml.hpp>

#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/platform/AppUtils.h"

namespace {

// A file of the user's colours is small; anything larger is not one.
constexpr qint64 KMaxColorsFileSize = 8 * 1024 * 1024;

// SaveToBytes writes these names and LoadFromBytes compares against them, so a renamed entry would
// no longer be recognised in files already written.
struct TExpandModeName {
    TUxColorBoxExpandMode Mode;
    const char* Name;
};
// In the order the file lists them.
constexpr TExpandModeName KExpandModeNames[] = {
    {emAdvance, "emAdvance"}, {emFavorite, "emFavorite"}, {emGlobalFavorite, "emGlobalFavorite"}};

// A reading that meets a damaged value.
struct EDamaged {};

void AddColor(pugi::xml_node ANode, const char* AName, TAlphaColor AValue)
{
    if (AValue != 0)
        XmlAddColorAttr(ANode, AName, AValue);
}

void AddRatio(pugi::xml_node ANode, const char* AName, float AValue)
{
    if (AValue != 0)
        XmlAddAttr(ANode, AName, XmlSingleText(AValue));
}

void WriteColors(pugi::xml_node AParent, const char* AName, const QList<TColorValue>& AColors)
{
    pugi::xml_node list = AParent.append_child(AName);
    for (const TColorValue& value : AColors) {
        pugi::xml_node item = list.append_child(AName);
        AddColor(item, "color", value.Color);
        XmlAddAttr(item, "fillKind", EnumValueName(value.FillKind));
        // The child is appended even when every gradient value is 0 and no attribute follows,
        // because ReadColors takes a colour without it for damage.
        pugi::xml_node gradient = item.append_child("gradient");
        AddColor(gradient, "startColor", value.Gradient.Color);
        AddColor(gradient, "endColor", value.Gradient.Color1);
        AddRatio(gradient, "startRatio", value.Gradient.ColorRatio);
        AddRatio(gradient, "endRatio", value.Gradient.ColorRatio1);
        if (value.Gradient.Angle != 0)
            XmlAddAttr(gradient, "angle", value.Gradient.Angle);
    }
}

// A colour attribute: 0 when missing; a value that is no integer is damage.
TAlphaColor ReadColor(const pugi::xml_node& ANode, const char* AName)
{
    const pugi::xml_attribute attr = ANode.attribute(AName);
    if (!attr)
        return 0;
    quint32 value = 0;
    if (!TryXmlUtf8ToColor(attr.value(), value))
        throw EDamaged();
    return value;
}

// A ratio: 0 when missing or no number.
float ReadRatio(const pugi::xml_node& ANode, const char* AName)
{
    float value = 0;
    const pugi::xml_attribute attr = ANode.attribute(AName);
    if (!attr || !TryXmlUtf8ToFloat(attr.value(), value))
        return 0;
    return value;
}

void ReadColors(const pugi::xml_node& AList, QList<TColorValue>& AColors)
{
    // Any element counts as a colour, whatever its name; comments and other node kinds are passed
    // over.
    for (pugi::xml_node item = AList.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        TColorValue value;
        value.Color = ReadColor(item, "color");
        int kind = 0;
        if (!EnumValueFromXmlText(QMetaEnum::fromType<TColorFillKind>(), item.attribute("fillKind").value(), kind))
            throw EDamaged();
        value.FillKind = static_cast<TColorFillKind>(kind);
        const pugi::xml_node gradient = item.child("gradient");
        if (!gradient)
            throw EDamaged();
        value.Gradient.Color = ReadColor(gradient, "startColor");
        value.Gradient.Color1 = ReadColor(gradient, "endColor");
        value.Gradient.ColorRatio = ReadRatio(gradient, "startRatio");
        value.Gradient.ColorRatio1 = ReadRatio(gradient, "endRatio");
        // A missing angle keeps the value a fresh TColorValue has, while text that is no integer
        // is damage.
        if (const pugi::xml_attribute angle = gradient.attribute("angle")) {
            if (!TryXmlUtf8ToInt(angle.value(), value.Gradient.Angle))
                throw EDamaged();
        }
        // Colours read before a damaged one are already in the list by then; the Clear in
        // LoadFromBytes removes them again.
        AColors.append(value);
    }
}

std::unique_ptr<TVantColorsManager>& Instance()
{
    // Holding a pointer rather than the object itself lets FreeColorsManager destroy the manager
    // and GetColorsManager make another later.
    static std::unique_ptr<TVantColorsManager> instance;
    return instance;
}

} // namespace

QString TVantColorsManager::FileName()
{
    return GetConfigPath() + QStringLiteral("/GlobalColors.xml");
}

void TVantColorsManager::Clear()
{
    FFavoriteColors.clear();
    FRecentColors.clear();
    FExpandModes = TUxColorBoxExpandModes();
}

QByteArray TVantColorsManager::SaveToBytes() const
{
    pugi::xml_document doc;
    // With a declaration node present pugixml adds none of its own; its default one would carry no
    // encoding for UTF-8.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Vantplex");
    root.append_attribute("version") = "1.0";
    WriteColors(root, "recentColors", FRecentColors);
    WriteColors(root, "favoriteColors", FFavoriteColors);
    pugi::xml_node modes = root.append_child("expandModes");
    // Walking the table instead of the set gives the same order in every file.
    for (const TExpandModeName& entry : KExpandModeNames)
        if (FExpandModes.Contains(entry.Mode))
            modes.append_child("expandMode").text().set(entry.Name);
    std::ostringstream stream;
    doc.save(stream, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string text = stream.str();
    // The byte array copies the text, so it stays valid after the local string is gone.
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Both lists are filled while the document is being read, behind whatever they held. A missing
// section is not damage; it adds nothing.
bool TVantColorsManager::LoadFromBytes(const QByteArray& ABytes)
{
    pugi::xml_document doc;
    try {
        if (!XmlLoadBounded(doc, ABytes.constData(), size_t(ABytes.size()), pugi::encoding_auto))
            throw EDamaged();
        // Skips the declaration and comments before the root. The root's name and version are not
        // compared.
        const pugi::xml_node root = doc.document_element();
        if (!root)
            throw EDamaged();
        if (const pugi::xml_node recent = root.child("recentColors"))
            ReadColors(recent, FRecentColors);
        if (const pugi::xml_node favorite = root.child("favoriteColors"))
            ReadColors(favorite, FFavoriteColors);
        if (const pugi::xml_node modes = root.child("expandModes")) {
            for (pugi::xml_node mode = modes.first_child(); mode; mode = mode.next_sibling()) {
                if (mode.type() != pugi::node_element)
                    continue;
                // The comparison is exact, including case and spaces. A name not in the table is
                // ignored rather than treated as damage.
                for (const TExpandModeName& entry : KExpandModeNames)
                    if (std::strcmp(mode.child_value(), entry.Name) == 0)
                        FExpandModes.Include(entry.Mode);
            }
        }
        return true;
    } catch (const EDamaged&) {
        // Whatever the file gave is dropped, with what the lists held before.
        Clear();
        return false;
    }
}

void TVantColorsManager::Load()
{
    QFile file(FileName());
    // A missing file leaves the lists and the set as they are, whereas one that cannot be opened
    // or is too large empties them.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly) || file.size() > KMaxColorsFileSize) {
        Clear();
        return;
    }
    // Asks for one byte more than the limit: the size test above relies on what the file reported,
    // and a file that has grown since would otherwise be cut off unnoticed. With a limit of
    // 8388608 bytes, getting 8388609 shows that it is too large.
    const QByteArray bytes = file.read(KMaxColorsFileSize + 1);
    if (bytes.size() > KMaxColorsFileSize) {
        Clear();
        return;
    }
    LoadFromBytes(bytes);
}

bool TVantColorsManager::Save() const
{
    const QString fileName = FileName();
    try {
        // mkpath also succeeds when the folder already exists, so the exception means the folder
        // could not be made.
        if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
            throw EFileSaveError(QStringLiteral("Cannot create the folder of %1").arg(fileName));
        TSafeSaveOptions options;
        options.Checkpoint = QStringLiteral("GlobalColors");
        SaveFileSafely(fileName, SaveToBytes(), options);
        return true;
    } catch (const TVantException& e) {
        qWarning().noquote() << "The user's colours were not saved:" << e.Message();
    } catch (const std::exception& e) {
        qWarning().noquote() << "The user's colours were not saved:" << e.what();
    }
    return false;
}

TVantColorsManager* GetColorsManager()
{
    std::unique_ptr<TVantColorsManager>& instance = Instance();
    // After FreeColorsManager this makes an empty manager; nothing is read from the file until
    // Load is called on it.
    if (!instance)
        instance = std::make_unique<TVantColorsManager>();
    return instance.get();
}

void FreeColorsManager()
{
    Instance().reset();
}
