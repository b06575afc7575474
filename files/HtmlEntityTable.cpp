// The 252 named character entities of HTML 4.01.
#include "files/XmlEntities.h"
#include "files/XmlTag.h"

#include <array>
#include <string_view>

namespace tq::xml {
namespace {

// A name with its code point spelled out, for entities whose codes do not run in one unbroken
// sequence. The names in kLatin1 need no such field, because their position gives the code.
struct Entity {
    std::u16string_view name;
    char32_t code;
};

// U+00A0 to U+00FF in order.
constexpr std::array<std::u16string_view, 96> kLatin1 = {
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",
    u"uml",    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",
    u"deg",    u"plusmn", u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot",
    u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest",
    u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
    u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",
    u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
    u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide",
    u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};

// Row order matters when Find ignores case, since the first match wins: "OELIG" gives OElig (338)
// because that row stands before oelig, while "DAGGER" gives dagger (8224) because the small form
// comes first there. Exact lookups do not depend on the order, as no name is repeated with the
// same spelling.
constexpr Entity kOthers[] = {
    // Special characters.
    {u"quot", 34},
    {u"amp", 38},
    {u"lt", 60},
    {u"gt", 62},
    {u"OElig", 338},
    {u"oelig", 339},
    {u"Scaron", 352},
    {u"scaron", 353},
    {u"Yuml", 376},
    {u"circ", 710},
    {u"tilde", 732},
    {u"ensp", 8194},
    {u"emsp", 8195},
    {u"thinsp", 8201},
    {u"zwnj", 8204},
    {u"zwj", 8205},
    {u"lrm", 8206},
    {u"rlm", 8207},
    {u"ndash", 8211},
    {u"mdash", 8212},
    {u"lsquo", 8216},
    {u"rsquo", 8217},
    {u"sbquo", 8218},
    {u"ldquo", 8220},
    {u"rdquo", 8221},
    {u"bdquo", 8222},
    {u"dagger", 8224},
    {u"Dagger", 8225},
    {u"permil", 8240},
    {u"lsaquo", 8249},
    {u"rsaquo", 8250},
    {u"euro", 8364},
    // Symbols and Greek letters.
    {u"fnof", 402},
    {u"Alpha", 913},
    {u"Beta", 914},
    {u"Gamma", 915},
    {u"Delta", 916},
    {u"Epsilon", 917},
    {u"Zeta", 918},
    {u"Eta", 919},
    {u"Theta", 920},
    {u"Iota", 921},
    {u"Kappa", 922},
    {u"Lambda", 923},
    {u"Mu", 924},
    {u"Nu", 925},
    {u"Xi", 926},
    {u"Omicron", 927},
    {u"Pi", 928},
    {u"Rho", 929},
    {u"Sigma", 931},
    {u"Tau", 932},
    {u"Upsilon", 933},
    {u"Phi", 934},
    {u"Chi", 935},
    {u"Psi", 936},
    {u"Omega", 937},
    {u"alpha", 945},
    {u"beta", 946},
    {u"gamma", 947},
    {u"delta", 948},
    {u"epsilon", 949},
    {u"zeta", 950},
    {u"eta", 951},
    {u"theta", 952},
    {u"iota", 953},
    {u"kappa", 954},
    {u"lambda", 955},
    {u"mu", 956},
    {u"nu", 957},
    {u"xi", 958},
    {u"omicron", 959},
    {u"pi", 960},
    {u"rho", 961},
    {u"sigmaf", 962},
    {u"sigma", 963},
    {u"tau", 964},
    {u"upsilon", 965},
    {u"phi", 966},
    {u"chi", 967},
    {u"psi", 968},
    {u"omega", 969},
    {u"thetasym", 977},
    {u"upsih", 978},
    {u"piv", 982},
    {u"bull", 8226},
    {u"hellip", 8230},
    {u"prime", 8242},
    {u"Prime", 8243},
    {u"oline", 8254},
    {u"frasl", 8260},
    {u"weierp", 8472},
    {u"image", 8465},
    {u"real", 8476},
    {u"trade", 8482},
    {u"alefsym", 8501},
    {u"larr", 8592},
    {u"uarr", 8593},
    {u"rarr", 8594},
    {u"darr", 8595},
    {u"harr", 8596},
    {u"crarr", 8629},
    {u"lArr", 8656},
    {u"uArr", 8657},
    {u"rArr", 8658},
    {u"dArr", 8659},
    {u"hArr", 8660},
    {u"forall", 8704},
    {u"part", 8706},
    {u"exist", 8707},
    {u"empty", 8709},
    {u"nabla", 8711},
    {u"isin", 8712},
    {u"notin", 8713},
    {u"ni", 8715},
    {u"prod", 8719},
    {u"sum", 8721},
    {u"minus", 8722},
    {u"lowast", 8727},
    {u"radic", 8730},
    {u"prop", 8733},
    {u"infin", 8734},
    {u"ang", 8736},
    {u"and", 8743},
    {u"or", 8744},
    {u"cap", 8745},
    {u"cup", 8746},
    {u"int", 8747},
    {u"there4", 8756},
    {u"sim", 8764},
    {u"cong", 8773},
    {u"asymp", 8776},
    {u"ne", 8800},
    {u"equiv", 8801},
    {u"le", 8804},
    {u"ge", 8805},
    {u"sub", 8834},
    {u"sup", 8835},
    {u"nsub", 8836},
    {u"sube", 8838},
    {u"supe", 8839},
    {u"oplus", 8853},
    {u"otimes", 8855},
    {u"perp", 8869},
    {u"sdot", 8901},
    {u"lceil", 8968},
    {u"rceil", 8969},
    {u"lfloor", 8970},
    {u"rfloor", 8971},
    {u"lang", 9001},
    {u"rang", 9002},
    {u"loz", 9674},
    {u"spades", 9824},
    {u"clubs", 9827},
    {u"hearts", 9829},
    {u"diams", 9830},
};

// 96 names in kLatin1 and 156 in kOthers. A row dropped or added by mistake stops the build here;
// a misspelt name or a wrong code does not.
static_assert(kLatin1.size() + std::size(kOthers) == 252);

// Walks kLatin1 and then kOthers and returns the code of the first name that match accepts. The
// comparison is passed in so that the exact and the case-blind lookup share one walk and one
// order.
template <typename Match> char32_t Find(Match match) {
    for (size_t i = 0; i < kLatin1.size(); ++i) {
        if (match(kLatin1[i])) {
            // The index is the distance from U+00A0, so a name inserted or removed in the middle
            // of kLatin1 would shift the codes of those after it. "copy" is at index 9 and gives
            // 0xA9; "eacute" is at index 73 and gives 0xE9.
            return static_cast<char32_t>(0xA0 + i);
        }
    }
    for (const Entity& e : kOthers) {
        if (match(e.name)) {
            return e.code;
        }
    }
    // Zero can stand for "not found" because no entity in either table has the code 0.
    return 0;
}

} // namespace

// Returns 0 for an unknown name. Two passes are needed because case tells many entities apart, yet
// a name in the wrong case should still be found.
char32_t LookupHtmlEntity(std::u16string_view name) {
    // The exact pass must cover both tables before case is ignored. "eacute" would otherwise stop
    // at Eacute (201) instead of reaching eacute (233), and "Yuml" would stop at yuml in kLatin1
    // (255) instead of reaching its own row in kOthers (376).
    if (char32_t exact = Find([&](std::u16string_view n) { return n == name; })) {
        return exact;
    }
    // Reached when no spelling fits exactly: "NBSP" gives 160, and "EACUTE" gives 201 because the
    // capital form stands first in kLatin1.
    return Find([&](std::u16string_view n) { return EqualsIgnoreAsciiCase(n, name); });
}

} // namespace tq::xml
