// The common services the report model calls by name: the translation of
// interface texts and the Simplified-to-Traditional conversion of names read
// from templates. The model reaches them through this small registry so that
// it does not depend on the layer that provides them; each service defaults
// to leaving the text unchanged until the program installs the real one at
// start-up.
#pragma once

#include "platform/base/String.h"

using RptTranslateTextFn = CString (*)(const CString& strText);
using RptConvertGBToBig5Fn = void (*)(CString& strText);

struct RptTextServices
{
    RptTranslateTextFn pfnTranslateText = nullptr;     // null: the text unchanged
    RptConvertGBToBig5Fn pfnConvertGBToBig5 = nullptr; // null: the text unchanged
};

// Installs the services and returns the set that was installed before.
RptTextServices SetRptTextServices(const RptTextServices& services);

// The current interface language's form of an interface text.
CString RptTranslateText(const char* pszText);

// Converts a text read from a template to Traditional characters in place.
void RptConvertGBToBig5(CString& strText);

// Set only while the designer converts a batch of templates to Traditional
// characters: the template readers then convert band names, sub-body
// captions, object names and label captions as they load them.
extern BOOL g_bLoadAsBig5;
