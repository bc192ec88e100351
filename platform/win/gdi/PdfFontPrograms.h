// The font programs of a finished PDF document made smaller: every
// CID-keyed CFF font Cairo embedded is rewritten without subroutines
// (CffSubroutines.h), and the file's cross-reference table follows.
#pragma once

#include <string>

// Rewrites the PDF file at path in place. A document this does not
// understand, or one without such fonts, stays as it is. False only when
// the file could not be read or written again, in which case it must be
// taken as lost.
bool CompactPdfFontPrograms(const std::string& path);
