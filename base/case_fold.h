// Letters without regard to case, for UTF-8 text: Unicode's simple case
// folding (one code point to one), the same on every build. The report
// groups answers by it, and the Linux program's recent answers compare by
// it, as VEK.EXE's lstrcmpiA folds the letters of its code page.
//
// Coverage: every simple fold of Unicode 14 (CaseFolding.txt, statuses C
// and S): Latin with all its extensions, Greek, Coptic, Cyrillic, Armenian,
// Georgian, Cherokee, Glagolitic, Deseret, Osage, fullwidth Latin and the
// rest. Not done: the full folds that change the length ("ß" stays "ß",
// not "ss") and the Turkish dotted and dotless i (I folds to i, İ and ı to
// themselves).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace CaseFold {

// The simple case fold of a code point; itself when it has none.
std::uint32_t Fold(std::uint32_t code);

// Each valid UTF-8 character folded; bytes that are no valid UTF-8 kept.
std::string FoldUtf8(std::string_view utf8);

// A TextCompare: 0 when the texts are the same after folding; otherwise
// their order by folded code points, a byte that is no valid UTF-8 after
// every character.
int Compare(const char* a, const char* b);

}  // namespace CaseFold
