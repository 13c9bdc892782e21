/*
 * Keeps this instance's copy of five parts of a shared XML state: sign-in, asset library codes,
 * running processes, open projects and preview ports. ReadFromNode fills the copy, WriteToNode
 * writes it out, and a setter passes RequestSave a lambda that edits the copy and returns false
 * when it changed nothing. The user and asset services also hold local values beside the shared
 * ones: ApplySharedState compares the two random codes and notifies a listener when they differ.
 * The process, project and port services work on one list that serves as both.
 */
#include "foundation/instances/InstanceServiceImp.h"

#include "foundation/instances/ProcessTools.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"

namespace {

constexpr int kRandCodeLength = 10;

QString TextAttribute(const pugi::xml_node& node, const char* name)
{
    return XmlAttrText(node.attribute(name));
}

// Text and comment nodes between the elements are skipped. The next sibling is read from the child
// after the callback returns, so the callback must not remove that child from the document.
template <typename Entry>
void ForEachChildElement(const pugi::xml_node& node, Entry entry)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            entry(child);
}

} // namespace

// The order is the order of preference: GetAvailablePort scans from the front and does not sort.
const std::array<int, 40> kPreviewPortTable = {
    6568, 6569, 6560, 6561, 6562, 6563, 6564, 6565, 6567, 6568, 6569, 6570, 6572, 6573,
    6574, 6575, 6576, 6577, 6578, 6579, 6580, 6581, 6582, 6583, 6584, 6485, 6586, 6587,
    6588, 6589, 6590, 6591, 6592, 6593, 6594, 6595, 6596, 6597, 6598, 6599,
};

// ---------------------------------------------------------------------------------------
// User
// ---------------------------------------------------------------------------------------

TUserServiceImp::TUserServiceImp() : FRandCode(GetRandomString(kRandCodeLength))
{
}

// Handles both a local sign-in change and the answer to a change made elsewhere; FIsRefresh tells
// them apart. If this instance holds code A and the shared code becomes B, a call made from the
// listener publishes B again. A fresh code C there would look like another change to the instance
// that wrote B, and notifications would bounce back and forth.
void TUserServiceImp::SetLogin(bool Login)
{
    FHasLogin = Login;
    if (FIsRefresh) {
        // Taking over another instance's change: keep its code, so that it does not look
        // like a new change to the others.
        FRandCode = FConfigRandCode;
        FIsRefresh = false;
    } else {
        FRandCode = GetNewRandomString(FRandCode, kRandCodeLength);
    }
    // WriteToNode writes only the FConfig fields, so the local values have to be copied into them
    // here to get published.
    RequestSave([this] {
        FConfigLogin = FHasLogin;
        FConfigRandCode = FRandCode;
        return true;
    });
}

void TUserServiceImp::RegisterUserNotification(IUserInfoChange* UserNotification)
{
    FUserNotification = UserNotification;
}

// Only a shared sign-out is taken over directly. A shared sign-in does not set FHasLogin; that is
// left to the listener, which can call SetLogin.
void TUserServiceImp::ApplySharedState()
{
    if (!FConfigLogin)
        FHasLogin = false;
    FIsRefresh = false;
    if (!FConfigRandCode.isEmpty() && FConfigRandCode != FRandCode) {
        // Must be set before the listener runs, because SetLogin reads it to decide whether to
        // keep the shared code.
        FIsRefresh = true;
        if (FUserNotification)
            FUserNotification->DoUserInfoChanged();
        // Covers the case of no listener, or one that did not call SetLogin: with the codes equal,
        // the next load of the same state notifies nobody.
        FRandCode = FConfigRandCode;
    }
}

void TUserServiceImp::ReadFromNode(const pugi::xml_node& Node)
{
    // "True"/"False" in any case, or an integer (non-zero is true); false otherwise.
    FConfigLogin = XmlAttrBool(Node.attribute("hasLogin"), false);
    FConfigRandCode = TextAttribute(Node, "rand");
}

void TUserServiceImp::WriteToNode(pugi::xml_node& Node)
{
    XmlAddAttr(Node, "hasLogin", FConfigLogin);
    XmlAddAttr(Node, "rand", FConfigRandCode);
}

// ---------------------------------------------------------------------------------------
// Assets
// ---------------------------------------------------------------------------------------

qsizetype TAssetServiceImp::IndexOf(const QList<TKeyValue>& List, TLibType LibType)
{
    // Entries whose kind name could not be read are passed over, since their LibType says nothing
    // reliable.
    for (qsizetype i = 0; i < List.size(); ++i)
        if (List[i].Known && List[i].LibType == LibType)
            return i;
    return -1;
}

void TAssetServiceImp::SetChanged(TLibType LibType)
{
    const qsizetype i = IndexOf(FList, LibType);
    if (i < 0)
        return;
    FList[i].RandCode = GetNewRandomString(FList[i].RandCode, kRandCodeLength);
    const QString code = FList[i].RandCode;
    // The lambda searches FConfigList anew, as the index found above belongs to FList and the two
    // lists may be ordered differently.
    RequestSave([this, LibType, code] {
        const qsizetype j = IndexOf(FConfigList, LibType);
        if (j >= 0) {
            FConfigList[j].RandCode = code;
        } else {
            TKeyValue entry;
            entry.LibType = LibType;
            entry.RandCode = code;
            FConfigList.append(entry);
        }
        return true;
    });
}

void TAssetServiceImp::RegisterAssetBuilder(TLibType LibType, IAssetLibChange* AssetBuilder)
{
    const qsizetype i = IndexOf(FList, LibType);
    // Registering a kind again swaps only the builder and keeps the code, so a nullptr clears the
    // builder while SetChanged still works for that kind.
    if (i >= 0) {
        FList[i].AssetBuilder = AssetBuilder;
        return;
    }
    TKeyValue entry;
    entry.LibType = LibType;
    entry.RandCode = GetRandomString(kRandCodeLength);
    entry.AssetBuilder = AssetBuilder;
    FList.append(entry);
}

void TAssetServiceImp::ApplySharedState()
{
    for (TKeyValue& entry : FList) {
        const qsizetype j = IndexOf(FConfigList, entry.LibType);
        if (j < 0)
            continue;
        const QString& loaded = FConfigList[j].RandCode;
        // An empty code means the shared entry carries no change mark, so it triggers no rebuild.
        if (loaded.isEmpty() || loaded == entry.RandCode)
            continue;
        if (entry.AssetBuilder)
            entry.AssetBuilder->BuildAssets();
        // The code is taken over even without a builder. A builder registered later is therefore
        // not called for a change that was already seen.
        entry.RandCode = loaded;
    }
}

void TAssetServiceImp::ReadFromNode(const pugi::xml_node& Node)
{
    FConfigList.clear();
    ForEachChildElement(Node, [this](const pugi::xml_node& child) {
        TKeyValue entry;
        // A name that matches no kind leaves Known false; IndexOf and WriteToNode then ignore the
        // entry.
        entry.Known = EnumValueFromName(TextAttribute(child, "libType"), entry.LibType);
        entry.RandCode = TextAttribute(child, "rand");
        FConfigList.append(entry);
    });
}

void TAssetServiceImp::WriteToNode(pugi::xml_node& Node)
{
    const auto write = [&Node](const TKeyValue& entry) {
        pugi::xml_node child = Node.append_child("asset");
        XmlAddAttr(child, "libType", EnumValueName(entry.LibType));
        XmlAddAttr(child, "rand", entry.RandCode);
    };
    for (const TKeyValue& entry : FConfigList)
        if (entry.Known)
            write(entry);
    // Adds kinds registered here that the shared list lacks, with their local code. Kinds present
    // in both lists are written once, with the shared code.
    for (const TKeyValue& entry : FList)
        if (IndexOf(FConfigList, entry.LibType) < 0)
            write(entry);
}

// ---------------------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------------------

qsizetype TProcessServiceImp::OwnIndex() const
{
    const qint64 own = TProcessTools::CurrentHandle();
    for (qsizetype i = 0; i < FProcessList.size(); ++i)
        if (FProcessList[i].Handle == own)
            return i;
    return -1;
}

void TProcessServiceImp::DropDeadEntries()
{
    // Runs from the back so that a removal does not shift the entries still to be checked.
    for (qsizetype i = FProcessList.size() - 1; i >= 0; --i)
        if (!TProcessTools::ValiateWindowHandle(FProcessList[i].Handle))
            FProcessList.removeAt(i);
}

void TProcessServiceImp::IncrementCount()
{
    RequestSave([this] {
        // A second call from the same instance finds its own entry and changes neither the list
        // nor the count.
        if (OwnIndex() < 0) {
            FProcessList.append(TProcessEntry{TProcessTools::CurrentHandle()});
            ++FCount;
        }
        return true;
    });
}

void TProcessServiceImp::DecrementCount()
{
    RequestSave([this] {
        const qsizetype i = OwnIndex();
        if (i >= 0) {
            FProcessList.removeAt(i);
            // The count comes from the document and may already be 0; it is kept from going
            // negative.
            FCount = std::max(0, FCount - 1);
        }
        return true;
    });
}

bool TProcessServiceImp::IsNeedCleanTemp()
{
    // Before IncrementCount has run the list can be empty, which gives 0 and therefore false.
    return GetProcessCount() == 1;
}

// Counts the list as last loaded, after removing dead entries; FCount plays no part in the result.
int TProcessServiceImp::GetProcessCount()
{
    DropDeadEntries();
    return static_cast<int>(FProcessList.size());
}

void TProcessServiceImp::ReadFromNode(const pugi::xml_node& Node)
{
    FProcessList.clear();
    FCount = Node.attribute("count").as_int(0);
    ForEachChildElement(Node, [this](const pugi::xml_node& child) {
        // Handles are read and written as unsigned numbers, and both sides must agree: a handle of
        // -1 is stored as 18446744073709551615 and cast back to -1 here.
        FProcessList.append(TProcessEntry{static_cast<qint64>(child.attribute("handle").as_ullong(0))});
    });
}

void TProcessServiceImp::WriteToNode(pugi::xml_node& Node)
{
    DropDeadEntries();
    Node.append_attribute("count").set_value(FCount);
    for (const TProcessEntry& entry : FProcessList)
        Node.append_child("process").append_attribute("handle").set_value(
            static_cast<unsigned long long>(entry.Handle));
}

// ---------------------------------------------------------------------------------------
// Projects
// ---------------------------------------------------------------------------------------

qsizetype TProjectServiceImp::IndexOf(const QString& Path) const
{
    // The comparison is exact, so callers pass the result of ProjectKey, the form in which
    // SetOpenProject stores paths.
    for (qsizetype i = 0; i < FProjectList.size(); ++i)
        if (FProjectList[i].Path == Path)
            return i;
    return -1;
}

bool TProjectServiceImp::IsProjectOpened(const QString& Path)
{
    // Look at the latest state: another instance may have opened the file since our last load.
    RequestLoad();
    for (qsizetype i = FProjectList.size() - 1; i >= 0; --i) {
        // Records of instances that are gone would make a project look open. They are removed from
        // the copy in memory; this method does not request a save.
        const qint64 handle = FProjectList[i].Handle;
        if (handle == 0 || !TProcessTools::ValiateWindowHandle(handle))
            FProjectList.removeAt(i);
    }
    const qsizetype i = IndexOf(ProjectKey(Path));
    if (i < 0)
        return false;
    // With a main form, a record held by this very instance does not count as open elsewhere.
    // Without one, a record of any living instance gives true.
    if (GetApplicationMainForm())
        return FProjectList[i].Handle != TProcessTools::CurrentHandle();
    return true;
}

void TProjectServiceImp::SetOpenProject(const QString& APath)
{
    RequestSave([this, Path = ProjectKey(APath)] {
        const qsizetype i = IndexOf(Path);
        // Removing the old record first keeps one entry per path, now with this instance's handle.
        if (i >= 0)
            FProjectList.removeAt(i);
        FProjectList.append(TProjectEntry{Path, TProcessTools::CurrentHandle()});
        return true;
    });
}

void TProjectServiceImp::SetCloseProject(const QString& APath)
{
    RequestSave([this, Path = ProjectKey(APath)] {
        const qsizetype i = IndexOf(Path);
        if (i < 0)
            return false;
        FProjectList.removeAt(i);
        return true;
    });
}

void TProjectServiceImp::OpenProjectByExternalInstance(const QString& Path)
{
    // Searches the list in memory without loading it; a preceding IsProjectOpened call brings it
    // up to date. Without a record nothing happens.
    const qsizetype i = IndexOf(ProjectKey(Path));
    if (i >= 0)
        TProcessTools::RestoreWindow(FProjectList[i].Handle);
}

void TProjectServiceImp::ReadFromNode(const pugi::xml_node& Node)
{
    FProjectList.clear();
    ForEachChildElement(Node, [this](const pugi::xml_node& child) {
        TProjectEntry entry;
        entry.Path = UrlDecodeToText(TextAttribute(child, "path"));
        entry.Handle = child.attribute("handle").as_llong(0);
        // An entry lacking a path or a handle identifies no project or no window, so it is not
        // kept.
        if (!entry.Path.isEmpty() && entry.Handle != 0)
            FProjectList.append(entry);
    });
}

void TProjectServiceImp::WriteToNode(pugi::xml_node& Node)
{
    for (const TProjectEntry& entry : FProjectList) {
        pugi::xml_node child = Node.append_child("project");
        // ReadFromNode decodes the path again, so the two conversions have to change together.
        XmlAddAttr(child, "path", TextToUrlEncode(entry.Path));
        child.append_attribute("handle").set_value(static_cast<long long>(entry.Handle));
    }
}

// ---------------------------------------------------------------------------------------
// Preview ports
// ---------------------------------------------------------------------------------------

int TWebServiceImp::GetAvailablePort()
{
    RequestLoad();
    // With no port taken the result is 6568; with 6568 and 6569 taken it is 6560, the third entry.
    // The fallback is returned once the whole table is in use.
    for (int port : kPreviewPortTable)
        if (!FWebPortList.contains(port))
            return port;
    return kPreviewFallbackPort;
}

void TWebServiceImp::SetUsePort(int Port)
{
    RequestSave([this, Port] {
        // Refusing a port already listed keeps SetUsePort from adding duplicates, so ReleaseProt
        // needs to remove only one entry.
        if (FWebPortList.contains(Port))
            return false;
        FWebPortList.append(Port);
        return true;
    });
}

void TWebServiceImp::ReleaseProt(int Port)
{
    RequestSave([this, Port] {
        if (!FWebPortList.contains(Port))
            return false;
        FWebPortList.removeOne(Port);
        return true;
    });
}

void TWebServiceImp::ReadFromNode(const pugi::xml_node& Node)
{
    FWebPortList.clear();
    ForEachChildElement(
        Node, [this](const pugi::xml_node& child) { FWebPortList.append(child.attribute("port").as_int(0)); });
}

void TWebServiceImp::WriteToNode(pugi::xml_node& Node)
{
    for (int port : FWebPortList)
        Node.append_child("web").append_attribute("port").set_value(port);
}
