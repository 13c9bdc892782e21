/*
 * Keeps a page's XML either as a live pugixml tree or, when compact, as LZ4-packed text, and reads
 * and changes the page's settings, guide lines, component positions and links. Compact trades the
 * tree for bytes only after reading them back and comparing; Expand rebuilds the tree on the first
 * access that needs it. Most getters go through ReadRoot or ReadParam, which can answer from a
 * twin tree or from a small head text while the page stays compact, whereas setters go through
 * Root, which expands. Node handles into the tree die when Compact, Load, CreateNew or
 * AdoptRewritten replaces it. Master documents hold a live tree throughout and share just the
 * load, save and link helpers.
 */
#include "project/VantPageDocument.h"

#include "components/VantGroup.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"
#include "project/ProjectIndex.h"
#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"
#include "project/VantPageItem.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>
#include <lz4.h>
#include <lz4hc.h>
#include <new>
#include <optional>
#include <utility>

using namespace ProjectXml;

namespace {

bool IsMobile(TVantPlatform platform)
{
    return platform == MtMobile || platform == MtPad;
}

// Calls AVisit with every element below ARoot, in document order.
template <typename TVisit>
void VisitElementsInOrder(const pugi::xml_node& ARoot, TVisit AVisit)
{
    // The walk uses parent and sibling links instead of recursion, so deep nesting costs no stack.
    // An empty ARoot has no first child and ends it at once.
    pugi::xml_node node = ARoot.first_child();
    while (node) {
        if (node.type() == pugi::node_element)
            AVisit(node);
        // The next step is chosen after the visit, so a visitor may add children to its element.
        // RestoreEmptyTexts does: the walk enters the new text, does not report it, and climbs out
        // again.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbing stops at ARoot, so siblings of ARoot are never visited. That matters when ARoot
        // is an element inside another document.
        while (node != ARoot && !node.next_sibling())
            node = node.parent();
        if (node == ARoot)
            break;
        node = node.next_sibling();
    }
}

// The places (in document order among the elements) of the elements whose only child is an
// empty text, which the page text cannot carry: "<a></a>" reads back as an element without
// one. Nothing when an empty text has siblings.
std::optional<QList<int>> EmptyTextPlaces(const pugi::xml_document& ADocument)
{
    // Each element takes one number, with or without an empty text, and ARoot itself takes none.
    // For a root a (0) with children b (1) and c (2), where only b holds an empty text, the result
    // is the list 1.
    QList<int> places;
    bool mixed = false;
    int place = 0;
    VisitElementsInOrder(ADocument, [&](const pugi::xml_node& AElement) {
        for (pugi::xml_node child = AElement.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_pcdata || *child.value() != 0)
                continue;
            // A place names an element but not a position among its children, so only a sole child
            // can be put back. With siblings the whole result is nothing, and Compact then keeps
            // the tree.
            if (child != AElement.first_child() || child.next_sibling())
                mixed = true;
            else
                places.append(place);
        }
        ++place;
    });
    if (mixed)
        return std::nullopt;
    return places;
}

// Puts the empty texts back by walking in the order EmptyTextPlaces counted in. APlaces must be
// ascending, because a single cursor moves along it, and ADocument must hold nothing but the tree
// read from the text, or the numbers shift.
void RestoreEmptyTexts(const pugi::xml_node& ADocument, const QList<int>& APlaces)
{
    if (APlaces.isEmpty())
        return;
    qsizetype next = 0;
    int place = 0;
    VisitElementsInOrder(ADocument, [&](pugi::xml_node AElement) {
        if (next < APlaces.size() && APlaces.at(next) == place) {
            AElement.append_child(pugi::node_pcdata);
            ++next;
        }
        ++place;
    });
}

// A fingerprint of everything the page text is written from: every node's kind, name and
// value and every attribute's name and value, in document order, with a mark where each
// node's children end. The walk lays them out as one stream (each string with its closing
// zero, which no name or value holds, so the stream reads back to one tree only) and
// hashes it block by block, chained, with two seeds.
class TTreePrinter {
public:
    // Walks the tree without recursion and returns the two hashes. The members are not reset
    // afterwards, so one printer serves one tree; callers make a fresh one each time.
    std::pair<size_t, size_t> Print(const pugi::xml_document& ADocument)
    {
        for (pugi::xml_node node = ADocument.first_child(); node;) {
            PutNode(node);
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            // Reached when a node has no children: its own end mark comes first, then one for each
            // ancestor that ends with it. For an a holding only b the marks are N (a), N (b), E
            // (b), E (a). The document itself gets none.
            Put('E');
            while (!node.next_sibling()) {
                node = node.parent();
                if (node == ADocument)
                    break;
                Put('E');
            }
            node = node == ADocument ? pugi::xml_node() : node.next_sibling();
        }
        Flush();
        // The length is mixed into the first hash, so that the result depends on the stream's size
        // as well as on its blocks.
        return {FA ^ FLength, FB};
    }

private:
    void PutNode(const pugi::xml_node& ANode)
    {
        Put('N');
        // pugixml's node types run from 0 to 8, so the kind is one digit and the stream needs no
        // separator after it.
        Put(char('0' + ANode.type()));
        PutString(ANode.name());
        PutString(ANode.value());
        for (pugi::xml_attribute attr = ANode.first_attribute(); attr; attr = attr.next_attribute()) {
            Put('A');
            PutString(attr.name());
            PutString(attr.value());
        }
    }
    void Put(char AChar)
    {
        if (FUsed == sizeof(FBuffer))
            Flush();
        FBuffer[FUsed++] = AChar;
    }
    void PutString(const char* AText)
    {
        // The closing zero is counted in, which keeps a name "ab" with value "c" apart from a name
        // "a" with value "bc". A string longer than the room left is spread over several blocks.
        size_t size = std::strlen(AText) + 1;
        while (size > 0) {
            if (FUsed == sizeof(FBuffer))
                Flush();
            const size_t part = std::min(size, sizeof(FBuffer) - FUsed);
            std::memcpy(FBuffer + FUsed, AText, part);
            FUsed += part;
            AText += part;
            size -= part;
        }
    }
    // Apart from the last one, blocks are hashed only when full, so the cuts depend on the stream
    // alone and equal trees give equal hashes. Each hash is the seed of the next block, which
    // makes the order of the blocks count.
    void Flush()
    {
        FA = qHashBits(FBuffer, FUsed, FA);
        FB = qHashBits(FBuffer, FUsed, FB);
        FLength += FUsed;
        FUsed = 0;
    }

    // 32768 bytes inside the object itself, so a temporary printer takes them from the stack.
    char FBuffer[1 << 15];
    size_t FUsed = 0;
    size_t FLength = 0;
    size_t FA = 0x6a09e667f3bcc908u;
    size_t FB = 0xbb67ae8584caa73bu;
};

// The page text a compact document keeps: the tree written without indentation, line ends
// or declaration (a fifth less to unpack and to read than the page file), which reads back
// to the same tree.
class TTextWriter : public pugi::xml_writer {
public:
    explicit TTextWriter(QByteArray& AOut) : FOut(AOut) {}
    void write(const void* AData, size_t ASize) override
    {
        FOut.append(static_cast<const char*>(AData), qsizetype(ASize));
    }

private:
    QByteArray& FOut;
};

// Prints the top-level nodes one by one, since saving the document as a whole would bring back a
// declaration. The text is UTF-8, the encoding named by the functions that read it back.
QByteArray KeptText(const pugi::xml_document& ADocument)
{
    QByteArray text;
    TTextWriter writer(text);
    for (pugi::xml_node child : ADocument.children())
        if (child.type() != pugi::node_declaration)
            child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return text;
}

// Text packed to keep: its size (4 bytes, most significant first), then one LZ4 block.
// The packed bytes never leave this process, so they carry no checksum: the block's own
// structure and the size are checked when they are unpacked. Every later load of a kept
// page unpacks it, so it is packed for unpacking speed: LZ4's high-compression level 3
// packs a page about as fast as deflate did, a little smaller, and unpacks it more than
// ten times as fast as inflate.
QByteArray PackBytes(const QByteArray& ABytes)
{
    // LZ4 counts in int and accepts no more than this. An empty result means that nothing was
    // packed, and Compact then keeps the tree.
    if (ABytes.size() > LZ4_MAX_INPUT_SIZE)
        return QByteArray();
    const int bound = LZ4_compressBound(int(ABytes.size()));
    QByteArray packed(qsizetype(bound) + 4, Qt::Uninitialized);
    // A text of 300 bytes starts with 00 00 01 2C. The size has to be stored because an LZ4 block
    // does not tell how long its text was.
    qToBigEndian(quint32(ABytes.size()), packed.data());
    const int size = LZ4_compress_HC(ABytes.constData(), packed.data() + 4, int(ABytes.size()), bound, 3);
    if (size <= 0)
        return QByteArray();
    packed.resize(qsizetype(size) + 4);
    // The bound leaves room for the worst case: a kept page keeps only its bytes.
    packed.squeeze();
    return packed;
}

// APacked must come from a successful PackBytes: the four size bytes are read without checking
// that they are there.
size_t PackedSize(const QByteArray& APacked)
{
    return qFromBigEndian<quint32>(APacked.constData());
}

// Unpacks into ABuffer, which holds PackedSize bytes: the whole block, to its last byte,
// and exactly that many bytes.
bool UnpackBytes(const QByteArray& APacked, void* ABuffer)
{
    // The size comes from the bytes and is passed on as an int, so a value beyond int is refused
    // before the cast could turn it negative.
    const size_t expected = PackedSize(APacked);
    if (expected > size_t(std::numeric_limits<int>::max()))
        return false;
    // LZ4 returns the number of bytes written, or a negative number for a malformed block.
    // Comparing with the expected size catches both that and a block that is too short.
    return LZ4_decompress_safe(APacked.constData() + 4, static_cast<char*>(ABuffer), int(APacked.size() - 4),
                               int(expected)) == int(expected);
}

// The packed text, unpacked into a buffer of pugixml's allocation (one byte over), which
// the caller frees or hands to a document; its size in ASize.
void* UnpackKept(const QByteArray& APacked, size_t& ASize)
{
    ASize = PackedSize(APacked);
    // A document that takes a buffer over frees it with pugixml's deallocation function, so the
    // memory must come from the matching allocation function. The extra byte also keeps the
    // request above zero for an empty text.
    void* buffer = pugi::get_memory_allocation_function()(ASize + 1);
    if (!buffer)
        throw std::bad_alloc();
    // The caller never receives the buffer when this throws, so it is freed here first.
    if (!UnpackBytes(APacked, buffer)) {
        pugi::get_memory_deallocation_function()(buffer);
        throw TVantException(QStringLiteral("The kept page can not be read."));
    }
    return buffer;
}

// Reads packed text with the empty texts at APlaces into ADocument. The text is unpacked
// straight into a buffer that the tree takes over and reads in place. It was written from
// a tree of this document, so it needs none of the checks of bytes read from a file.
void ReadKept(const QByteArray& APacked, const QList<int>& APlaces, pugi::xml_document& ADocument)
{
    size_t size = 0;
    void* buffer = UnpackKept(APacked, size);
    // The document owns the buffer from this call on, also when parsing fails, so it must not be
    // freed here.
    if (!ADocument.load_buffer_inplace_own(buffer, size, pugi::parse_default, pugi::encoding_utf8))
        throw EFormatError(QStringLiteral("The kept page can not be read."));
    RestoreEmptyTexts(ADocument, APlaces);
}

// Reads packed text with the empty texts at APlaces under APlace (an element of another
// document), into a tree of that document the same as ReadKept's; whether it was. The
// place's document copies the text and keeps the copy for as long as it lives.
bool ReadKeptUnder(const QByteArray& APacked, const QList<int>& APlaces, pugi::xml_node APlace)
{
    size_t size = 0;
    void* buffer = UnpackKept(APacked, size);
    // APlace must be empty beforehand: the places are counted from its first element, and a failed
    // parse is undone by removing all its children. The empty place lets ControlsForLoad fall back
    // to the document's own tree.
    const bool read = APlace.append_buffer(buffer, size, pugi::parse_default, pugi::encoding_utf8);
    pugi::get_memory_deallocation_function()(buffer);
    if (read)
        RestoreEmptyTexts(APlace, APlaces);
    else
        while (const pugi::xml_node partial = APlace.first_child())
            APlace.remove_child(partial);
    return read;
}

// Reads a head's text (KeptHead) with the empty texts at APlaces into ADocument.
bool ReadHead(const QByteArray& AText, const QList<int>& APlaces, pugi::xml_document& ADocument)
{
    // Reads from a copy, unlike ReadKept, because the same head text serves many getters and must
    // stay unchanged.
    if (!ADocument.load_buffer(AText.constData(), size_t(AText.size()), pugi::parse_default, pugi::encoding_utf8))
        return false;
    RestoreEmptyTexts(ADocument, APlaces);
    return true;
}

// ATree with its root's first "controls" element emptied (no attributes, no children), as
// text written like the kept text, and the places of its empty texts: what a page kept as
// ATree becomes when its components are written anew, without reading it back. Nothing
// when ATree has no "controls" element or the text would not read back to that tree.
bool KeptHead(const pugi::xml_document& ATree, QByteArray& AText, QList<int>& AEmptyTexts)
{
    // Rebuilds the root by hand and copies everything around it, so attributes and children keep
    // their order. Getters can then read page settings from a text whose size does not grow with
    // the number of components.
    const pugi::xml_node root = ATree.document_element();
    const pugi::xml_node controls = root.child("controls");
    if (!controls)
        return false;
    pugi::xml_document head;
    for (const pugi::xml_node& top : ATree.children()) {
        if (top != root) {
            head.append_copy(top);
            continue;
        }
        pugi::xml_node copy = head.append_child(root.name());
        for (const pugi::xml_attribute& attr : root.attributes())
            copy.append_copy(attr);
        for (const pugi::xml_node& child : root.children()) {
            // Compares handles, not names: only the first "controls" is emptied, and a second one
            // would be copied in full.
            if (child == controls)
                copy.append_child(controls.name());
            else
                copy.append_copy(child);
        }
    }
    std::optional<QList<int>> emptyTexts = EmptyTextPlaces(head);
    if (!emptyTexts)
        return false;
    QByteArray text = KeptText(head);
    pugi::xml_document reread;
    // The head is proved the way Compact proves the page: it is read back, given its empty texts,
    // and compared by fingerprint. A mismatch only costs the shortcut, as the page can still be
    // kept without a head.
    if (!ReadHead(text, *emptyTexts, reread) || TTreePrinter().Print(reread) != TTreePrinter().Print(head))
        return false;
    AText = std::move(text);
    AEmptyTexts = std::move(*emptyTexts);
    return true;
}

QString DocumentText(const pugi::xml_document* doc)
{
    QByteArray bytes = SaveDocument(*doc, false);
    return QString::fromUtf8(bytes);
}

} // namespace

// Takes only the links that sit directly in a component's own controlProperties, so a link of a
// nested component is reported with that component's ID, not with the outer one's. The procedure
// may edit the link it gets but must not remove it, because the loop steps on from that node.
void TraversalControlLinks(const pugi::xml_node& controls, const TLinkTraversalProc& proc)
{
    if (!controls)
        return;
    for (const pugi::xml_node& control : Descendants(controls, "control")) {
        const QString comID = XmlAttrText(control.attribute("controlID"));
        const pugi::xml_node links = control.child("controlProperties").child("links");
        if (!links)
            continue;
        for (pugi::xml_node link : links.children("link"))
            if (proc)
                proc(comID, link);
    }
}

// ---------------------------------------------------------------------------------
// TVantBasePageDocument

TVantBasePageDocument::TVantBasePageDocument(TVantPage* page)
    : FPage(page), FXmlDocument(std::make_unique<pugi::xml_document>())
{
}

TVantBasePageDocument::~TVantBasePageDocument() = default;

void TVantBasePageDocument::CreateNew(const TVantProjectParams& params)
{
    // The kept bytes describe the page being replaced. Left in place, they would still count as a
    // source for a later Compact or rewrite.
    DropKept();
    FXmlDocument = std::make_unique<pugi::xml_document>();
    FXmlDocument->load_string("<vantup><controls/></vantup>");
    pugi::xml_node root = Root();
    XmlSetAttr(root, "version", CurrentPageVersion);
    SetEnumAttr(root, "platform", params.VantPlatform);
    XmlSetAttr(root, "defaultW", QString::number(params.FDefaultPageSize.width()));
    XmlSetAttr(root, "defaultH", QString::number(params.FDefaultPageSize.height()));
    SetEnumAttr(root, "from", FmLocal);
    // Only phone and pad pages carry an orientation and a scale; on other platforms the getters
    // return their defaults, portrait and 0.
    if (IsMobile(params.VantPlatform)) {
        SetEnumAttr(root, "screenOrientation", params.ScreenOrientation);
        XmlSetAttr(root, "mobileScreenScale", XmlSingleText(params.PageScale));
    }
    // These setters need the root and its platform to be there already: SetFontSize with 0 picks
    // its fallback by platform. The first one that stores a value creates "param" behind
    // "controls".
    SetBackgroundColor(params.BackgroundColor);
    SetFontSize(params.DefaultFontSize);
    SetFontFamily(params.DefaultFontFamily);
}

// Throws when the bytes can not be read or break the component limits. The former page is dropped
// before parsing, so after an exception it is no longer there.
void TVantBasePageDocument::Load(const QByteArray& stream)
{
    DropKept();
    FXmlDocument = std::make_unique<pugi::xml_document>();
    LoadDocument(*FXmlDocument, stream);
    CheckComItemsLimits(*FXmlDocument);
}

QByteArray TVantBasePageDocument::ExtractStream() const
{
    if (IsCompact()) {
        // Written from the tree read back, which is written as the tree kept was; the
        // document stays compact.
        pugi::xml_document kept;
        ReadKept(FKeptBytes, FKeptEmptyTexts, kept);
        return SaveDocument(kept, true);
    }
    return SaveDocument(*FXmlDocument, true);
}

// Unlike ExtractStream this expands the document and leaves it expanded.
QString TVantBasePageDocument::WriteToString() const
{
    Expand();
    return DocumentText(FXmlDocument.get());
}

// Forgets the bytes and all that was derived from them, but leaves FXmlDocument alone. While the
// document is compact the bytes are its only content, so callers must hold a live tree or set a
// new one right after. Raising the serial makes trees handed out by TreeToRewrite stale.
void TVantBasePageDocument::DropKept()
{
    FTwinRoot = pugi::xml_node();
    FKeptBytes = QByteArray();
    FKeptEmptyTexts.clear();
    FKeptPrint = TPrint();
    FKeptHead = QByteArray();
    FKeptHeadEmptyTexts.clear();
    ++FKeptSerial;
    FKeptWithinLimits = false;
    FUntouchedWithinLimits = false;
}

// Trades the live tree for packed text, provided the text is shown to read back to the same page.
// Each early return after DropKept leaves the tree live and the document simply not compact. On
// success all node handles into the tree become invalid.
void TVantBasePageDocument::Compact()
{
    if (IsCompact())
        return;
    const auto [printA, printB] = TTreePrinter().Print(*FXmlDocument);
    const TPrint print{printA, printB};
    // Nothing changed since the tree was read from the kept bytes: they stand.
    if (!FKeptBytes.isEmpty() && print == FKeptPrint) {
        // The head and the serial stand along with the bytes, so a tree taken earlier from
        // TreeToRewrite can still be adopted.
        FXmlDocument.reset();
        FUntouchedWithinLimits = false;
        return;
    }
    DropKept();
    std::optional<QList<int>> emptyTexts = EmptyTextPlaces(*FXmlDocument);
    if (!emptyTexts)
        return;
    const QByteArray text = KeptText(*FXmlDocument);
    // Reading drops what the text cannot carry (text of white space only, for one): only
    // text that reads back, with the empty texts put back, to the very same document, or
    // at least to one written as the same page file, takes its place.
    pugi::xml_document reread;
    if (!XmlLoadBounded(reread, text.constData(), size_t(text.size()), pugi::encoding_utf8))
        return;
    // Has to come before the fingerprint: without the empty texts the reread tree would differ
    // from the original.
    RestoreEmptyTexts(reread, *emptyTexts);
    const auto [rereadA, rereadB] = TTreePrinter().Print(reread);
    const TPrint rereadPrint{rereadA, rereadB};
    // The costly comparison of whole page files runs only when the fingerprints differ, as they do
    // when the tree has a declaration, which KeptText leaves out.
    if (rereadPrint != print && SaveDocument(reread, true) != SaveDocument(*FXmlDocument, true))
        return;
    QByteArray packed = PackBytes(text);
    if (packed.isEmpty())
        return;
    // Whether the tree the bytes read back to is within the component limits: while it is
    // not changed, loading its components need not walk it again. Empty texts make no
    // element.
    bool withinLimits = true;
    try {
        CheckComItemsLimits(reread);
    } catch (const EFormatError&) {
        withinLimits = false;
    }
    QByteArray head;
    QList<int> headEmptyTexts;
    // Built from the reread tree, so that the head agrees with what Expand will produce. Without a
    // head the getters and ControlsToRewrite work on the expanded tree.
    if (!KeptHead(reread, head, headEmptyTexts))
        head.clear();
    // The tree is given up only here, after the last step that can refuse. What follows just moves
    // the finished results into place.
    FXmlDocument.reset();
    FUntouchedWithinLimits = false;
    FKeptBytes = std::move(packed);
    FKeptEmptyTexts = std::move(*emptyTexts);
    // What the bytes read back to, as Expand reads them.
    FKeptPrint = rereadPrint;
    FKeptWithinLimits = withinLimits;
    FKeptHead = std::move(head);
    FKeptHeadEmptyTexts = std::move(headEmptyTexts);
    ++FKeptSerial;
}

// Rebuilds the tree and keeps the bytes, so that a Compact without changes in between costs one
// fingerprint and no packing. It is const because it changes the form of the page, not its
// content.
void TVantBasePageDocument::Expand() const
{
    if (!IsCompact())
        return;
    // Read aside first: if this throws, the document is still compact and its bytes are intact.
    auto document = std::make_unique<pugi::xml_document>();
    ReadKept(FKeptBytes, FKeptEmptyTexts, *document);
    FXmlDocument = std::move(document);
    // From now on the live tree can change, and a twin would go on showing the old state.
    FTwinRoot = pugi::xml_node();
    // Nothing has a handle to the new tree yet.
    FUntouchedWithinLimits = FKeptWithinLimits;
}

pugi::xml_node TVantBasePageDocument::GetRootNode() const
{
    const pugi::xml_node root = Root();
    // The caller can add components through the handle, so the promise about the limits ends here.
    // It must be cleared after Root(), because expanding inside Root() sets it.
    FUntouchedWithinLimits = false;
    return root;
}

pugi::xml_node TVantBasePageDocument::GetControlsData() const
{
    return GetRootNode().child("controls");
}

// Creates "param" when it is missing and, like GetRootNode, ends the promise about the limits
// because the handle leaves the class.
pugi::xml_node TVantBasePageDocument::GetParamData()
{
    const pugi::xml_node param = ParamData();
    FUntouchedWithinLimits = false;
    return param;
}

pugi::xml_document* TVantBasePageDocument::XmlDocument() const
{
    Expand();
    FUntouchedWithinLimits = false;
    return FXmlDocument.get();
}

// Gives the components for loading and tells whether the limit check can be skipped. With a twin
// place, a compact page is read there and stays compact; otherwise, or if that reading fails, the
// document's own tree is expanded and used. ATwinControls stays null in the second case.
pugi::xml_node TVantBasePageDocument::ControlsForLoad(bool& AWithinLimits, pugi::xml_node ATwinPlace,
                                                      pugi::xml_node* ATwinControls) const
{
    if (ATwinControls)
        *ATwinControls = pugi::xml_node();
    // After success FTwinRoot points into a document this object does not own and answers ReadRoot
    // until ReleaseTwin, Expand, AdoptRewritten or DropKept clears it.
    if (ATwinPlace && ATwinControls && IsCompact() && ReadKeptUnder(FKeptBytes, FKeptEmptyTexts, ATwinPlace)) {
        // The tree stays compact: the reading stands in for it, untouched as it is.
        FTwinRoot =
            ATwinPlace.find_child([](const pugi::xml_node& AChild) { return AChild.type() == pugi::node_element; });
        *ATwinControls = FTwinRoot.child("controls");
        AWithinLimits = FKeptWithinLimits;
        return *ATwinControls;
    }
    const pugi::xml_node controls = Controls();
    // Taken after Controls(), whose Expand may have just set it, and cleared at once because the
    // returned handle can be used to change the tree.
    AWithinLimits = FUntouchedWithinLimits;
    FUntouchedWithinLimits = false;
    return controls;
}

// For use inside the class: it expands, so the handle is good for writing, and it leaves the flag
// about the limits as Expand set it.
pugi::xml_node TVantBasePageDocument::Root() const
{
    Expand();
    return FXmlDocument->document_element();
}

pugi::xml_node TVantBasePageDocument::Controls() const
{
    return Root().child("controls");
}

bool TVantBasePageDocument::RewritesControlsUnread() const
{
    return IsCompact() && !FKeptHead.isEmpty();
}

// Returns "controls" for a caller about to write all components anew. From the head it comes
// empty, without attributes such as controlCount; on the other path it still holds the old
// components, so the caller must replace them itself.
pugi::xml_node TVantBasePageDocument::ControlsToRewrite()
{
    quint64 kept = 0;
    if (std::unique_ptr<pugi::xml_document> tree = TreeToRewrite(kept); tree && AdoptRewritten(tree, kept))
        return FXmlDocument->document_element().child("controls");
    return XmlForceChild(GetRootNode(), "controls");
}

// Hands out the page without its components as a separate tree, to be filled before AdoptRewritten
// takes it. AKept records which kept bytes it belongs to. Null means that there is no head to
// start from.
std::unique_ptr<pugi::xml_document> TVantBasePageDocument::TreeToRewrite(quint64& AKept) const
{
    AKept = FKeptSerial;
    if (!RewritesControlsUnread())
        return nullptr;
    auto tree = std::make_unique<pugi::xml_document>();
    if (!ReadHead(FKeptHead, FKeptHeadEmptyTexts, *tree))
        return nullptr;
    return tree;
}

bool TVantBasePageDocument::AdoptRewritten(std::unique_ptr<pugi::xml_document>& ATree, quint64 AKept)
{
    // Refuses when the page was expanded meanwhile, since its live tree may hold changes, or when
    // the bytes are different ones. If the tree was taken at serial 7 and the page was then
    // expanded, edited and compacted, DropKept and Compact have raised the serial to 9. A refused
    // tree stays with the caller.
    if (!ATree || !IsCompact() || AKept != FKeptSerial)
        return false;
    FXmlDocument = std::move(ATree);
    // The twin was read from the old bytes and shows the components that were just replaced.
    FTwinRoot = pugi::xml_node();
    FUntouchedWithinLimits = false;
    return true;
}

// To be called before the document holding the twin is freed or changed, because ReadRoot hands
// out FTwinRoot without a check.
void TVantBasePageDocument::ReleaseTwin() const
{
    FTwinRoot = pugi::xml_node();
}

// Picks the cheapest source: the twin, then the head, then the expanded tree. The node is for
// reading only, as changes to a twin or head would not reach the page, and AHead must outlive it.
// The head's "controls" is empty, so anything about components must be read through Controls().
pugi::xml_node TVantBasePageDocument::ReadRoot(pugi::xml_document& AHead) const
{
    if (FTwinRoot)
        return FTwinRoot;
    if (IsCompact() && !FKeptHead.isEmpty() && ReadHead(FKeptHead, FKeptHeadEmptyTexts, AHead))
        return AHead.document_element();
    return Root();
}

pugi::xml_node TVantBasePageDocument::ReadParam(pugi::xml_document& AHead)
{
    // The condition keeps ReadRoot from expanding the page here. When the source has no "param",
    // ParamData below expands the page and adds an empty one.
    if (FTwinRoot || (IsCompact() && !FKeptHead.isEmpty()))
        if (const pugi::xml_node param = ReadRoot(AHead).child("param"))
            return param;
    return ParamData();
}

pugi::xml_node TVantBasePageDocument::ParamData()
{
    pugi::xml_node root = Root();
    pugi::xml_node param = root.child("param");
    if (param)
        return param;
    // A new "param" goes right behind "controls", or to the end of the root if there is none.
    if (pugi::xml_node controls = root.child("controls"))
        return root.insert_child_after("param", controls);
    return root.append_child("param");
}

QSize TVantBasePageDocument::GetPageSize() const
{
    pugi::xml_document head;
    const pugi::xml_node root = ReadRoot(head);
    return QSize(ReadInt(root, "measureW", 0), ReadInt(root, "measureH", 0));
}

void TVantBasePageDocument::SetPageSize(const QSize& value)
{
    pugi::xml_node root = Root();
    XmlSetAttr(root, "measureW", QString::number(value.width()));
    XmlSetAttr(root, "measureH", QString::number(value.height()));
}

void TVantBasePageDocument::SetPageVersion(const QString& value)
{
    XmlSetAttr(Root(), "version", value);
}

QString TVantBasePageDocument::GetPageVersion() const
{
    pugi::xml_document head;
    return XmlAttrText(ReadRoot(head).attribute("version"));
}

QSize TVantBasePageDocument::GetPageRatio() const
{
    pugi::xml_document head;
    const pugi::xml_node root = ReadRoot(head);
    return QSize(ReadInt(root, "wRatio", 0), ReadInt(root, "hRatio", 0));
}

void TVantBasePageDocument::SetPageRatio(const QSize& value)
{
    pugi::xml_node root = Root();
    XmlSetAttr(root, "wRatio", QString::number(value.width()));
    XmlSetAttr(root, "hRatio", QString::number(value.height()));
}

TVantScreenOrientation TVantBasePageDocument::GetScreenOrientation() const
{
    pugi::xml_document head;
    return ReadEnum(ReadRoot(head), "screenOrientation", MoPortrait);
}

void TVantBasePageDocument::SetScreenOrientation(TVantScreenOrientation value)
{
    SetEnumAttr(Root(), "screenOrientation", value);
}

TVantPlatform TVantBasePageDocument::GetVantPlatform() const
{
    pugi::xml_document head;
    return ReadEnum(ReadRoot(head), "platform", MtMobile);
}

void TVantBasePageDocument::SetVantPlatform(TVantPlatform value)
{
    SetEnumAttr(Root(), "platform", value);
}

TVantProjectSourceFrom TVantBasePageDocument::GetPageFrom() const
{
    pugi::xml_document head;
    return ReadEnum(ReadRoot(head), "from", FmLocal);
}

void TVantBasePageDocument::SetPageFrom(TVantProjectSourceFrom value)
{
    SetEnumAttr(Root(), "from", value);
}

float TVantBasePageDocument::GetMobilePageScale() const
{
    pugi::xml_document head;
    return static_cast<float>(ReadDecimal(ReadRoot(head), "mobileScreenScale", 0));
}

void TVantBasePageDocument::SetMobilePageScale(float value)
{
    XmlSetAttr(Root(), "mobileScreenScale", XmlSingleText(value));
}

// Reads four numbers as left, top, right and bottom, with or without brackets. "(10,20,110,220)"
// gives a rectangle at 10,20 that is 100 wide and 200 high. A missing value, another count of
// parts or an unreadable number gives an empty rectangle.
QRectF TVantBasePageDocument::GetClipArea() const
{
    pugi::xml_document head;
    QString text = XmlAttrText(ReadRoot(head).attribute("clipArea")).trimmed();
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2);
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRectF();
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toDouble(&ok);
        if (!ok)
            return QRectF();
    }
    return QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
}

// Writes the edges, not width and height, in the form GetClipArea reads.
void TVantBasePageDocument::SetClipArea(const QRectF& value)
{
    XmlSetAttr(Root(), "clipArea",
               QStringLiteral("(%1,%2,%3,%4)")
                   .arg(XmlSingleText(static_cast<float>(value.left())), XmlSingleText(static_cast<float>(value.top())),
                        XmlSingleText(static_cast<float>(value.right())),
                        XmlSingleText(static_cast<float>(value.bottom()))));
}

QSize TVantBasePageDocument::GetDefaultPageSize() const
{
    pugi::xml_document head;
    const pugi::xml_node root = ReadRoot(head);
    return QSize(ReadInt(root, "defaultW", 0), ReadInt(root, "defaultH", 0));
}

void TVantBasePageDocument::SetDefaultPageSize(const QSize& value)
{
    pugi::xml_node root = Root();
    XmlSetAttr(root, "defaultW", QString::number(value.width()));
    XmlSetAttr(root, "defaultH", QString::number(value.height()));
}

// A value of 0 means no colour of its own: the element is removed, and "param" is not created just
// for that.
void TVantBasePageDocument::SetBackgroundColor(TAlphaColor value)
{
    if (value != 0) {
        SetText(ForceChild(ParamData(), "backgroundColor"), QString::number(value));
        return;
    }
    pugi::xml_node param = Root().child("param");
    if (param)
        param.remove_child("backgroundColor");
}

TAlphaColor TVantBasePageDocument::GetBackgroundColor()
{
    TAlphaColor color = 0;
    pugi::xml_document head;
    // Masking to 32 bits also accepts colours stored as negative numbers: -1 becomes 0xFFFFFFFF.
    if (const std::optional<qint64> value = XmlElementInteger(ReadParam(head).child("backgroundColor")))
        color = static_cast<TAlphaColor>(static_cast<quint64>(*value) & 0xFFFFFFFFu);
    // Only fully opaque colours count. 0xFF336699 is returned as it is, while 0x80336699 is
    // treated as not set and gives way to the project's colour, or to white if that is 0 or there
    // is no project.
    if ((color >> 24) != 0xFF)
        color = 0;
    if (color == 0 && FPage && FPage->GetDocument())
        color = FPage->GetDocument()->ProjectParam.Params.BackgroundColor;
    return color == 0 ? 0xFFFFFFFFu : color;
}

// Stores the size and pushes it into the texts that follow the default. With 0 the page has no
// size of its own: the element goes, and the texts get 14 on phone and pad or 12 elsewhere.
void TVantBasePageDocument::SetFontSize(int value)
{
    const int effective = value != 0 ? value : (IsMobile(GetVantPlatform()) ? 14 : 12);
    if (value != 0) {
        SetText(ForceChild(ParamData(), "fontSize"), QString::number(value));
    } else if (pugi::xml_node param = Root().child("param")) {
        param.remove_child("fontSize");
    }
    const QString sizeText = QString::number(effective);
    const pugi::xml_node root = Root();
    // Text sizes come in two forms, as an element with a sibling switch and, below, as attributes
    // of "textSet". In both a missing switch means that the text follows the default; only an
    // explicit false keeps its own size.
    for (pugi::xml_node textSize : Descendants(root, "textSize")) {
        const pugi::xml_node useDefault = textSize.parent().child("useDefaultTextSize");
        if (!useDefault || ParseBool(Text(useDefault)).value_or(true))
            SetText(textSize, sizeText);
    }
    for (pugi::xml_node textSet : Descendants(root, "textSet")) {
        if (ReadBool(textSet, "useDefaultTextSize", true))
            XmlSetAttr(textSet, "textSize", sizeText);
    }
}

// Returns 0 when the page has no size of its own; the 14 or 12 that SetFontSize then uses is
// written to the texts only.
int TVantBasePageDocument::GetFontSize()
{
    pugi::xml_document head;
    const std::optional<qint64> value = XmlElementInteger(ReadParam(head).child("fontSize"));
    return value ? static_cast<int>(*value) : 0;
}

void TVantBasePageDocument::SetRemark(const QString& value)
{
    SetText(ForceChild(ParamData(), "remark"), value);
}

QString TVantBasePageDocument::GetRemark()
{
    pugi::xml_document head;
    return Text(ReadParam(head).child("remark"));
}

QString TVantBasePageDocument::GetID() const
{
    pugi::xml_document head;
    return XmlAttrText(ReadRoot(head).attribute("ID"));
}

void TVantBasePageDocument::SetID(const QString& value)
{
    XmlSetAttr(Root(), "ID", value);
}

QString TVantBasePageDocument::GetFontFamily()
{
    pugi::xml_document head;
    return Text(ReadParam(head).child("fontFamily"));
}

// Overwrites the family of each "textSet" on the page; unlike the size, there is no switch by
// which a text keeps its own.
void TVantBasePageDocument::SetFontFamily(const QString& value)
{
    SetText(ForceChild(ParamData(), "fontFamily"), value);
    for (pugi::xml_node textSet : Descendants(Root(), "textSet"))
        XmlSetAttr(textSet, "textFontFamily", value);
}

// Goes through Controls and so expands a compact page, because the head's "controls" has lost its
// attributes.
int TVantBasePageDocument::GetComponentCount() const
{
    return ReadInt(Controls(), "controlCount", 0);
}

void TVantBasePageDocument::SetComponentCount(int value)
{
    XmlSetAttr(ForceChild(Root(), "controls"), "controlCount", QString::number(value));
}

// Nothing means that the page has no "guideLines" element; an empty list means that it has one
// without lines.
std::optional<QList<TGuideLineValue>> TVantBasePageDocument::GetGuideLineValueList()
{
    pugi::xml_document head;
    const pugi::xml_node guideLines = ReadParam(head).child("guideLines");
    if (!guideLines)
        return std::nullopt;
    QList<TGuideLineValue> list;
    for (const pugi::xml_node& line : Descendants(guideLines, "guideLine")) {
        TGuideLineValue value;
        value.IsHori = ReadBool(line, "isHori", true);
        value.IsLocked = ReadBool(line, "isLocked", false);
        value.Value = static_cast<float>(ReadDecimal(line, "value", 0));
        list.append(value);
    }
    return list;
}

// Replaces all lines. The element stays even for a null list, so the getter then returns a list
// instead of nothing.
void TVantBasePageDocument::SetGuideLineValueList(const QList<TGuideLineValue>* value)
{
    pugi::xml_node guideLines = ForceChild(ParamData(), "guideLines");
    XmlClearNode(guideLines);
    if (!value)
        return;
    for (const TGuideLineValue& line : *value) {
        pugi::xml_node element = guideLines.append_child("guideLine");
        XmlSetAttr(element, "isLocked", XmlBoolText(line.IsLocked));
        XmlSetAttr(element, "isHori", XmlBoolText(line.IsHori));
        XmlSetAttr(element, "value", XmlSingleText(line.Value));
    }
}

// Scales position and size of the components, nested ones included, and rounds to whole numbers: x
// = 10 at scale 1.32 becomes 13. A missing attribute counts as 0 and is written as such.
void TVantBasePageDocument::ProportionScaling(float scale)
{
    static const char* const names[] = {"x", "y", "w", "h"};
    for (pugi::xml_node control : Descendants(Root(), "control")) {
        double values[4];
        bool readable = true;
        for (int i = 0; i < 4 && readable; ++i) {
            const pugi::xml_attribute attr = control.attribute(names[i]);
            const std::optional<double> v = attr ? ParseDecimal(QString::fromUtf8(attr.value())) : 0.0;
            readable = v.has_value();
            values[i] = v.value_or(0);
        }
        // All four values are read before one is written, so a component with an unreadable number
        // stays as it was instead of being scaled in part.
        if (!readable)
            continue;
        for (int i = 0; i < 4; ++i)
            XmlSetAttr(control, names[i], QString::number(RoundHalfEven(values[i] * scale)));
    }
}

// Bounds of the top-level components, always including the origin because all four edges start at
// 0. A single component at 50,40 of size 100 by 20 gives 0,0 to 150,60; one at x = -30 moves the
// left edge to -30.
QRectF TVantBasePageDocument::GetValidRectWithXML() const
{
    double left = 0, top = 0, right = 0, bottom = 0;
    const pugi::xml_node controls = Controls();
    for (pugi::xml_node control : controls.children()) {
        if (control.type() != pugi::node_element)
            continue;
        const double x = ReadDecimal(control, "x", 0);
        const double y = ReadDecimal(control, "y", 0);
        double w = ReadDecimal(control, "w", 0);
        double h = ReadDecimal(control, "h", 0);
        // A width or height of 0 or none falls back to the measured one.
        if (w == 0)
            w = ReadDecimal(control, "measuredW", 0);
        if (h == 0)
            h = ReadDecimal(control, "measuredH", 0);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + h);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Sets the measured and the default size to the same rounded value; the components are moved with
// that value too, so both agree.
void TVantBasePageDocument::AdjustPageSize(const QSizeF& size, bool isForceComsInView)
{
    const QSize rounded(RoundHalfEven(size.width()), RoundHalfEven(size.height()));
    SetPageSize(rounded);
    SetDefaultPageSize(rounded);
    if (isForceComsInView)
        AdjustComsInView(rounded);
}

// Pulls top-level components back over the right and bottom edges. On a page 360 wide, x = 300
// with w = 100 moves to x = 260, while w = 400 does not fit and becomes x = 0, w = 360. Components
// that stick out only to the left or top are left alone.
void TVantBasePageDocument::AdjustComsInView(const QSize& pageSize)
{
    const double W = pageSize.width();
    const double H = pageSize.height();
    for (pugi::xml_node control : Controls().children("control")) {
        double x = ReadDecimal(control, "x", 0), y = ReadDecimal(control, "y", 0);
        double w = ReadDecimal(control, "w", 0), h = ReadDecimal(control, "h", 0);
        if (x + w > W) {
            x = W - w;
            if (x < 0) {
                x = 0;
                w = W;
                XmlSetAttr(control, "w", QString::number(RoundHalfEven(w)));
            }
            XmlSetAttr(control, "x", QString::number(RoundHalfEven(x)));
        }
        if (y + h > H) {
            y = H - h;
            if (y < 0) {
                y = 0;
                h = H;
                XmlSetAttr(control, "h", QString::number(RoundHalfEven(h)));
            }
            XmlSetAttr(control, "y", QString::number(RoundHalfEven(y)));
        }
    }
}

// Lists each master once, in the order met, however many instances the page holds. IDs that are
// blank are skipped; others are kept untrimmed.
QStringList TVantBasePageDocument::GetAllRefMasterID() const
{
    QStringList ids;
    for (const pugi::xml_node& control : Descendants(Controls(), "control")) {
        if (XmlAttrText(control.attribute("controlTypeID")) != QLatin1String("Master"))
            continue;
        const QString id = XmlAttrText(control.attribute("masterID"));
        if (!id.trimmed().isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

void TVantBasePageDocument::TraversalAllLink(const TLinkTraversalProc& proc) const
{
    // The links are handed out.
    TraversalControlLinks(GetControlsData(), proc);
}

// ---------------------------------------------------------------------------------
// TVantPageDocument

TVantPageDocument::TVantPageDocument(TVantPage* page) : TVantBasePageDocument(page)
{
}

// Records the page's links at the pages they lead to, as the source page's ID with the component's
// ID. Links to the page itself or to a page that is not found are left out, and without a project
// nothing is done.
void TVantPageDocument::ReadAllLinksToPageComLinkSource(TVantPage* page)
{
    if (!page || !page->GetDocument())
        return;
    for (const pugi::xml_node& control : Descendants(Root(), "control")) {
        const QString comID = XmlAttrText(control.attribute("controlID"));
        for (const pugi::xml_node& link : Descendants(control, "link")) {
            TVantPage* target = page->GetDocument()->FindPageByID(XmlAttrText(link.attribute("targetPageID")));
            if (!target || target == page)
                continue;
            target->AppendComLinkSource(page->GetID(), comID);
            target->CheckAndCleanEqualLinkSource();
        }
    }
}

std::unique_ptr<TVantBasePageDocument> CreatePageDocument(TVantPage* page)
{
    return std::make_unique<TVantPageDocument>(page);
}

// ---------------------------------------------------------------------------------
// TVantMasterPageDocument

TVantMasterPageDocument::TVantMasterPageDocument(TVantMasterPage* page) : FPage(page)
{
    // Gives the document a tree from the start. The other methods use FXmlDocument without
    // checking it for null.
    CreateEmpty();
}

TVantMasterPageDocument::~TVantMasterPageDocument() = default;

void TVantMasterPageDocument::CreateEmpty()
{
    FXmlDocument = std::make_unique<pugi::xml_document>();
    FXmlDocument->load_string("<master><refPages/><controls><control/></controls></master>");
    pugi::xml_node root = FXmlDocument->document_element();
    root.prepend_attribute("version").set_value(CurrentPageVersion.toUtf8().constData());
}

// Reads and checks the new tree aside, so an exception leaves the former master in place. Success
// frees the old tree and with it all handles into it.
void TVantMasterPageDocument::Load(const QByteArray& stream)
{
    auto document = std::make_unique<pugi::xml_document>();
    LoadDocument(*document, stream);
    CheckComItemsLimits(*document);
    FXmlDocument = std::move(document);
}

QByteArray TVantMasterPageDocument::ExtractStream() const
{
    return SaveDocument(*FXmlDocument, true);
}

QString TVantMasterPageDocument::WriteToString() const
{
    return DocumentText(FXmlDocument.get());
}

QString TVantMasterPageDocument::GetID() const
{
    return XmlAttrText(FXmlDocument->document_element().attribute("ID"));
}

void TVantMasterPageDocument::SetID(const QString& value)
{
    XmlSetAttr(FXmlDocument->document_element(), "ID", value);
}

QString TVantMasterPageDocument::GetPageVersion() const
{
    return XmlAttrText(FXmlDocument->document_element().attribute("version"));
}

void TVantMasterPageDocument::SetPageVersion(const QString& value)
{
    XmlSetAttr(FXmlDocument->document_element(), "version", value);
}

// Null when the master has no "controls", while MasterCtrlData creates what is missing.
pugi::xml_node TVantMasterPageDocument::ControlsData() const
{
    return FXmlDocument->document_element().child("controls");
}

// The master's component is the first "control" under "controls", the place CreateEmpty prepares
// for it.
pugi::xml_node TVantMasterPageDocument::MasterCtrlData()
{
    return ForceChild(ForceChild(FXmlDocument->document_element(), "controls"), "control");
}

pugi::xml_node TVantMasterPageDocument::PageRefData()
{
    pugi::xml_node root = FXmlDocument->document_element();
    pugi::xml_node refPages = root.child("refPages");
    // A missing list is added as the first child, where CreateEmpty puts it too.
    if (!refPages)
        refPages = root.prepend_child("refPages");
    return refPages;
}

void TVantMasterPageDocument::TraversalAllLink(const TLinkTraversalProc& proc) const
{
    TraversalControlLinks(ControlsData(), proc);
}
