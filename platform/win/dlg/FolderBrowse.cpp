// The folder browser and its item lists.
#include "platform/win/dlg/FolderBrowse.h"

#include "platform/base/ComError.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/TreeCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// An item list is a block from the shell's allocator: a mark, then the
// 0-ended path.
struct ITEMIDLIST
{
    // Four characters without a terminator; SHGetPathFromIDList checks them before it reads the
    // path.
    char mark[4];
    // Only the first byte of the path; ILCreateFromPath allocates the block long enough for the
    // rest.
    char path[1];
};

namespace
{

constexpr char kMark[4] = {'F', 'P', 'I', 'D'};

// Forwards to the CoTaskMem functions, so a list can be freed by either route. The reference
// counts are fixed because the one object is static and Release must not delete it.
class CShellMalloc final : public IMalloc
{
public:
    void* Alloc(size_t cb) override { return CoTaskMemAlloc(cb); }
    void Free(void* pv) override { CoTaskMemFree(pv); }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
};

std::string Name(const std::string& path)
{
    // "/home/ann" gives "ann"; "/" has no filename part and is returned whole.
    const std::string name = fs::path(path).filename().string();
    return name.empty() ? path : name;
}

// Stops at the first subfolder whose name does not start with a dot. A folder that can't be read
// counts as having none.
bool HasSubfolders(const std::string& path)
{
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    {
        // A separate error code, so that one entry that can't be examined does not end the loop.
        std::error_code ec2;
        if (it->is_directory(ec2) && it->path().filename().string()[0] != '.') return true;
    }
    return false;
}

// The modal box behind SHBrowseForFolder. Each tree item carries an index into m_paths, and a
// folder's children are read only when it is expanded or Select passes through it. OnOK leaves the
// result in m_chosen, which outlives the window.
class CFolderBrowseBox : public CCommonDialog
{
public:
    explicit CFolderBrowseBox(BROWSEINFO& bi)
        : CCommonDialog(bi.hwndOwner ? CWnd::FromHandle(bi.hwndOwner) : nullptr), m_bi(bi)
    {
    }

    std::string m_chosen;

    INT_PTR Run() { return RunBuilt(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 200); }

    BOOL OnInitDialog() override
    {
        CCommonDialog::OnInitDialog();
        SetWindowText(AfxCommDlgText("Select Folder"));
        const int w = 360;
        const int h = 400;
        SetClientSize(w, h);
        // y is the top of the next control: with both a title and a status line the tree starts at
        // 8 + 40 + 24 = 72.
        int y = 8;
        if (m_bi.lpszTitle && *m_bi.lpszTitle)
        {
            AddControl(WC_STATIC, m_bi.lpszTitle, 0, CRect(8, y, w - 8, y + 36), IDC_BROWSE_TITLE);
            y += 40;
        }
        if (m_bi.ulFlags & BIF_STATUSTEXT)
        {
            AddControl(WC_STATIC, "", 0, CRect(8, y, w - 8, y + 20), IDC_BROWSE_STATUS);
            y += 24;
        }
        m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS |
                          TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                      CRect(8, y, w - 8, h - 44), this, IDC_BROWSE_TREE);
        m_tree.SetFont(GetFont(), FALSE);
        m_tree.SetImageList(CImageList::FromHandle(AfxGetSystemImageList()), TVSIL_NORMAL);
        AddOkCancel(w, h);
        CenterWindow();

        char root[MAX_PATH];
        // A readable pidlRoot becomes the only root; otherwise the tree gets the defaults below.
        if (m_bi.pidlRoot && SHGetPathFromIDList(m_bi.pidlRoot, root))
            AddRoot(root, Name(root));
        else
        {
            const char* home = std::getenv("HOME");
            // A home of "/" would show the same folder twice.
            if (home && *home && std::string(home) != "/")
                AddRoot(home, static_cast<LPCTSTR>(AfxCommDlgText("Home")));
            AddRoot("/", static_cast<LPCTSTR>(AfxCommDlgText("Computer")));
        }
        if (HTREEITEM first = m_tree.GetRootItem()) m_tree.SelectItem(first);
        // Set after the first selection, so the callback hears no BFFM_SELCHANGED before
        // BFFM_INITIALIZED, but before that call, so a selection the callback makes in it is
        // reported.
        m_bReady = true;
        GotoDlgCtrl(&m_tree);
        Call(BFFM_INITIALIZED, 0);
        return FALSE;
    }

    void OnOK() override
    {
        HTREEITEM hItem = m_tree.GetSelectedItem();
        if (!hItem) return;
        m_chosen = m_paths[static_cast<size_t>(m_tree.GetItemData(hItem))];
        EndDialog(IDOK);
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Other controls' notifications arrive here too, so only the header is read until the id
        // shows that it is the tree.
        const auto* pNotify = reinterpret_cast<const NMTREEVIEW*>(lParam);
        if (pNotify->hdr.idFrom == IDC_BROWSE_TREE)
        {
            // Filling now puts the children in place before the item opens.
            if (pNotify->hdr.code == TVN_ITEMEXPANDING) Fill(pNotify->itemNew.hItem);
            if (pNotify->hdr.code == TVN_SELCHANGED && m_bReady && pNotify->itemNew.hItem)
            {
                // The list lives only for the call; a callback that wants to keep the path has to
                // copy it.
                PIDLIST_ABSOLUTE pidl =
                    ILCreateFromPath(m_paths[static_cast<size_t>(pNotify->itemNew.lParam)].c_str());
                Call(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(pidl));
                ILFree(pidl);
            }
        }
        return CCommonDialog::OnNotify(wParam, lParam, pResult);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case BFFM_SETSELECTION:
        {
            char path[MAX_PATH] = {};
            if (wParam)
                std::snprintf(path, sizeof(path), "%s", reinterpret_cast<LPCSTR>(lParam));
            else if (!SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
                return FALSE;
            return Select(path);
        }
        // This message and the next two take their value from lParam and ignore wParam.
        case BFFM_SETSTATUSTEXT:
            SetDlgItemText(IDC_BROWSE_STATUS, reinterpret_cast<LPCSTR>(lParam));
            return 0;
        case BFFM_ENABLEOK:
            if (CWnd* pOk = GetDlgItem(IDOK)) pOk->EnableWindow(lParam != 0);
            return 0;
        case BFFM_SETOKTEXT:
            SetDlgItemText(IDOK, reinterpret_cast<LPCSTR>(lParam));
            return 0;
        default:
            return CCommonDialog::WindowProc(message, wParam, lParam);
        }
    }

private:
    void Call(UINT uMsg, LPARAM lParam)
    {
        if (m_bi.lpfn) m_bi.lpfn(m_hWnd, uMsg, lParam, m_bi.lParam);
    }

    HTREEITEM Insert(const std::string& path, const std::string& label, HTREEITEM hParent)
    {
        // Paths are added but not removed, so the index stored in lParam stays valid while the
        // dialog lives.
        m_paths.push_back(path);
        TVINSERTSTRUCT tvi{};
        tvi.hParent = hParent;
        tvi.hInsertAfter = TVI_LAST;
        tvi.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        tvi.item.pszText = const_cast<LPSTR>(label.c_str());
        tvi.item.lParam = static_cast<LPARAM>(m_paths.size() - 1);
        // Lets the tree show an expand button before any child item exists.
        tvi.item.cChildren = HasSubfolders(path) ? 1 : 0;
        tvi.item.iImage = tvi.item.iSelectedImage = AfxGetFileTypeIcon(path.c_str(), true);
        return m_tree.InsertItem(&tvi);
    }

    void AddRoot(const std::string& path, const std::string& label)
    {
        Insert(path, label, TVI_ROOT);
    }

    // Adds an item's subfolders once, sorted by name.
    void Fill(HTREEITEM hItem)
    {
        // The set remembers items already read, so expanding again adds no duplicates.
        if (!hItem || !m_filled.insert(hItem).second) return;
        // A copy, not a reference: Insert appends to m_paths and may move its strings.
        const std::string path = m_paths[static_cast<size_t>(m_tree.GetItemData(hItem))];
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        {
            std::error_code ec2;
            const std::string name = it->path().filename().string();
            if (it->is_directory(ec2) && !name.empty() && name[0] != '.') names.push_back(name);
        }
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b)
                  { return CString(a.c_str()).CollateNoCase(b.c_str()) < 0; });
        for (const std::string& name : names)
            Insert(path == "/" ? "/" + name : path + "/" + name, name, hItem);
    }

    // Opens the tree down to the folder and selects it.
    BOOL Select(const std::string& wanted)
    {
        // Works on the text alone: "/home/ann/../bob" becomes "/home/bob".
        const std::string target = fs::path(wanted).lexically_normal().string();
        // The root that holds the folder most closely.
        HTREEITEM hBest = nullptr;
        size_t bestLength = 0;
        for (HTREEITEM h = m_tree.GetRootItem(); h; h = m_tree.GetNextSiblingItem(h))
        {
            const std::string& root = m_paths[static_cast<size_t>(m_tree.GetItemData(h))];
            // The added slash keeps "/home/annex" from counting as inside "/home/ann".
            const bool inside = target == root || root == "/" || target.rfind(root + "/", 0) == 0;
            // For "/home/ann/docs" both "/home/ann" and "/" match, and the longer one wins, which
            // makes the walk down shorter.
            if (inside && root.size() >= bestLength)
            {
                hBest = h;
                bestLength = root.size();
            }
        }
        HTREEITEM hItem = hBest;
        while (hItem)
        {
            // This reference must not be used after Fill below, which can make m_paths reallocate.
            const std::string& path = m_paths[static_cast<size_t>(m_tree.GetItemData(hItem))];
            std::string trimmed = target;
            while (trimmed.size() > 1 && trimmed.back() == '/')
                trimmed.pop_back();
            if (path == trimmed)
            {
                m_tree.SelectItem(hItem);
                m_tree.EnsureVisible(hItem);
                return TRUE;
            }
            // Filled directly, so the search below has children whether or not Expand sends a
            // notification.
            Fill(hItem);
            m_tree.Expand(hItem, TVE_EXPAND);
            HTREEITEM hNext = nullptr;
            for (HTREEITEM h = m_tree.GetChildItem(hItem); h; h = m_tree.GetNextSiblingItem(h))
            {
                const std::string& child = m_paths[static_cast<size_t>(m_tree.GetItemData(h))];
                if (trimmed == child || trimmed.rfind(child + "/", 0) == 0)
                {
                    hNext = h;
                    break;
                }
            }
            // Each round goes one level down: from "/" the target "/home/bob" leads to "/home",
            // then to "/home/bob". Without a matching child, as for a missing or dot-named folder,
            // the loop ends and FALSE is returned.
            hItem = hNext;
        }
        return FALSE;
    }

    BROWSEINFO& m_bi;
    CTreeCtrl m_tree;
    // Indexed by the items' lParam.
    std::vector<std::string> m_paths;
    std::set<HTREEITEM> m_filled;
    bool m_bReady = false;
};

CShellMalloc g_malloc;

} // namespace

void* CoTaskMemAlloc(size_t cb)
{
    // malloc may return null for zero bytes; asking for one keeps null as a sign of failure.
    return std::malloc(cb ? cb : 1);
}

void CoTaskMemFree(void* pv)
{
    std::free(pv);
}

HRESULT SHGetMalloc(IMalloc** ppMalloc)
{
    if (!ppMalloc) return E_POINTER;
    *ppMalloc = &g_malloc;
    return S_OK;
}

PIDLIST_ABSOLUTE ILCreateFromPath(LPCSTR pszPath)
{
    if (!pszPath) return nullptr;
    const size_t n = std::strlen(pszPath);
    // Mark, path and terminator: "/tmp" takes 4 + 4 + 1 = 9 bytes.
    auto* pidl = static_cast<ITEMIDLIST*>(CoTaskMemAlloc(sizeof(kMark) + n + 1));
    std::memcpy(pidl->mark, kMark, sizeof(kMark));
    std::memcpy(pidl->path, pszPath, n + 1);
    return pidl;
}

void ILFree(PIDLIST_ABSOLUTE pidl)
{
    CoTaskMemFree(pidl);
}

BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath)
{
    if (!pszPath) return FALSE;
    // Emptied before the checks, so after a failure the caller finds an empty string.
    pszPath[0] = '\0';
    if (!pidl || std::memcmp(pidl->mark, kMark, sizeof(kMark)) != 0) return FALSE;
    const size_t n = std::strlen(pidl->path);
    if (n >= MAX_PATH) return FALSE;
    std::memcpy(pszPath, pidl->path, n + 1);
    return TRUE;
}

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO lpbi)
{
    if (!lpbi) return nullptr;
    CFolderBrowseBox box(*lpbi);
    // On cancel the caller's structure is left as it was; the name and icon are written only for a
    // choice.
    if (box.Run() != IDOK || box.m_chosen.empty()) return nullptr;
    if (lpbi->pszDisplayName)
        std::snprintf(lpbi->pszDisplayName, MAX_PATH, "%s", Name(box.m_chosen).c_str());
    lpbi->iImage = AfxGetFileTypeIcon(box.m_chosen.c_str(), true);
    return ILCreateFromPath(box.m_chosen.c_str());
}
