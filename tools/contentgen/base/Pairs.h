#pragma once

#include <QString>

namespace mozhi::contentgen {

// Quotation marks and brackets of an entry text put in pairs: “” ‘’ 「」 『』 "" （） () 《》 〈〉
// 【】 〔〕 ［］ []. The sources were scraped from the web and lost marks here and there (“无间”
// without its “, an example whose closing ）is gone); a reader sees such a text as broken, and
// the windows that mark text up by pairs go wrong on it.
//
// A text whose marks pair up comes back unchanged. Otherwise only the unpaired marks change:
// - a closing mark without its opening one is dropped, unless it stands where a quotation
//   opens (right after a colon or at the start of a line): then it is an opening mark typed the
//   wrong way round, as is an opening quotation mark that ends its clause while the same kind
//   is open;
// - an opening mark left open gets its closing one at the end of its clause: before the
//   closing mark of the pair around it, at the end of its line (brackets) or of the text, and
//   for a quotation before the parenthesised source that may follow it ("…了。（毛泽东《…》）");
// - but an opening mark with nothing after it is dropped, and so is an open quotation mark
//   that does not introduce speech or a citation (after a colon or at a line start): it is more
//   likely a word's quotation whose closing mark is lost, and no better place can be guessed.
// Not counted as marks: a closing ’ after a Latin letter (an apostrophe), a " after a digit
// (inches), a ) or ） after a list number ("1）"), and the “ that opens each paragraph of a
// quotation running on over several paragraphs.
QString balancePairs(const QString& text);

} // namespace mozhi::contentgen
