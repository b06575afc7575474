/*
 * Turns an emoji number, counted from 1, into its bracketed tag, its shown name or its picture
 * file. The tag table is the base: a name is the tag without its brackets, unless a short table of
 * other words overrides it. Nothing is stored between calls, and a number out of range gives an
 * empty result.
 */
#include "buttons/EmojiTable.h"

#include "platform/Text.h"

#include <array>

namespace tq {

namespace {

constexpr auto kTags = std::to_array<std::u16string_view>({
    u"[微笑]",     u"[撇嘴]",     u"[色]",   u"[发呆]", u"[得意]",   u"[流泪]", u"[害羞]",
    u"[闭嘴]",     u"[睡]",       u"[大哭]", u"[尴尬]", u"[发怒]",   u"[调皮]", u"[呲牙]",
    u"[惊讶]",     u"[难过]",     u"[囧]",   u"[抓狂]", u"[吐]",     u"[偷笑]", u"[愉快]",
    u"[白眼]",     u"[傲慢]",     u"[困]",   u"[惊恐]", u"[憨笑]",   u"[悠闲]", u"[咒骂]",
    u"[疑问]",     u"[嘘]",       u"[晕]",   u"[衰]",   u"[骷髅]",   u"[敲打]", u"[再见]",
    u"[擦汗]",     u"[抠鼻]",     u"[鼓掌]", u"[坏笑]", u"[右哼哼]", u"[鄙视]", u"[委屈]",
    u"[快哭了]",   u"[阴险]",     u"[亲亲]", u"[可怜]", u"[笑脸]",   u"[生病]", u"[脸红]",
    u"[破涕为笑]", u"[恐惧]",     u"[失望]", u"[无语]", u"[嘿哈]",   u"[捂脸]", u"[奸笑]",
    u"[机智]",     u"[皱眉]",     u"[耶]",   u"[吃瓜]", u"[加油]",   u"[汗]",   u"[天啊]",
    u"[Emm]",      u"[社会社会]", u"[旺柴]", u"[好的]", u"[打脸]",   u"[哇]",   u"[翻白眼]",
    u"[666]",      u"[让我看看]", u"[叹气]", u"[苦涩]", u"[裂开]",   u"[嘴唇]", u"[爱心]",
    u"[心碎]",     u"[拥抱]",     u"[强]",   u"[弱]",   u"[握手]",   u"[胜利]", u"[抱拳]",
    u"[勾引]",     u"[拳头]",     u"[OK]",   u"[合十]", u"[啤酒]",   u"[咖啡]", u"[蛋糕]",
    u"[玫瑰]",     u"[凋谢]",     u"[菜刀]", u"[炸弹]", u"[便便]",   u"[月亮]", u"[太阳]",
    u"[庆祝]",     u"[礼物]",     u"[红包]", u"[發]",   u"[福]",     u"[烟花]", u"[爆竹]",
    u"[猪头]",     u"[跳跳]",     u"[发抖]", u"[转圈]",
});
// A tag added or dropped without changing kEmojiCount stops the build.
static_assert(kTags.size() == kEmojiCount);

struct RenamedEmoji {
    int number;
    std::u16string_view name;
};

// The picker shows these under another word than the one their tag types.
constexpr std::array<RenamedEmoji, 3> kRenamed = {{{26, u"流汗"}, {27, u"憨笑"}, {40, u"左哼哼"}}};

bool IsEmojiNumber(int number) {
    return number >= 1 && number <= kEmojiCount;
}

} // namespace

// The view points into a string literal, so it stays valid for the whole run.
std::u16string_view EmojiTag(int number) {
    if (!IsEmojiNumber(number)) {
        return {};
    }
    return kTags[static_cast<size_t>(number - 1)];
}

std::u16string_view EmojiName(int number) {
    for (const RenamedEmoji& entry : kRenamed) {
        if (entry.number == number) {
            return entry.name;
        }
    }
    const std::u16string_view tag = EmojiTag(number);
    // An out-of-range number arrives here as an empty tag, for which size() - 2 would wrap around.
    if (tag.size() < 2) {
        return {};
    }
    // For number 1 the tag has four characters, and substr(1, 2) leaves 微笑.
    return tag.substr(1, tag.size() - 2);
}

std::u16string EmojiPictureFile(int number) {
    if (!IsEmojiNumber(number)) {
        return {};
    }
    // File numbers start at 0, so emoji 1 takes the file ending in _00 and emoji 10 the one in
    // _09.
    return Format(u"Emoji/wechat_emoji_%02d.png", number - 1);
}

} // namespace tq
