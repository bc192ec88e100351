// CID-keyed CFF font programs without subroutines. Cairo's subset of a
// CJK OpenType font keeps every subroutine slot of the font (tens of
// thousands in the ideographs' table, the unused ones emptied), which costs
// some 50 KB a face in every PDF however few glyphs the page shows. The
// subset's glyphs are rewritten here with their subroutines inlined, and
// the subroutine tables dropped, so a face weighs what its glyphs need.
#pragma once

#include <cstdint>
#include <vector>

// Writes into out the CID-keyed CFF font program cff with every glyph's
// subroutine calls replaced by the subroutines' code and no subroutine
// tables. False, with out unspecified, when cff is no CID-keyed CFF font
// or holds something this rewriter does not follow (arithmetic on a
// subroutine number, nesting deeper than the format allows).
bool InlineCffSubroutines(const std::vector<uint8_t>& cff, std::vector<uint8_t>& out);
