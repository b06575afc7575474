/*
 * Maps an emoji number to its tag, its display name, its Unicode glyph and its picture path. Tags
 * and glyphs sit in two parallel arrays indexed by number - 1, so a number must mean the same
 * emoji in both. Names are cut out of the tags, apart from a few overrides looked up first.
 * Numbers out of range give an empty result everywhere, so callers can pass unchecked values.
 * There is no state, and the returned views point into string literals that live as long as the
 * program.
 */
#include "mouse/EmojiTable.h"

#include "platform/Text.h"

#include <array>

namespace tq {

namespace {

// The order is the numbering that bindings and button codes carry, so inserting or moving an entry
// changes what stored numbers mean. Rows hold seven tags: the second tag of the fifth row is
// number 4 * 7 + 2 = 30, at index 29.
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
// Stops the build when a tag is added or lost without changing kEmojiCount, which the range check
// relies on. It checks the count only, not the order.
static_assert(kTags.size() == kEmojiCount);

// What each emoji is drawn as: a sequence of the Unicode emoji set that
// shows the tag's meaning, drawn from the system's colour emoji font.
constexpr auto kGlyphs = std::to_array<std::u16string_view>({
    u"\U0001F642",                 // 1 🙂
    u"\U0001F615",                 // 2 😕
    u"\U0001F60D",                 // 3 😍
    u"\U0001F633",                 // 4 😳
    u"\U0001F60E",                 // 5 😎
    u"\U0001F622",                 // 6 😢
    u"\u263A\uFE0F",               // 7 ☺️
    u"\U0001F910",                 // 8 🤐
    u"\U0001F634",                 // 9 😴
    u"\U0001F62D",                 // 10 😭
    u"\U0001F62C",                 // 11 😬
    u"\U0001F621",                 // 12 😡
    u"\U0001F61C",                 // 13 😜
    u"\U0001F601",                 // 14 😁
    u"\U0001F62E",                 // 15 😮
    u"\U0001F641",                 // 16 🙁
    u"\U0001F616",                 // 17 😖
    u"\U0001F62B",                 // 18 😫
    u"\U0001F92E",                 // 19 🤮
    u"\U0001F92D",                 // 20 🤭
    u"\U0001F606",                 // 21 😆
    u"\U0001F644",                 // 22 🙄
    u"\U0001F624",                 // 23 😤
    u"\U0001F62A",                 // 24 😪
    u"\U0001F631",                 // 25 😱
    u"\U0001F613",                 // 26 😓
    u"\U0001F603",                 // 27 😃
    u"\U0001F92C",                 // 28 🤬
    u"\U0001F914",                 // 29 🤔
    u"\U0001F92B",                 // 30 🤫
    u"\U0001F635",                 // 31 😵
    u"\U0001F629",                 // 32 😩
    u"\U0001F480",                 // 33 💀
    u"\U0001F528",                 // 34 🔨
    u"\U0001F44B",                 // 35 👋
    u"\U0001F625",                 // 36 😥
    u"\U0001F443",                 // 37 👃
    u"\U0001F44F",                 // 38 👏
    u"\U0001F60F",                 // 39 😏
    u"\U0001F620",                 // 40 😠
    u"\U0001F612",                 // 41 😒
    u"\U0001F97A",                 // 42 🥺
    u"\U0001F63F",                 // 43 😿
    u"\U0001F608",                 // 44 😈
    u"\U0001F618",                 // 45 😘
    u"\U0001F61F",                 // 46 😟
    u"\U0001F604",                 // 47 😄
    u"\U0001F637",                 // 48 😷
    u"\U0001F60A",                 // 49 😊
    u"\U0001F602",                 // 50 😂
    u"\U0001F628",                 // 51 😨
    u"\U0001F61E",                 // 52 😞
    u"\U0001F611",                 // 53 😑
    u"\U0001F94B",                 // 54 🥋
    u"\U0001F926",                 // 55 🤦
    u"\U0001F63C",                 // 56 😼
    u"\U0001F913",                 // 57 🤓
    u"\u2639\uFE0F",               // 58 ☹️
    u"\U0001F64C",                 // 59 🙌
    u"\U0001F349",                 // 60 🍉
    u"\U0001F4AA",                 // 61 💪
    u"\U0001F630",                 // 62 😰
    u"\U0001F632",                 // 63 😲
    u"\U0001F928",                 // 64 🤨
    u"\U0001F919",                 // 65 🤙
    u"\U0001F436",                 // 66 🐶
    u"\U0001F646",                 // 67 🙆
    u"\U0001F915",                 // 68 🤕
    u"\U0001F929",                 // 69 🤩
    u"\U0001F635\u200D\U0001F4AB", // 70 😵‍💫
    u"\U0001F918",                 // 71 🤘
    u"\U0001F440",                 // 72 👀
    u"\U0001F62E\u200D\U0001F4A8", // 73 😮‍💨
    u"\U0001F972",                 // 74 🥲
    u"\U0001F92F",                 // 75 🤯
    u"\U0001F444",                 // 76 👄
    u"\u2764\uFE0F",               // 77 ❤️
    u"\U0001F494",                 // 78 💔
    u"\U0001F917",                 // 79 🤗
    u"\U0001F44D",                 // 80 👍
    u"\U0001F44E",                 // 81 👎
    u"\U0001F91D",                 // 82 🤝
    u"\u270C\uFE0F",               // 83 ✌️
    u"\U0001F91B",                 // 84 🤛
    u"\U0001F448",                 // 85 👈
    u"\U0001F44A",                 // 86 👊
    u"\U0001F44C",                 // 87 👌
    u"\U0001F64F",                 // 88 🙏
    u"\U0001F37A",                 // 89 🍺
    u"\u2615",                     // 90 ☕
    u"\U0001F382",                 // 91 🎂
    u"\U0001F339",                 // 92 🌹
    u"\U0001F940",                 // 93 🥀
    u"\U0001F52A",                 // 94 🔪
    u"\U0001F4A3",                 // 95 💣
    u"\U0001F4A9",                 // 96 💩
    u"\U0001F319",                 // 97 🌙
    u"\u2600\uFE0F",               // 98 ☀️
    u"\U0001F389",                 // 99 🎉
    u"\U0001F381",                 // 100 🎁
    u"\U0001F9E7",                 // 101 🧧
    u"\U0001F004",                 // 102 🀄
    u"\U0001F3EE",                 // 103 🏮
    u"\U0001F386",                 // 104 🎆
    u"\U0001F9E8",                 // 105 🧨
    u"\U0001F437",                 // 106 🐷
    u"\U0001F938",                 // 107 🤸
    u"\U0001F976",                 // 108 🥶
    u"\U0001F300",                 // 109 🌀
});
// The same guard for the glyphs; with both in place, a number that passes IsEmojiNumber is a valid
// index into either array.
static_assert(kGlyphs.size() == kEmojiCount);

// An override of the display name alone; the tag typed for the number stays the one in kTags.
struct RenamedEmoji {
    int number;
    std::u16string_view name;
};

// The picker shows these under another word than the one their tag types.
constexpr std::array<RenamedEmoji, 3> kRenamed = {{{26, u"流汗"}, {27, u"憨笑"}, {40, u"左哼哼"}}};

// Must be asked before number - 1 is used as an index: 0 would turn into a huge size_t.
bool IsEmojiNumber(int number) {
    return number >= 1 && number <= kEmojiCount;
}

} // namespace

// Returns the tag with its brackets, as it is typed.
std::u16string_view EmojiTag(int number) {
    if (!IsEmojiNumber(number)) {
        return {};
    }
    return kTags[static_cast<size_t>(number - 1)];
}

// Looks through the overrides first and otherwise strips the brackets from the tag. A name does
// not identify a tag: 憨笑 is the name of number 27 but the word inside the tag of number 26.
std::u16string_view EmojiName(int number) {
    for (const RenamedEmoji& entry : kRenamed) {
        if (entry.number == number) {
            return entry.name;
        }
    }
    const std::u16string_view tag = EmojiTag(number);
    // Catches the empty tag of a number out of range, for which size() - 2 below would wrap
    // around.
    if (tag.size() < 2) {
        return {};
    }
    // Drops the first and last character: [微笑] has four, so two are kept from index 1. The view
    // still lies inside the literal and is followed by the bracket, not by a terminating zero, so
    // its length must be used.
    return tag.substr(1, tag.size() - 2);
}

// The length counts UTF-16 units, not visible symbols. Number 1 takes two units as a surrogate
// pair, and number 70 takes five: two pairs with a joiner between them.
std::u16string_view EmojiGlyph(int number) {
    return IsEmojiNumber(number) ? kGlyphs[static_cast<size_t>(number - 1)] : std::u16string_view();
}

// Builds a path only and does not check that the file exists.
std::u16string EmojiPictureFile(int number) {
    if (!IsEmojiNumber(number)) {
        return {};
    }
    // File numbers start at 0 and have at least two digits: number 10 gives 09, and number 109
    // gives 108.
    return Format(u"Emoji/wechat_emoji_%02d.png", number - 1);
}

} // namespace tq
