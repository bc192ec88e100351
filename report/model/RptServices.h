// The common services the report model calls by name: the translation of
// interface texts (the language manager's TranslateText) and the
// Simplified-to-Traditional conversion of names read from templates
// (ConvertGBToBig5). Both go through this small registry so that a test can
// put its own in place; with nothing installed the common services run.
#pragma once

#include "platform/base/String.h"

using RptTranslateTextFn = CString (*)(const CString& strText);
using RptConvertGBToBig5Fn = void (*)(CString& strText);

struct RptTextServices
{
    RptTranslateTextFn pfnTranslateText = nullptr;     // null: TranslateText
    RptConvertGBToBig5Fn pfnConvertGBToBig5 = nullptr; // null: ConvertGBToBig5
};

// Installs the services and returns the set that was installed before.
RptTextServices SetRptTextServices(const RptTextServices& services);

// The current interface language's form of an interface text.
CString RptTranslateText(const char* pszText);

// Whether the interface speaks English (the English files, code page 437,
// are loaded).
bool RptSpeaksEnglish();

// The font a new text object starts with: "宋体", or, while the interface
// speaks English (code page 437 loaded), "Tahoma", a name of the interface's
// own sans face that the format bar offers, as 宋体 draws Latin letters in
// a serif face. Objects read from a template keep the font stored with them.
CString RptNewTextFontName();

// Converts a text read from a template to Traditional characters in place.
void RptConvertGBToBig5(CString& strText);

// Set only while the designer converts a batch of templates to Traditional
// characters: the template readers then convert band names, sub-body
// captions, object names and label captions as they load them.
extern BOOL g_bLoadAsBig5;
