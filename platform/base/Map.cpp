/*
 * Instantiates the map templates that the header declares extern, so that files including it need
 * not, and places the typed maps' IMPLEMENT_DYNAMIC definitions.
 */
#include "platform/base/Map.h"

template class CMap<CString, const char*, void*, void*>;
template class CMap<CString, const char*, CString, const char*>;
template class CMap<CString, const char*, CObject*, CObject*>;
template class CMap<void*, void*, void*, void*>;
template class CMap<WORD, WORD, void*, void*>;

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
