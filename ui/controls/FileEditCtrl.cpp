// CFileEditCtrl and CFECFileDialog.
#include "ui/controls/FileEditCtrl.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

namespace fs = std::filesystem;

namespace
{

// Cuts only spaces and tabs, and only at the ends: " /d/a b.txt " becomes "/d/a b.txt". A blank
// string gives an empty one.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Only "*" and "?" make an item a pattern; a name such as "[ab].txt" is taken literally although
// fnmatch would know the brackets.
bool HasWildcard(const std::string& s)
{
    return s.find_first_of("*?") != std::string::npos;
}

// The directory part of a path, ending in "/"; empty when it has none.
std::string FolderOf(const std::string& path)
{
    // "/d/a.txt" gives "/d/", "/d/" gives itself and "a.txt" gives an empty string. Keeping the
    // slash lets callers join by plain concatenation and get the name with substr(folder.size()).
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsFolder(const std::string& path)
{
    // The error_code overload does not throw; a missing or unreadable path simply counts as no
    // folder.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace

IMPLEMENT_DYNAMIC(CFECFileDialog, CFileDialog)

CFECFileDialog::CFECFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                               DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

void CFECFileDialog::OnInitDone()
{
    SetControlText(IDOK, "OK");
    CFileDialog::OnInitDone();
}

IMPLEMENT_DYNAMIC(CFileEditCtrl, CEdit)

CFileEditCtrl::CFileEditCtrl(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CFileEditCtrl::~CFileEditCtrl()
{
    m_paths.clear();
    delete m_pBrowseInfo;
    delete m_pFileDialog;
    delete m_pToolTip;
    // The window, when it is still there, goes with the object.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// The window comes first because SetFlags stores its handle as the owner of the folder browser and
// recalculates its frame. Flags that SetFlags refuses therefore have to take the new window down
// again.
BOOL CFileEditCtrl::Create(DWORD dwFlags, DWORD dwExStyle, LPCTSTR lpszText, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::CreateEx(dwExStyle, "EDIT", lpszText, dwStyle, rect, pParentWnd, nID)) return FALSE;
    if (!SetFlags(dwFlags))
    {
        DestroyWindow();
        return FALSE;
    }
    // A new edit starts with the system font, so it is given the one its parent uses.
    if (pParentWnd) SendMessage(WM_SETFONT, pParentWnd->SendMessage(WM_GETFONT), TRUE);
    ::DragAcceptFiles(m_hWnd, TRUE);
    return TRUE;
}

BOOL CFileEditCtrl::SetFlags(DWORD dwFlags)
{
    // The flags decide how the text is read (one folder, one file, many, wildcards), so the stored
    // list must be rebuilt even when the text stays the same.
    m_bTextChanged = TRUE;
    if (dwFlags & FEC_FOLDER)
    {
        // Refused before either helper object is touched, so the control keeps the mode it had.
        if (dwFlags & FEC_FILE) return FALSE;
        // At most one of m_pBrowseInfo and m_pFileDialog exists at a time: entering one mode
        // deletes the other's object, while setting flags again in the same mode keeps the
        // existing one.
        if (!m_pBrowseInfo)
        {
            delete m_pFileDialog;
            m_pFileDialog = nullptr;
            m_pBrowseInfo = new BROWSEINFO{};
            m_pBrowseInfo->hwndOwner = m_hWnd;
            m_pBrowseInfo->ulFlags = BIF_RETURNONLYFSDIRS;
            m_pBrowseInfo->lpfn = &CFileEditCtrl::BrowseCallback;
            // Comes back as lpData in BrowseCallback, which is static and has no other way to
            // reach the control.
            m_pBrowseInfo->lParam = reinterpret_cast<LPARAM>(this);
        }
    }
    else if (dwFlags & FEC_FILE)
    {
        if (m_pFileDialog)
        {
            // An existing dialog is changed in place, so a pointer from GetFileDialog and the
            // settings made through it survive a change of flags within file mode.
            DWORD& f = m_pFileDialog->m_ofn.Flags;
            f = (dwFlags & FEC_MULTIPLE) ? (f | OFN_ALLOWMULTISELECT) : (f & ~OFN_ALLOWMULTISELECT);
            f = (dwFlags & FEC_NODEREFERENCELINKS) ? (f | OFN_NODEREFERENCELINKS)
                                                   : (f & ~OFN_NODEREFERENCELINKS);
        }
        else
        {
            DWORD f = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
            if (dwFlags & FEC_MULTIPLE) f |= OFN_ALLOWMULTISELECT;
            if (dwFlags & FEC_NODEREFERENCELINKS) f |= OFN_NODEREFERENCELINKS;
            m_pFileDialog =
                new CFECFileDialog(TRUE, nullptr, nullptr, f, "All Files (*.*)|*.*||", this);
            // lpstrTitle is a bare pointer, so the caption lives in a member that lasts as long as
            // the dialog may need it.
            m_strCaption = "Browse for File";
            m_pFileDialog->m_ofn.lpstrTitle = m_strCaption;
        }
        delete m_pBrowseInfo;
        m_pBrowseInfo = nullptr;
    }
    else
        return FALSE;

    // m_nButtonSide starts at -1, which equals neither 0 nor FEC_BUTTONLEFT, so the first
    // successful call always recalculates the frame and makes room for the button.
    const int side = (dwFlags & FEC_BUTTONLEFT) ? FEC_BUTTONLEFT : 0;
    const DWORD old = m_dwFlags;
    // Stored before SetFlat below, which turns the flat look on only when it finds FEC_FLAT in
    // m_dwFlags.
    m_dwFlags = dwFlags;
    if (side != m_nButtonSide)
    {
        m_nButtonSide = side;
        RecalcFrame();
    }
    // The exclusive or leaves FEC_FLAT set only when that bit has changed, so other flag changes
    // do not disturb the current look.
    if ((old ^ dwFlags) & FEC_FLAT) SetFlat((dwFlags & FEC_FLAT) != 0);
    return TRUE;
}

BOOL CFileEditCtrl::ModifyFlags(DWORD dwRemove, DWORD dwAdd)
{
    // Starts from GetFlags rather than m_dwFlags so that options changed directly in the dialog
    // are not undone. Removing comes before adding: 0x0003 without FEC_MULTIPLE and with FEC_FLAT
    // gives 0x0401, and a bit named in both arguments ends up set.
    if (!SetFlags((GetFlags() & ~dwRemove) | dwAdd)) return FALSE;
    if (m_hWnd)
    {
        // DrawButton checks BrowseDisabled itself, so asking for the raised state still draws a
        // disabled button when the window is disabled.
        if (dwRemove & FEC_DISABLEBROWSE) DrawButton(FEC_BUTTON_UP);
        if (dwAdd & FEC_DISABLEBROWSE) DrawButton(FEC_BUTTON_DISABLED);
    }
    return TRUE;
}

DWORD CFileEditCtrl::GetFlags() const
{
    DWORD flags = m_dwFlags;
    if (m_pFileDialog)
    {
        // Both bits are cleared first, so the dialog's own flags alone decide them, even after a
        // caller has changed m_ofn through GetFileDialog.
        flags &= ~(FEC_MULTIPLE | FEC_NODEREFERENCELINKS);
        if (m_pFileDialog->m_ofn.Flags & OFN_ALLOWMULTISELECT) flags |= FEC_MULTIPLE;
        if (m_pFileDialog->m_ofn.Flags & OFN_NODEREFERENCELINKS) flags |= FEC_NODEREFERENCELINKS;
    }
    return flags;
}

void CFileEditCtrl::SetButtonWidth(int nWidth)
{
    // A negative width selects the automatic one, eight tenths of the client height, worked out in
    // WM_NCCALCSIZE.
    m_nButtonWidth = nWidth;
    RecalcFrame();
}

// SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, the one place where m_rcButton is
// computed; the other flags keep size, position, order and activation. Without a window there is
// nothing to do, as the frame is calculated when one is created.
void CFileEditCtrl::RecalcFrame()
{
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A path made absolute against the current folder and normalised without
// touching the disk; a trailing "/" is kept.
std::string CFileEditCtrl::FullPath(const std::string& path) const
{
    if (path.empty()) return path;
    fs::path p(path);
    if (!p.is_absolute())
    {
        // When the current folder cannot be read, current_path gives an empty path and the result
        // stays relative instead of an exception being thrown.
        std::error_code ec;
        p = fs::current_path(ec) / p;
    }
    return p.lexically_normal().string();
}

// A symbolic link is replaced by its target, unless links are kept; a path
// that is not a link (or cannot be read) stays as it is.
std::string CFileEditCtrl::ResolveLink(const std::string& path) const
{
    if (GetFlags() & FEC_NODEREFERENCELINKS) return path;
    std::error_code ec;
    // Only the last part of the path is tested. A plain file reached through a linked folder keeps
    // its path, but once the last part is a link, canonical resolves the links in the folders as
    // well.
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path canonical = fs::canonical(path, ec);
    // A link whose target is missing lands here and keeps its own path.
    if (ec) return path;
    return canonical.string();
}

// Rebuilds m_paths and m_folderPrefix from the window text. GetStartPosition and GetNextPathName
// both call it, so the list follows the text without a separate update step.
void CFileEditCtrl::ParseText()
{
    CString text;
    if (m_hWnd) GetWindowText(text);
    const std::string all = static_cast<LPCTSTR>(text);
    // Typing does not set m_bTextChanged, so the text is compared as well. While neither has
    // changed, the list stays as it is, and a wildcard is not expanded again halfway through an
    // iteration.
    if (!m_bTextChanged && all == m_parsedText) return;
    m_bTextChanged = FALSE;
    m_parsedText = all;
    m_paths.clear();

    std::vector<std::string> items;
    // Leading separators and blanks are skipped, so the first item is never empty and its first
    // character can be read without a check. Later items can be empty, as in "a;;b", and are
    // dropped below.
    size_t start = all.find_first_not_of("; \t");
    while (start != std::string::npos && start < all.size())
    {
        const size_t end = all.find(';', start);
        items.push_back(Trim(all.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (items.empty()) return;

    const DWORD flags = GetFlags();
    if (flags & FEC_FOLDER)
    {
        // Folder mode uses only the first item; anything after a semicolon is ignored.
        std::string path = FullPath(items[0]);
        // With the flag "/srv/data" becomes "/srv/data/"; without it "/srv/data/" becomes
        // "/srv/data". The length test below keeps the root "/" from turning into an empty path.
        if (flags & FEC_TRAILINGSLASH)
        {
            if (path.back() != '/') path += '/';
        }
        else if (path.size() > 1 && path.back() == '/')
            path.pop_back();
        m_paths.push_back(path);
        return;
    }
    // The first item's folder also serves the bare names after it: in "/d/a.txt; b.txt" the second
    // path is "/d/b.txt". It has to be set before AddItem, which reads it.
    m_folderPrefix = FolderOf(items[0]);
    AddItem(items[0]);
    if (flags & FEC_MULTIPLE)
        for (size_t i = 1; i < items.size(); ++i)
            if (!items[i].empty()) AddItem(items[i]);
}

void CFileEditCtrl::AddItem(const std::string& item)
{
    const DWORD flags = GetFlags();
    // Stores a path without the shared folder, which GetNextPathName puts back. With the prefix
    // "/d/", "/d/a.txt" is kept as "a.txt", "/e/c.txt" stays whole, and "/d/" itself becomes an
    // empty entry.
    auto append = [this](std::string path)
    {
        if (!m_folderPrefix.empty() && path.compare(0, m_folderPrefix.size(), m_folderPrefix) == 0)
            path.erase(0, m_folderPrefix.size());
        m_paths.push_back(path);
    };
    if ((flags & FEC_WILDCARDS) && HasWildcard(item))
    {
        const std::string pattern = FullPath(item[0] == '/' ? item : m_folderPrefix + item);
        // Only the last part of the path works as a pattern; a "*" in the folder part is taken as
        // an ordinary character.
        const std::string folder = FolderOf(pattern);
        const std::string namePattern = pattern.substr(folder.size());
        std::vector<std::string> matches;
        std::error_code ec;
        // A folder that cannot be opened gives an empty range, so the pattern then adds no path at
        // all and is not kept as a literal name.
        for (const auto& entry : fs::directory_iterator(folder, ec))
        {
            const std::string name = entry.path().filename().string();
            // FNM_PERIOD means a leading dot must be matched by a dot: "*.txt" passes over
            // ".a.txt".
            if (::fnmatch(namePattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
            if (IsFolder(entry.path().string())) continue;
            matches.push_back(folder + name);
        }
        // A directory is listed in no fixed order. Sorting by byte value makes the list repeatable
        // and, without FEC_MULTIPLE, decides which single match is taken; "B.txt" comes before
        // "a.txt".
        std::sort(matches.begin(), matches.end());
        for (const std::string& m : matches)
        {
            append(m);
            if (!(flags & FEC_MULTIPLE)) break;
        }
        return;
    }
    if (flags & FEC_FILE)
    {
        const std::string resolved = ResolveLink(item);
        if (resolved != item)
        {
            append(resolved);
            return;
        }
    }
    append(item);
}

// A position is the one-based index into m_paths cast to a pointer, so that null can mean the end:
// three paths are walked as 1, 2, 3, null.
POSITION CFileEditCtrl::GetStartPosition()
{
    ParseText();
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileEditCtrl::GetNextPathName(POSITION& pos)
{
    ParseText();
    const size_t index = reinterpret_cast<uintptr_t>(pos);
    // The text may have changed since the position was handed out, leaving a shorter list. A
    // position outside it ends the walk with an empty string.
    if (index == 0 || index > m_paths.size())
    {
        pos = nullptr;
        return CString();
    }
    std::string entry = m_paths[index - 1];
    // An empty entry stands for an item that was the shared folder itself; an entry starting with
    // "/" is already complete.
    if (entry.empty())
        entry = m_folderPrefix;
    else if (entry[0] != '/')
        entry = m_folderPrefix + entry;
    std::string path = FullPath(entry);
    // An entry stored as a bare name becomes a full path only here, so this is where its link can
    // be followed.
    if (GetFlags() & FEC_FILE) path = ResolveLink(path);
    pos = index < m_paths.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1))
                                 : nullptr;
    return CString(path.c_str());
}

// SendMessage returns only after the parent has handled the notification, so the record can live
// on the stack. The parent's answer is passed back; without a parent it is 0.
LRESULT CFileEditCtrl::Notify(UINT code)
{
    CWnd* pParent = GetParent();
    if (!pParent) return 0;
    FEC_NOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = code;
    notify.pFEC = this;
    return pParent->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

bool CFileEditCtrl::BrowseDisabled() const
{
    return (m_dwFlags & FEC_DISABLEBROWSE) || (m_hWnd && !IsWindowEnabled());
}

int CFileEditCtrl::BrowseCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    // Sent once the folder browser's window exists, the first moment at which a selection can be
    // set in it.
    if (uMsg != BFFM_INITIALIZED) return 0;
    auto* pThis = reinterpret_cast<CFileEditCtrl*>(lpData);
    POSITION pos = pThis->GetStartPosition();
    if (!pos) return 0;
    std::string path = static_cast<LPCTSTR>(pThis->GetNextPathName(pos));
    // The selection is given without its trailing slash, except for the root, which is nothing but
    // a slash.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    // A network-style path ("//host/...") is not preselected.
    if (path.compare(0, 2, "//") == 0) return 0;
    ::SendMessage(hWnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    return 0;
}

int CFileEditCtrl::Browse()
{
    // Browsing that is switched off (or a disabled control) does nothing,
    // whichever way it was asked for.
    if (BrowseDisabled()) return 0;
    // A nonzero answer ends the call before any dialog opens and becomes the result, so a nonzero
    // return does not prove that a path was chosen.
    if (GetParent())
        if (const LRESULT answer = Notify(FEC_NM_PREBROWSE)) return static_cast<int>(answer);

    bool chosen = false;
    if ((m_dwFlags & FEC_FOLDER) && m_pBrowseInfo)
    {
        char name[MAX_PATH] = {};
        m_pBrowseInfo->hwndOwner = m_hWnd;
        m_pBrowseInfo->pszDisplayName = name;
        PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolder(m_pBrowseInfo);
        // The buffer is local to this block while m_pBrowseInfo lives on, so the pointer must not
        // stay behind.
        m_pBrowseInfo->pszDisplayName = nullptr;
        if (pidl)
        {
            char path[MAX_PATH] = {};
            // Fails for an item that has no file system path; the text is then left alone and
            // nothing counts as chosen. The item list belongs to the caller either way and is
            // freed below.
            if (::SHGetPathFromIDList(pidl, path))
            {
                std::string text = path;
                if ((m_dwFlags & FEC_TRAILINGSLASH) && (text.empty() || text.back() != '/'))
                    text += '/';
                SetWindowText(text.c_str());
                chosen = true;
            }
            ::CoTaskMemFree(pidl);
        }
        SetFocus();
    }
    else if (m_pFileDialog)
    {
        OPENFILENAME& ofn = m_pFileDialog->m_ofn;
        std::string initialDir;
        // A start folder the owner has set in the dialog is respected. Otherwise folder and file
        // name are derived from the current text for this one run.
        const bool setInitial = ofn.lpstrInitialDir == nullptr;
        if (setInitial)
        {
            ofn.lpstrFile[0] = '\0';
            POSITION pos = GetStartPosition();
            if (pos)
            {
                std::string path = static_cast<LPCTSTR>(GetNextPathName(pos));
                std::error_code ec;
                const bool exists = fs::exists(path, ec);
                // A name is offered only when the dialog could accept it: it is not a folder, and
                // it exists unless OFN_FILEMUSTEXIST has been switched off.
                if (!IsFolder(path) && (exists || !(ofn.Flags & OFN_FILEMUSTEXIST)))
                {
                    const std::string name = path.substr(path.rfind('/') + 1);
                    std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", name.c_str());
                }
                // The nearest folder that exists.
                std::string folder = IsFolder(path) ? path : FolderOf(path);
                // Drops one level per turn. If only "/a" exists, "/a/b/x/" becomes "/a/b/" and
                // then "/a/", where the loop stops; at the latest it ends at "/" or an empty
                // string.
                while (folder.size() > 1 && !IsFolder(folder))
                {
                    if (folder.back() == '/') folder.pop_back();
                    folder = FolderOf(folder);
                }
                if (!folder.empty() && folder.back() != '/') folder += '/';
                initialDir = folder;
                ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
            }
        }
        if (m_pFileDialog->DoModal() == IDOK)
        {
            std::string text;
            POSITION pos = m_pFileDialog->GetStartPosition();
            bool first = true;
            while (pos)
            {
                const std::string path = static_cast<LPCTSTR>(m_pFileDialog->GetNextPathName(pos));
                // The first path is written in full and the others by name, as in "/d/a.txt;
                // b.txt", the form that ParseText completes with the first item's folder.
                if (first)
                    text = path;
                else
                    text += "; " + path.substr(path.rfind('/') + 1);
                first = false;
            }
            SetWindowText(text.c_str());
            chosen = !first;
        }
        // lpstrInitialDir points into the local initialDir. Clearing it avoids a dangling pointer
        // and also lets the next call derive the folder from the text again.
        if (setInitial) ofn.lpstrInitialDir = nullptr;
        SetFocus();
    }
    if (!chosen) return 0;
    // With a parent its answer is the result, so 0 can also follow a successful choice; without
    // one, 1 reports the choice.
    if (GetParent()) return static_cast<int>(Notify(FEC_NM_POSTBROWSE));
    return 1;
}

void CFileEditCtrl::OnDropFiles(HDROP hDrop)
{
    if (m_bCaptured || ::GetCapture() == m_hWnd)
    {
        m_bCaptured = FALSE;
        ::ReleaseCapture();
    }
    const DWORD flags = GetFlags();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT count = ::DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
    if ((flags & FEC_FOLDER) || !(flags & FEC_MULTIPLE)) count = std::min(count, 1u);
    std::string text;
    std::string firstFolder;
    for (UINT i = 0; i < count; ++i)
    {
        // Without a buffer the call returns the length without the terminating null, hence one
        // more character here, which the resize below takes off again.
        std::string file(::DragQueryFile(hDrop, i, nullptr, 0) + 1, '\0');
        ::DragQueryFile(hDrop, i, file.data(), static_cast<UINT>(file.size()));
        file.resize(file.size() - 1);
        if (flags & FEC_FILE) file = ResolveLink(file);
        // Files from the first one's folder are shortened to their names and others stay whole:
        // "/d/a.txt", "/d/b.txt" and "/e/c.txt" give "/d/a.txt; b.txt; /e/c.txt", which ParseText
        // reads back as the same three.
        if (i == 0)
        {
            text = file;
            firstFolder = FolderOf(file);
        }
        else if (!firstFolder.empty() && FolderOf(file) == firstFolder)
            text += "; " + file.substr(firstFolder.size());
        else
            text += "; " + file;
    }
    ::DragFinish(hDrop);
    SetWindowText(text.c_str());
    // Sent after the text is set, so the parent can already walk the new paths from its handler.
    Notify(FEC_NM_DROP);
}

bool CFileEditCtrl::OnButton(POINT screen) const
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // m_rcButton is relative to the window's corner, so the screen point is moved there first:
    // with the window at 100, a screen x of 285 is tested as 185.
    const POINT pt{screen.x - rcWindow.left, screen.y - rcWindow.top};
    return m_rcButton.PtInRect(pt) != FALSE;
}

// Switches between the flat and the normal look. Flat needs the flag and the focus elsewhere,
// while going back needs only that flat is shown, so callers may ask for false without checking
// the flag. m_bFlatShown changes before the redraw because WM_NCPAINT reads it.
void CFileEditCtrl::SetFlat(bool bFlat)
{
    if (!m_hWnd) return;
    if (bFlat && (m_dwFlags & FEC_FLAT) && ::GetFocus() != m_hWnd)
    {
        m_bFlatShown = true;
        m_nButtonState |= FEC_BUTTON_FLAT;
        CRect rc;
        GetWindowRect(&rc);
        if (CWnd* pParent = GetParent())
        {
            pParent->ScreenToClient(&rc);
            ::RedrawWindow(pParent->m_hWnd, &rc, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    else if (!bFlat && m_bFlatShown)
    {
        m_bFlatShown = false;
        m_nButtonState &= ~FEC_BUTTON_FLAT;
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CFileEditCtrl::DrawButton(int nState)
{
    if (!m_hWnd) return;
    // Overrides whatever state was asked for, so callers need not test for a disabled button
    // themselves.
    if (BrowseDisabled()) nState = FEC_BUTTON_DISABLED;
    const bool flat = m_bFlatShown;
    // Recorded before the size check below, so GetButtonState is right even for a button too small
    // to be drawn.
    m_nButtonState = nState | (flat ? FEC_BUTTON_FLAT : 0);
    const int w = m_rcButton.Width();
    const int h = m_rcButton.Height();
    if (w < 3 || h < 3) return;

    // The button lies outside the client area, so a window DC is needed. Everything is drawn into
    // a bitmap first and copied in one step, so no half-drawn button shows.
    HDC hWindowDC = ::GetWindowDC(m_hWnd);
    HDC hDC = ::CreateCompatibleDC(hWindowDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindowDC, w, h);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);

    RECT rc{0, 0, w, h};
    // Patterns of the face line up with the window's.
    ::SetBrushOrgEx(hDC, -m_rcButton.left, -m_rcButton.top, nullptr);
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));

    COLORREF crDots = ::GetSysColor(COLOR_BTNTEXT);
    int offset = 0;
    if (nState == FEC_BUTTON_DOWN)
    {
        ::FrameRect(hDC, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
        offset = 1;
    }
    else if (flat)
        ::FrameRect(hDC, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    else
        ::DrawEdge(hDC, &rc, EDGE_RAISED, BF_RECT);

    // Draws the three dots, a quarter of the width apart. For a button 16 wide and 20 high, q is
    // 4, d is 1 and x is 4, reduced to 3, so single pixels go to x 3, 7 and 11 at y 10. From a
    // width of 20 on, d exceeds 1 and the dots become small circles.
    auto dots = [&](COLORREF color, int off)
    {
        const int q = w / 4;
        const int d = w / 10;
        int x = w / 2 + off - q;
        if (w % 4 == 0) --x;
        const int y = off + h / 2 - w / 20;
        HBRUSH hBrush = ::CreateSolidBrush(color);
        HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
        for (int i = 0; i < 3; ++i)
        {
            const int left = x + i * q;
            if (d > 1)
                ::Ellipse(hDC, left, y, left + d + 1, y + d + 1);
            else
                ::SetPixel(hDC, left, y, color);
        }
        ::SelectObject(hDC, hOldPen);
        ::SelectObject(hDC, hOldBrush);
        ::DeleteObject(hBrush);
    };
    if (nState == FEC_BUTTON_DISABLED)
    {
        // The light dots go down first, one pixel right and below, and the dark ones over them,
        // which gives the engraved look of disabled controls. The other order would cover the dark
        // dots.
        dots(::GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        dots(::GetSysColor(COLOR_BTNSHADOW), 0);
    }
    else
    {
        if (nState != FEC_BUTTON_DOWN && flat && (m_dwFlags & FEC_GRAYSCALE))
        {
            // The weights add up to 100, so the result stays within 0 to 255: pure red (255, 0, 0)
            // becomes 76.
            const int grey =
                (30 * GetRValue(crDots) + 59 * GetGValue(crDots) + 11 * GetBValue(crDots)) / 100;
            crDots = RGB(grey, grey, grey);
        }
        dots(crDots, offset);
    }

    ::BitBlt(hWindowDC, m_rcButton.left, m_rcButton.top, w, h, hDC, 0, 0, SRCCOPY);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(m_hWnd, hWindowDC);
}

// The button's tool lies outside the client area: its rectangle is given
// in client coordinates all the same.
void CFileEditCtrl::UpdateToolRects()
{
    if (!m_pToolTip || !m_pToolTip->m_hWnd) return;
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    CRect rcButton = m_rcButton;
    // Moves the rectangle from window to client coordinates. With the window at x 100 and the
    // client area starting at 102, a button edge at 80 becomes 78.
    rcButton.OffsetRect(rcWindow.left - origin.x, rcWindow.top - origin.y);
    m_pToolTip->SetToolRect(this, 1, &rcButton);
    m_pToolTip->SetToolRect(this, 2, &rcClient);
}

BOOL CFileEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_dwFlags & (FEC_BUTTONTIP | FEC_CLIENTTIP))
    {
        if (!m_pToolTip)
        {
            m_pToolTip = new CToolTipCtrl;
            if (m_pToolTip->Create(this))
            {
                m_pToolTip->Activate(TRUE);
                m_pToolTip->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
                // Placeholder rectangles; UpdateToolRects sets the real ones straight after. Tool
                // 1 is the button and tool 2 the client area, the ids WM_NOTIFY tells apart, and
                // the callback text makes the tip ask for its words there.
                const CRect none(0, 0, 1, 1);
                m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &none, 1);
                m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &none, 2);
                UpdateToolRects();
            }
        }
        // If creating the tip's window failed, the object stays without one: nothing is relayed
        // and creation is not tried again.
        if (m_pToolTip->m_hWnd) m_pToolTip->RelayEvent(pMsg);
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CFileEditCtrl::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    // With m_bAutoDelete the object must come from new, and no member may be touched after this
    // line.
    if (m_bAutoDelete) delete this;
}

LRESULT CFileEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
    {
        RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(lParam);
        // The rectangle is the whole window before the base call and the client area after it. The
        // window's corner is needed below, so it is copied first.
        const RECT rcWindow = *pRect;
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        RECT& rcClient = *pRect;
        const int height = rcClient.bottom - rcClient.top;
        // A client height of 20 gives a button 16 wide. The limit below keeps a narrow field from
        // getting a client area of negative width.
        int width = m_nButtonWidth >= 0 ? m_nButtonWidth : height * 8 / 10;
        width = std::min(width, static_cast<int>(rcClient.right - rcClient.left));
        RECT button{};
        button.top = rcClient.top;
        button.bottom = rcClient.bottom;
        if (m_nButtonSide == FEC_BUTTONLEFT)
        {
            button.left = rcClient.left;
            button.right = rcClient.left + width;
            rcClient.left += width;
        }
        else
        {
            button.right = rcClient.right;
            button.left = rcClient.right - width;
            rcClient.right -= width;
        }
        // Kept relative to the window, so moving the window does not outdate it. With a window
        // from 100 to 300 and a client right edge of 298, a 16 wide button on the right is stored
        // as 182 to 198 and the client area ends at 282.
        m_rcButton.SetRect(button.left - rcWindow.left, button.top - rcWindow.top,
                           button.right - rcWindow.left, button.bottom - rcWindow.top);
        return result;
    }
    case WM_NCHITTEST:
    {
        const LRESULT hit = CEdit::WindowProc(message, wParam, lParam);
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The strip cut from the client area belongs to no part the edit knows. Reporting it as
        // border makes presses there arrive as WM_NCLBUTTONDOWN.
        if (hit == HTNOWHERE && OnButton(pt)) return HTBORDER;
        return hit;
    }
    case WM_NCPAINT:
    {
        if (!m_bFlatShown)
            CEdit::WindowProc(message, wParam, lParam);
        else
        {
            // Flat: the frame takes the window colour instead of the border.
            CRect rcWindow;
            GetWindowRect(&rcWindow);
            rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
            HDC hDC = ::GetWindowDC(m_hWnd);
            ::FrameRect(hDC, &rcWindow, ::GetSysColorBrush(COLOR_WINDOW));
            ::ReleaseDC(m_hWnd, hDC);
        }
        if (m_bFlatShown && ((GetStyle() & WS_DISABLED) || (GetStyle() & ES_READONLY)))
        {
            CRect rcWindow, rcClient;
            GetWindowRect(&rcWindow);
            GetClientRect(&rcClient);
            ClientToScreen(&rcClient);
            rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
            rcClient.InflateRect(1, 1);
            HDC hDC = ::GetWindowDC(m_hWnd);
            ::FrameRect(hDC, &rcClient, ::GetSysColorBrush(COLOR_WINDOW));
            ::ReleaseDC(m_hWnd, hDC);
        }
        // DrawButton compares the state with single values and adds the flat bit itself from
        // m_bFlatShown, so the bit must be taken off before the call.
        DrawButton(m_nButtonState & ~FEC_BUTTON_FLAT);
        return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!OnButton(pt)) break;
        // Focus comes before the capture: the WM_SETFOCUS handler releases a capture while
        // m_bCaptured is not yet set. With the mouse captured, moves and the release arrive as
        // client messages even outside the window.
        SetFocus();
        SetCapture();
        m_bCaptured = TRUE;
        DrawButton(FEC_BUTTON_DOWN);
        return 0;
    }
    case WM_LBUTTONDOWN:
    {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(&pt);
        // While a flat control is hovered over it holds the capture, so a press on the button
        // arrives here and not as WM_NCLBUTTONDOWN.
        if ((m_dwFlags & FEC_FLAT) && OnButton(pt))
        {
            SetFocus();
            SetCapture();
            m_bCaptured = TRUE;
            DrawButton(FEC_BUTTON_DOWN);
        }
        return result;
    }
    case WM_MOUSEMOVE:
    {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(&pt);
        if (m_bCaptured)
        {
            // During a press the button comes up when the pointer leaves it and goes down again
            // when it returns, showing whether letting go would browse.
            DrawButton(OnButton(pt) ? FEC_BUTTON_DOWN : FEC_BUTTON_UP);
            return 0;
        }
        if ((m_dwFlags & FEC_FLAT) && ::GetFocus() != m_hWnd)
        {
            CRect rcWindow;
            GetWindowRect(&rcWindow);
            if (rcWindow.PtInRect(pt))
            {
                if (!m_bHover)
                {
                    m_bHover = true;
                    // The capture is what lets the control see the pointer leave, since moves
                    // outside the window then still arrive here. m_bHover marks it as a hover,
                    // apart from a press with m_bCaptured.
                    SetCapture();
                    SetFlat(false);
                }
                ::SetCursor(::LoadCursor(nullptr, OnButton(pt) ? IDC_ARROW : IDC_IBEAM));
            }
            else if (m_bHover)
            {
                m_bHover = false;
                ::ReleaseCapture();
                SetFlat(true);
            }
            return 0;
        }
        break;
    }
    case WM_NCMOUSEMOVE:
        // The pointer can enter over the border or the button without crossing the client area, so
        // hovering starts here too; the capture then sends further moves to WM_MOUSEMOVE.
        if ((m_dwFlags & FEC_FLAT) && ::GetFocus() != m_hWnd && !m_bHover && !m_bCaptured)
        {
            m_bHover = true;
            SetCapture();
            SetFlat(false);
        }
        break;
    case WM_LBUTTONUP:
        if (m_bCaptured)
        {
            // The press is ended completely, with the capture released and the button up, before
            // Browse runs its modal dialog, which needs the mouse itself. Letting go outside the
            // button cancels the press.
            m_bCaptured = FALSE;
            m_bHover = false;
            ::ReleaseCapture();
            DrawButton(FEC_BUTTON_UP);
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(&pt);
            if (OnButton(pt) && !BrowseDisabled()) Browse();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if ((wParam == VK_OEM_PERIOD || wParam == VK_DECIMAL) && (::GetKeyState(VK_CONTROL) < 0))
        {
            Browse();
            return 0;
        }
        break;
    case WM_CHAR:
        // Ctrl+"." browses; its character is not typed.
        if (wParam == '.' && ::GetKeyState(VK_CONTROL) < 0) return 0;
        break;
    case WM_SETFOCUS:
    {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        m_bHover = false;
        // Ends a hover capture but leaves that of a button press, which still waits for its
        // WM_LBUTTONUP.
        if (::GetCapture() == m_hWnd && !m_bCaptured) ::ReleaseCapture();
        SetFlat(false);
        SetSel(0, -1);
        return result;
    }
    case WM_KILLFOCUS:
    case EM_SETREADONLY:
    {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        // SetFlat does nothing while this window has the focus, so making a focused field
        // read-only does not flatten it.
        if (m_dwFlags & FEC_FLAT) SetFlat(true);
        return result;
    }
    case WM_ENABLE:
    {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (m_dwFlags & FEC_FLAT) SetFlat(true);
        // Even after enabling, DrawButton shows the disabled state when FEC_DISABLEBROWSE is set.
        DrawButton(wParam ? FEC_BUTTON_UP : FEC_BUTTON_DISABLED);
        return result;
    }
    case WM_SETTEXT:
        // Setting even an identical text forces a new parse, and with it a fresh look into the
        // folder of a wildcard.
        m_bTextChanged = TRUE;
        break;
    case WM_SIZE:
    {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        // The frame comes first, as it recalculates m_rcButton, from which the tool rectangles are
        // then taken.
        RecalcFrame();
        UpdateToolRects();
        return result;
    }
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_NOTIFY:
    {
        auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (pInfo && pInfo->hdr.code == TTN_NEEDTEXT && m_pToolTip &&
            pInfo->hdr.hwndFrom == m_pToolTip->m_hWnd)
        {
            // An empty text is the default, so a tool whose flag is off shows no tip. The client
            // tip is passed by pointer to the member and is therefore not cut to the size of
            // szText.
            pInfo->szText[0] = '\0';
            pInfo->lpszText = pInfo->szText;
            if (pInfo->hdr.idFrom == 1 && (m_dwFlags & FEC_BUTTONTIP))
                std::snprintf(pInfo->szText, sizeof(pInfo->szText), "Browse");
            else if (pInfo->hdr.idFrom == 2 && (m_dwFlags & FEC_CLIENTTIP))
                pInfo->lpszText = const_cast<LPSTR>(m_strClientTip.GetString());
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
