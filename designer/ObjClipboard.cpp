/*
 * Carries one object through the Windows clipboard: it is serialized into memory and handed over
 * as a global block, or such a block is copied out and the object serialized back from it.
 * CopyObject and LoadObject look their format up by name, so they work without AddFormat. The
 * lists AddFormat fills serve the paste queries and GetFormatNames. On both routes the clipboard,
 * once opened, is closed before returning.
 */
#include "designer/ObjClipboard.h"

#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Object.h"
#include "platform/win/wm/Clipboard.h"

#include <cstring>

namespace
{
UINT RegisterFormat(const CString& strName)
{
    // CF_TEXT is a predefined format; registering its name would yield a different id that plain
    // text never arrives under.
    if (strName == "CF_TEXT") return CF_TEXT;
    return ::RegisterClipboardFormat(strName.GetString());
}
} // namespace

int CObjClipboard::AddFormat(const CString& strName)
{
    const UINT nFormat = RegisterFormat(strName);
    if (nFormat == 0) return 0;
    // Both lists grow together, so one index gives a format's name and its id.
    m_formatNames.push_back(strName);
    m_formatIds.push_back(nFormat);
    return 1;
}

int CObjClipboard::IsPasteAvailable() const
{
    return GetAvailableFormat().IsEmpty() ? 0 : 1;
}

CString CObjClipboard::GetAvailableFormat() const
{
    for (size_t i = 0; i < m_formatIds.size(); ++i)
    {
        if (::IsClipboardFormatAvailable(m_formatIds[i])) return m_formatNames[i];
    }
    return CString();
}

int CObjClipboard::CopyObject(HWND hWndOwner, const CString& strFormat, CObject* pObject)
{
    if (!pObject) return 0;
    const UINT nFormat = RegisterFormat(strFormat);
    if (nFormat == 0) return 0;
    std::vector<BYTE> bytes;
    try
    {
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store, 4096);
            pObject->Serialize(ar);
            // Closing flushes the archive's buffer into the file; the length taken below would
            // otherwise miss the tail of the record.
            ar.Close();
        }
        const auto nLength = static_cast<size_t>(file.GetLength());
        bytes.resize(nLength);
        file.SeekToBegin();
        if (nLength) file.Read(bytes.data(), static_cast<UINT>(nLength));
    }
    catch (const CException&)
    {
        return 0;
    }
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes.size());
    if (!hMem) return 0;
    if (void* p = ::GlobalLock(hMem))
    {
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(hMem);
    }
    if (!::OpenClipboard(hWndOwner))
    {
        ::GlobalFree(hMem);
        return 0;
    }
    ::EmptyClipboard();
    // Once this succeeds the system owns the block, so it is freed here only on failure.
    const bool bSet = ::SetClipboardData(nFormat, hMem) != nullptr;
    if (!bSet) ::GlobalFree(hMem);
    ::CloseClipboard();
    return bSet ? 1 : 0;
}

int CObjClipboard::LoadObject(HWND hWndOwner, CObject* pObject, const CString& strFormat)
{
    if (!pObject) return 0;
    const UINT nFormat = RegisterFormat(strFormat);
    if (nFormat == 0 || !::IsClipboardFormatAvailable(nFormat)) return 0;
    if (!::OpenClipboard(hWndOwner)) return 0;
    // A copy of the block: the clipboard may change once it is closed.
    std::vector<BYTE> bytes;
    if (HANDLE hData = ::GetClipboardData(nFormat))
    {
        auto hMem = static_cast<HGLOBAL>(hData);
        if (const void* p = ::GlobalLock(hMem))
        {
            // GlobalSize may exceed the size first asked for, so extra bytes can follow the
            // record.
            bytes.assign(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + ::GlobalSize(hMem));
            ::GlobalUnlock(hMem);
        }
    }
    ::CloseClipboard();
    if (bytes.empty()) return 0;
    try
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load, 4096);
        pObject->Serialize(ar);
        ar.Close();
    }
    catch (const CException&)
    {
        // The object may already be partly overwritten when reading fails.
        return 0;
    }
    return 1;
}
