/*
 * Finds the picture file that belongs to an icon name of a web-edition project. Two tables of
 * "name|file" rows are filled once by the constructor, partly from names listed here and partly
 * from a text resource. GetValue asks the first table for an exact name and then the second for a
 * name or the beginning of the file text. The answer is the file name followed by "|0" or "|1",
 * which tells the caller which table it came from. GetIconCfg hands out the one shared, read-only
 * instance.
 */
#include "services/webimport/IconCfg.h"

#include <QFile>

#include "components/VantPageCompatible.h"

namespace {

// The file name of a named icon: the web name without a trailing "Icon", and ".png".
QString IconCfgNamedRow(const char* AWebName)
{
    QString file = QString::fromUtf8(AWebName);
    // The comparison is case-sensitive and looks at the end of the name alone. "AlertIcon" becomes
    // "AlertIcon|Alert.png", while "Android" keeps its whole name as "Android|Android.png".
    // "BatteryIcon2" does not end in "Icon" either and would give "BatteryIcon2.png", which is why
    // it needs an entry among the exceptions.
    if (file.endsWith(QLatin1String("Icon")))
        file.chop(4);
    return QString::fromUtf8(AWebName) + QLatin1Char('|') + file + QLatin1String(".png");
}

// Gives one row for each name, in the order of ANames; GetValue takes the first row that fits, so
// this order is part of the result. An exception replaces the whole derived row of its name. An
// exception whose name is missing from ANames has no effect, so a new icon with a special file
// name has to be entered in both lists.
QStringList IconCfgNamedRows(std::initializer_list<const char*> ANames,
                             std::initializer_list<std::pair<const char*, const char*>> AExceptions)
{
    QStringList rows;
    for (const char* name : ANames) {
        QString row = IconCfgNamedRow(name);
        // The names are compared by content with qstrcmp, since equal literals need not share an
        // address. The loop does not stop at a match, so with two exceptions for one name the
        // later would win.
        for (const auto& [webName, file] : AExceptions)
            if (qstrcmp(webName, name) == 0)
                row = QString::fromUtf8(webName) + QLatin1Char('|') + QString::fromUtf8(file);
        rows.append(row);
    }
    return rows;
}

QString IconCfgDynamicIconsFile()
{
    // The ":/" prefix means a file compiled into the program through Qt's resource system, not one
    // on disk.
    return QStringLiteral(":/resources/dat/dynamicIcons.txt");
}

} // namespace

// Fills both tables completely; GetValue is const and works on copies of the rows, so nothing
// changes them afterwards. The order of the steps matters for the second table: the numbered rows
// from the resource go in first and the named rows follow, so a numbered row wins when both fit a
// key.
TIconCfg::TIconCfg()
{
    // These rows are found by their exact name alone, and their file names are returned without
    // passing through TranslateOldIconFileName. The exceptions at the end cover files whose names
    // do not follow from the icon name: "SmallClockIcon" would give "SmallClock.png" by the rule
    // but is mapped to "SimpleClock.png". "UnderlineIcon" differs from its file "UnderLine.png"
    // just in the case of one letter, which matters for resource paths and on case-sensitive file
    // systems.
    FDefaultIconCfg = IconCfgNamedRows({"A",
                                        "Android",
                                        "Apple",
                                        "AlertIcon",
                                        "AndroidMenuIcon",
                                        "AsteriskIcon",
                                        "BackIcon",
                                        "BalloonIcon",
                                        "BatteryIcon2",
                                        "BoldIcon",
                                        "BookIcon",
                                        "BulletsIcon",
                                        "CameraIcon",
                                        "CartIcon",
                                        "CellBarsIcon",
                                        "CheckMarkIcon",
                                        "CircleIcon",
                                        "CircledXIcon",
                                        "CloudIcon",
                                        "CommentsIcon",
                                        "CopyIcon",
                                        "CutIcon",
                                        "DocEmptyIcon",
                                        "DocWordIcon",
                                        "DollarIcon",
                                        "DotHollowIcon",
                                        "DotIcon",
                                        "DoubleArrowIcon",
                                        "DownloadIcon",
                                        "DownTriangleIcon",
                                        "EllipsisIcon",
                                        "EmailIcon",
                                        "EmptyIcon",
                                        "ExclamationPointIcon",
                                        "EyeIcon",
                                        "FacebookIcon",
                                        "FileIcon",
                                        "FlagIcon",
                                        "FolderIcon",
                                        "FolderClosedIcon",
                                        "ForwardIcon",
                                        "FullScreenIcon",
                                        "FullScreenExitIcon",
                                        "GearIcon",
                                        "GoogleAddIcon",
                                        "GtIcon",
                                        "HLinesIcon",
                                        "HandPointIcon",
                                        "HeartIcon",
                                        "Help2Icon",
                                        "HomeMobileIcon",
                                        "HourGlassIcon",
                                        "InfoIcon",
                                        "JewelIcon",
                                        "JumpBackIcon",
                                        "LeftTriangleIcon",
                                        "LightningIcon",
                                        "LineIcon",
                                        "ListIcon",
                                        "LockIcon",
                                        "LockOpenIcon",
                                        "MinusIcon",
                                        "MusicIcon",
                                        "NumberedListIcon",
                                        "PagesIcon",
                                        "PencilIcon",
                                        "PhoneHangUpIcon",
                                        "PlusIcon",
                                        "PowerIcon",
                                        "PrintIcon",
                                        "PushPinIcon",
                                        "RSSIcon",
                                        "RecycleIcon",
                                        "ReloadIcon",
                                        "RewindIcon",
                                        "RightTriangleIcon",
                                        "SadFaceIcon",
                                        "SaveIcon",
                                        "ScreenIcon",
                                        "SearchIcon",
                                        "SimpleArrowIcon",
                                        "SmallClockIcon",
                                        "SpinningIcon",
                                        "StarIcon",
                                        "StopIcon",
                                        "SuitcaseIcon",
                                        "T",
                                        "TableIcon",
                                        "TagIcon",
                                        "TextAlignCenterIcon",
                                        "TextAlignLeftIcon",
                                        "TextAlignRightIcon",
                                        "ThumbnailsIcon",
                                        "ThumbsDownIcon",
                                        "ThumbsUpIcon",
                                        "Trash2Icon",
                                        "TwitterIcon",
                                        "UnderlineIcon",
                                        "UndoIcon",
                                        "UpdateIcon",
                                        "UpTriangleIcon",
                                        "UserIcon",
                                        "UsersIcon",
                                        "VLinesIcon",
                                        "VolumeIcon",
                                        "WirelessIcon",
                                        "WorldIcon",
                                        "XIcon",
                                        "YIMIcon",
                                        "YouTubeIcon",
                                        "Windows"},
                                       {{"BatteryIcon2", "Battery2.png"},
                                        {"FullScreenExitIcon", "ExitFullScreen.png"},
                                        {"GoogleAddIcon", "Google+.png"},
                                        {"SmallClockIcon", "SimpleClock.png"},
                                        {"UnderlineIcon", "UnderLine.png"},
                                        {"WorldIcon", "Word.png"}});

    QFile dynamicIcons(IconCfgDynamicIconsFile());
    // When the resource cannot be opened the numbered rows are simply left out. The named icons
    // still work, and a "_DynamicIcon_" key then finds no row of its own.
    if (dynamicIcons.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(dynamicIcons.readAll()).split(QLatin1Char('\n'));
        // The number counts the lines that hold text, starting at 1, and becomes part of the
        // icon's name. The order of the resource is therefore binding: a line inserted or removed
        // in the middle renumbers those after it, and existing names would then lead to other
        // pictures.
        int number = 0;
        for (QString line : lines) {
            // Trimming also removes the carriage return that splitting at the line feed leaves
            // behind in a file with Windows line ends. Without it the return character would end
            // up in the file name.
            line = line.trimmed();
            // Blank lines take no number. The lines "a.png", an empty one and "b.png" give
            // "_DynamicIcon_1|a.png" and "_DynamicIcon_2|b.png", and a line break at the end of
            // the file adds no row.
            if (line.isEmpty())
                continue;
            ++number;
            // The line is appended after arg has put in the number, so a percent sign in a file
            // name is not taken for a place marker.
            FUpgradIconCfg.append(QStringLiteral("_DynamicIcon_%1|").arg(number) + line);
        }
    }

    // The text after the bar serves two purposes here: it is the file name and also what a key may
    // begin to match. Some exceptions therefore hold several words, and the whole text, commas and
    // spaces included, is the name of the picture: "DouBanIcon" leads to "豆瓣, douban.png". Two
    // names may share a picture, as "NextIcon" and "ForwardChapterIcon" both lead to "Next.png".
    // When rows are added, keep in mind that an earlier row hides later ones that begin with the
    // same text.
    FUpgradIconCfg += IconCfgNamedRows({"AddCommentIcon",
                                        "AddPageIcon",
                                        "AIMIcon",
                                        "AlarmClockIcon",
                                        "Alert2Icon",
                                        "AndroidCutIcon",
                                        "AndroidPasteIcon",
                                        "AndroidSelectedAllIcon",
                                        "ArchiveIcon",
                                        "BackSpaceIcon",
                                        "BatteryIcon",
                                        "BloggerIcon",
                                        "CalendarIcon",
                                        "CellPhoneIcon",
                                        "ChartColumnIcon",
                                        "ChartLineIcon",
                                        "ChartPieIcon",
                                        "CircledMinusIcon",
                                        "CircledPlusIcon",
                                        "ClockIcon",
                                        "ClubIcon",
                                        "ColumnsIcon",
                                        "ContactIcon",
                                        "ContactsIcon",
                                        "CopyrightIcon",
                                        "CoverFlowIcon",
                                        "CreativeCommonsIcon",
                                        "CursorIcon",
                                        "DashIcon",
                                        "DataBaseIcon",
                                        "DeliciousIcon",
                                        "DiggIcon",
                                        "DocExcelIcon",
                                        "DocPDFIcon",
                                        "DownArrowIcon",
                                        "DownLeftArrowIcon",
                                        "DownFillTriangleIcon",
                                        "DownRightArrowIcon",
                                        "EjectIcon",
                                        "EmoticonIcon",
                                        "EuroIcon",
                                        "ExportIcon",
                                        "FilterIcon",
                                        "FlickrIcon",
                                        "ForbiddenIcon",
                                        "ForwardChapterIcon",
                                        "FriendFeedIcon",
                                        "GeoLocationIcon",
                                        "GeoLocation2Icon",
                                        "GMailIcon",
                                        "GoogleIcon",
                                        "GridIcon",
                                        "GtCircledIcon",
                                        "HandClosedIcon",
                                        "HandOpenIcon",
                                        "HelpIcon",
                                        "HomeIcon",
                                        "IBeamIcon",
                                        "ImageIcon",
                                        "ImportIcon",
                                        "IndentIcon",
                                        "Info2Icon",
                                        "ItalicIcon",
                                        "JumpOutIcon",
                                        "LeftArrowIcon",
                                        "LeftFillTriangleIcon",
                                        "LinkGlobeIcon",
                                        "LightBulbIcon",
                                        "LinkIcon",
                                        "LinkedInIcon",
                                        "MicIcon",
                                        "NextIcon",
                                        "Number0Icon",
                                        "Number1Icon",
                                        "Number2Icon",
                                        "Number3Icon",
                                        "Number4Icon",
                                        "Number5Icon",
                                        "Number6Icon",
                                        "Number7Icon",
                                        "Number8Icon",
                                        "Number9Icon",
                                        "OpenIDIcon",
                                        "OutdentIcon",
                                        "PaperClipIcon",
                                        "PasteIcon",
                                        "PauseIcon",
                                        "PhoneDialIcon",
                                        "PlusBigIcon",
                                        "PopOutIcon",
                                        "PortletEditIcon",
                                        "PortletHelpIcon",
                                        "PortletMaximizeIcon",
                                        "PortletMinimizeIcon",
                                        "PoundIcon",
                                        "RedditIcon",
                                        "RedoIcon",
                                        "RegisteredIcon",
                                        "RepeatIcon",
                                        "RewindChapterIcon",
                                        "RightArrowIcon",
                                        "RightFillTriangleIcon",
                                        "SendIcon",
                                        "ShapesIcon",
                                        "ShareIcon",
                                        "ShiftIcon",
                                        "ShuffleIcon",
                                        "SkypeIcon",
                                        "SlideShareIcon",
                                        "SpadesIcon",
                                        "SquaredMinusIcon",
                                        "SquaredPlusIcon",
                                        "StrikeThroughIcon",
                                        "StumbleUponIcon",
                                        "TapeIcon",
                                        "TelephoneIcon",
                                        "ThreeGIcon",
                                        "TrademarkIcon",
                                        "TrashIcon",
                                        "TruckIcon",
                                        "UpArrowIcon",
                                        "UpDownFillTriangleIcon",
                                        "UpLeftArrowIcon",
                                        "UpFillTriangleIcon",
                                        "UpRightArrowIcon",
                                        "VideoCameraIcon",
                                        "Win8",
                                        "WriteIcon",
                                        "QQIcon",
                                        "QQZoneIcon",
                                        "BaiDuIcon",
                                        "SexWomanIcon",
                                        "DouBanIcon",
                                        "KaiXinWangIcon",
                                        "MiLiaoIcon",
                                        "PengYouQuanIcon",
                                        "TaoBaoIcon",
                                        "WeiBoIcon",
                                        "WeiXinIcon",
                                        "SinaIcon",
                                        "SexManIcon"},
                                       {{"DownFillTriangleIcon", "DownFilledInTriangle.png"},
                                        {"ForwardChapterIcon", "Next.png"},
                                        {"RightFillTriangleIcon", "RightFilledInTriangle.png"},
                                        {"UpFillTriangleIcon", "UpFilledInTriangle.png"},
                                        {"QQZoneIcon", "QQ空间, qqzone.png"},
                                        {"BaiDuIcon", "百度, baidu.png"},
                                        {"SexWomanIcon", "雌,女,ci,nv,female,woman.png"},
                                        {"DouBanIcon", "豆瓣, douban.png"},
                                        {"KaiXinWangIcon", "开心网, kaixinwang, happy.png"},
                                        {"MiLiaoIcon", "米聊, miliao, talk.png"},
                                        {"PengYouQuanIcon", "朋友圈, pengyouquan, friends.png"},
                                        {"TaoBaoIcon", "淘宝, taobao.png"},
                                        {"WeiBoIcon", "腾讯微博, weibo, qq.png"},
                                        {"WeiXinIcon", "微信, weixin, wechat.png"},
                                        {"SinaIcon", "新浪, sina.png"},
                                        {"SexManIcon", "雄,男,xiong,nan,male,man.png"}});
}

// Returns "file|0" for a hit in the first table, "file|1" for one in the second and an empty
// string when neither has the key. Comparisons are case-sensitive. The first table has to be asked
// first: the key "A" is an exact name there and gives "A.png|0", whereas in the second table it
// would also fit texts such as "AddComment".
QString TIconCfg::GetValue(const QString& AKey) const
{
    for (const QString& row : FDefaultIconCfg) {
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        // The whole name before the bar must equal the key. "BatteryIcon" therefore does not stop
        // at the row of "BatteryIcon2" and goes on to the second table, where it has its own row.
        if (QStringView(row).left(bar) == AKey)
            return row.mid(bar + 1) + QLatin1String("|0");
    }
    // Each text starts with the empty string, so without this return an empty key would be
    // answered with the first row of the second table.
    if (AKey.isEmpty())
        return QString();
    QString result;
    // The loop variable is a copy on purpose: the next step cuts the extension out of it, and the
    // stored row has to stay as it is.
    for (QString row : FUpgradIconCfg) {
        // The extension is removed so that a key is compared with the bare words; it is put back
        // when the result is made. A row whose text had no ".png" thus also yields a name that
        // ends in it.
        row.remove(QLatin1String(".png"));
        // The first bar is the separator, because the names in front of it contain none. A further
        // bar in a line of the resource would stay part of the file text.
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        const QString keywords = row.mid(bar + 1);
        // A key fits if the text begins with it or if it is the complete icon name.
        // "DownArrowIcon" fits by name, and "DownArrow" fits by text. Just the beginning of the
        // whole text counts, not of each word in it: "豆瓣" fits "豆瓣, douban", but "douban" does not
        // fit that row. A short key may fit several rows, such as "Down" with "DownArrow" and
        // "DownLeftArrow"; the first in the table is taken.
        if (keywords.startsWith(AKey) || QStringView(row).left(bar) == AKey) {
            result = keywords + QLatin1String(".png");
            // This one key gets a fixed file name in place of its row's text. The replacement
            // happens inside the match, so it takes effect only if some row fits the key.
            if (AKey == QStringLiteral("生活buoy"))
                result = QStringLiteral("Lifebuoy.png");
            break;
        }
    }
    // Results of the second table pass through the renaming of old icon files before the suffix is
    // added, so the function sees a plain file name. It is also called with an empty string when
    // no row fitted.
    result = TranslateOldIconFileName(result);
    // An empty name is returned without a suffix, so a caller can test the result for emptiness
    // instead of meeting a bare "|1". If the renaming leaves the name alone, "DownArrowIcon" ends
    // here as "DownArrow.png|1".
    return result.isEmpty() ? QString() : result + QLatin1String("|1");
}

const TIconCfg& GetIconCfg()
{
    // The table is built at the first call, and C++ guarantees that this happens once even if
    // several threads arrive together. The resource must be available by then: rows missing at the
    // first call stay missing until the program ends, as nothing reads it again.
    static const TIconCfg table;
    return table;
}
