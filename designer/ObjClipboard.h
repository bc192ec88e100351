// CObjClipboard: copy and paste of one report object through the clipboard.
// The object travels under a format registered with its class name, as the
// record its class writes inside a template (no class tag, no schema, no
// template frame). Registered formats are shared with the other designer
// processes of the user, so one designer pastes what another copied.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

#include <vector>

class CObject;

class CObjClipboard
{
public:
    // 1 when the name was registered and added, 0 when registration failed.
    int AddFormat(const CString& strName);
    // 1 when the clipboard holds data in any added format.
    int IsPasteAvailable() const;
    // The first added format, in the order added, that the clipboard holds;
    // empty when none.
    CString GetAvailableFormat() const;
    // Puts the object's record on the clipboard under the format (the
    // clipboard then holds that object alone); the window opens the
    // clipboard. 1 on success; 0 without an object, when the name cannot be
    // registered, the clipboard cannot be opened or writing fails.
    int CopyObject(HWND hWndOwner, const CString& strFormat, CObject* pObject);
    // Reads the record under the format into the object. The data may come
    // from any process: it is read through an archive bounded by the
    // block's size, and a damaged record ends the read. 1 on success; 0 when
    // the format or the data is missing, the clipboard cannot be opened or
    // reading fails.
    int LoadObject(HWND hWndOwner, CObject* pObject, const CString& strFormat);

    const std::vector<CString>& GetFormatNames() const { return m_formatNames; }

private:
    std::vector<CString> m_formatNames;
    std::vector<UINT> m_formatIds;
};
