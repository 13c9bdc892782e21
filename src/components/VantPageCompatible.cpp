/*
 * Replaces outdated icon file names, which consist of a list of words ending in an image name,
 * with the present short names by a search through a fixed table.
 */
#include "components/VantPageCompatible.h"

#include <utility>

QString TranslateOldIconFileName(const QString& OldName)
{
    // The present name cannot be cut from the end of the old one, hence the full table: the entry
    // ending in happy.png becomes kaixinwang.png.
    static const std::pair<const char*, const char*> table[] = {
        {"百度, baidu.png", "baidu.png"},
        {"雌,女,ci,nv,female,woman.png", "female,woman.png"},
        {"豆瓣, douban.png", "douban.png"},
        {"开心网, kaixinwang, happy.png", "kaixinwang.png"},
        {"米聊, miliao, talk.png", "miliao.png"},
        {"朋友圈, pengyouquan, friends.png", "pengyouquan.png"},
        {"淘宝, taobao.png", "taobao.png"},
        {"腾讯微博, weibo, qq.png", "qqweibo.png"},
        {"微信, weixin, wechat.png", "weixin.png"},
        {"新浪, sina.png", "sina.png"},
        {"雄,男,xiong,nan,male,man.png", "male,man.png"},
        {"QQ空间, qqzone.png", "qqzone.png"},
    };
    for (const auto& [oldName, newName] : table)
        if (OldName == QString::fromUtf8(oldName))
            return QString::fromUtf8(newName);
    return OldName;
}
