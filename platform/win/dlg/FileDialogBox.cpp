// The file dialog's own window: layout, the folder list, the places, the
// path bar, the name box and the choice written into OPENFILENAME.
#include "platform/win/dlg/FileDialogBox.h"

#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/DCWindow.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

// These sizes are pixels of the client area, used by Layout; the path buttons and the two bottom
// buttons are kRow + 2 high.
constexpr int kMargin = 8;
constexpr int kRow = 24;
constexpr int kPlacesWidth = 150;
constexpr int kButtonWidth = 90;
// The path bar has a fixed number of buttons, so the ids from IDC_FILEDLG_PATHBAR up to 1307
// belong to it. A deeper path shows its last eight parts.
constexpr int kPathButtons = 8;
constexpr size_t kRecentFolders = 5;
// Posted to itself when the list's selection changed.
constexpr UINT kSelectionChanged = WM_USER + 300;

// Folders chosen in this run, the latest first.
std::vector<std::string>& RecentFolders()
{
    // The list is shared by the file dialogs of the process and outlives each of them. FillPlaces
    // reads it when a dialog opens, so a folder remembered now appears in the next dialog.
    static std::vector<std::string> folders;
    return folders;
}

void RememberFolder(const std::string& folder)
{
    // Erasing the folder before inserting it keeps the entries unique: with a, b, c in the list,
    // choosing b gives b, a, c. The oldest entry falls off past kRecentFolders.
    auto& recent = RecentFolders();
    recent.erase(std::remove(recent.begin(), recent.end(), folder), recent.end());
    recent.insert(recent.begin(), folder);
    if (recent.size() > kRecentFolders) recent.resize(kRecentFolders);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives the root, which UpdatePathBar takes to mean that there is no
    // home folder to start the path bar from.
    return home && *home ? home : "/";
}

// The root keeps its slash, so "/a//" becomes "/a" and "/" stays "/". Join and the comparisons of
// folder paths rely on this form.
std::string WithoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash; without this case its entries would get paths such as
    // "//etc".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsFolder(const std::string& path)
{
    // The error_code form does not throw, so a missing path or one that cannot be examined counts
    // as no folder. Links are followed: a link to a folder is a folder here.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    // The link itself is examined, not its target. A link whose target is gone therefore still
    // exists, and saving over it brings up the overwrite question.
    return fs::exists(fs::symlink_status(path, ec));
}

// Copies what fits and returns the full size with the 0, so a caller can ask with a null buffer
// first. For "abc" and a buffer of 3 it stores "ab" and a 0 and returns 4.
LRESULT CopyOut(const std::string& text, WPARAM cch, LPARAM buffer)
{
    if (buffer && cch > 0)
    {
        const size_t n = std::min<size_t>(text.size(), cch - 1);
        std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
        reinterpret_cast<char*>(buffer)[n] = '\0';
    }
    return static_cast<LRESULT>(text.size() + 1);
}

CString SizeText(unsigned long long size)
{
    CString s;
    // The singular is a text of its own so that it can be translated whole. Above it, 1023 gives
    // "1023 bytes" and 1536 gives "1.5 KB".
    if (size == 1)
        s = AfxCommDlgText("1 byte");
    else if (size < 1024)
        s.Format("%llu %s", size, static_cast<LPCTSTR>(AfxCommDlgText("bytes")));
    else if (size < 1024ull * 1024)
        s.Format("%.1f KB", static_cast<double>(size) / 1024);
    else
        s.Format("%.1f MB", static_cast<double>(size) / (1024.0 * 1024));
    return s;
}

CString DateText(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// The quoted names of a multiple selection ("a" "b"), or the text itself.
std::vector<std::string> SplitNames(const CString& text)
{
    std::vector<std::string> names;
    const std::string s(static_cast<LPCTSTR>(text));
    // Text that does not start with a quote is one name, spaces included, so My file.txt needs no
    // quotes. Empty text gives no names.
    if (s.empty() || s.front() != '"')
    {
        if (!s.empty()) names.push_back(s);
        return names;
    }
    size_t i = 0;
    while ((i = s.find('"', i)) != std::string::npos)
    {
        const size_t end = s.find('"', i + 1);
        // A quote without a partner ends the scan and the text after it is dropped. Characters
        // between two quoted names are skipped, and an empty pair adds no name.
        if (end == std::string::npos) break;
        if (end > i + 1) names.push_back(s.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return names;
}

// Refuses a missing file through the message box.
void ShowNotFound(const std::string& name)
{
    // A line each, translated apart: a language file holds one line a text.
    const CString text = CString(name.c_str()) + "\n" + AfxCommDlgText("File not found.") + "\n" +
                         AfxCommDlgText("Check the file name and try again.");
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

} // namespace

CFileDialogBox::CFileDialogBox(CFileDialog& child, OPENFILENAME& ofn, bool bOpen)
    : CCommonDialog(ofn.hwndOwner ? CWnd::FromHandle(ofn.hwndOwner) : nullptr), m_child(child),
      m_ofn(ofn), m_bOpen(bOpen)
{
}

// Checks the structure, reads the extension and filters, then runs the dialog. OnInitDialog builds
// the controls and the child, user actions lead to Navigate or Accept, and Accept writes the
// choice back before ending with IDOK. True means that the choice is in the structure; after false
// the extended error tells a cancel (0) from a failure.
bool CFileDialogBox::Run()
{
    AfxSetCommDlgExtendedError(0);
    // Callers with the shorter structure end before pvReserved, so the fields from there on may be
    // read only when the size is the full one.
    if (m_ofn.lStructSize != sizeof(OPENFILENAME) &&
        m_ofn.lStructSize != OPENFILENAME_SIZE_VERSION_400)
    {
        AfxSetCommDlgExtendedError(CDERR_STRUCTSIZE);
        return false;
    }
    if (m_ofn.lpstrDefExt) m_defExt = m_ofn.lpstrDefExt;
    // The filter pairs, up to the empty description.
    for (const char* p = m_ofn.lpstrFilter; p && *p;)
    {
        Filter f;
        f.description = p;
        // Steps over the description's 0 to its patterns, and below over theirs to the next pair.
        // A filter "Text", "*.txt; *.log" yields one entry with the patterns *.txt and *.log.
        p += std::strlen(p) + 1;
        std::string patterns = p;
        p += std::strlen(p) + 1;
        for (size_t start = 0; start <= patterns.size();)
        {
            size_t end = patterns.find(';', start);
            if (end == std::string::npos) end = patterns.size();
            std::string one = patterns.substr(start, end - start);
            // Drops the spaces after a semicolon. A piece made of spaces alone becomes empty,
            // because erasing up to npos removes it all, and is then skipped.
            one.erase(0, one.find_first_not_of(' '));
            // fnmatch would demand a dot for "*.*" and so hide names like Makefile; "*" matches
            // them too.
            if (!one.empty()) f.patterns.push_back(one == "*.*" ? "*" : one);
            start = end + 1;
        }
        m_filters.push_back(std::move(f));
    }
    // nFilterIndex counts from 1 and m_filter from 0. With three filters, 0 and 1 both select
    // index 0, and 7 is held to index 2.
    if (!m_filters.empty())
        m_filter = std::clamp(static_cast<int>(m_ofn.nFilterIndex), 1,
                              static_cast<int>(m_filters.size())) -
                   1;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (m_ofn.Flags & OFN_ENABLESIZING) style |= WS_THICKFRAME;
    // A child dialog may end the dialog itself (EndDialog on its parent).
    return RunBuilt(style, 320, 220) == IDOK;
}

BOOL CFileDialogBox::OnInitDialog()
{
    CCommonDialog::OnInitDialog();
    SetWindowText(m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle)
                                   : AfxCommDlgText(m_bOpen ? "Open" : "Save As"));
    // The controls must exist before the child is made, since the child's own initialisation can
    // already set, read or hide them through the CDM messages.
    CreateControls();

    // The child dialog: the caller's template, or an empty one.
    BOOL made = FALSE;
    // The template handle wins when both template flags are set; hInstance is then the template's
    // address, not a module. A named template without a name falls through to the empty one.
    if (m_ofn.Flags & OFN_ENABLETEMPLATEHANDLE)
        made = m_child.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_ofn.hInstance), this);
    else if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.lpTemplateName)
        made = m_child.Create(m_ofn.lpTemplateName, this);
    else
    {
        // The bytes are kept in the child object rather than in a local, so they stay valid after
        // this function returns.
        m_child.m_childTemplate = AfxBuildEmptyDialogTemplate(WS_CHILD | DS_CONTROL, 0, 0);
        made = m_child.CreateIndirect(
            reinterpret_cast<LPCDLGTEMPLATE>(m_child.m_childTemplate.data()), this);
    }
    if (!made)
    {
        // EndDialog is called directly because OnCancel would reset the error to 0, and the caller
        // would take the failure for a cancel.
        AfxSetCommDlgExtendedError(CDERR_NOTEMPLATE);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    CRect rcChild;
    m_child.GetWindowRect(&rcChild);
    // The height in pixels as the child was made. It is added to the client height below, and
    // Layout reserves a band of this height when it is above 0.
    m_childHeight = rcChild.Height();

    // The starting folder: the initial one, else the file name's folder,
    // else the current directory.
    std::string start;
    std::string name = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    if (m_ofn.lpstrInitialDir && IsFolder(m_ofn.lpstrInitialDir)) start = m_ofn.lpstrInitialDir;
    // The folder part is taken off the name in either case, but used as the start only when
    // lpstrInitialDir gave none. "/home/u/a.txt" starts in "/home/u/" with "a.txt" in the name
    // box.
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
    {
        // The slash is kept in the folder part so that "/a.txt" gives "/" and not an empty path.
        if (start.empty() && IsFolder(name.substr(0, slash + 1))) start = name.substr(0, slash + 1);
        name = name.substr(slash + 1);
    }
    if (start.empty())
    {
        char cwd[4096];
        start = ::getcwd(cwd, sizeof(cwd)) ? cwd : HomeFolder();
    }
    SetDlgItemText(edt1, name.c_str());

    // Client size in pixels, whatever the template's units gave.
    SetClientSize(680, 420 + m_childHeight);
    CenterWindow();
    // Normalising works on the text alone: "/a/b/../c/" becomes "/a/c/" and then "/a/c". The
    // folder listing, path bar and joined paths all start from this form.
    m_folder = WithoutSlash(fs::path(start).lexically_normal().string());
    ReadFolder();
    FillList();
    UpdatePathBar();
    Layout();
    // Sent after the list, path bar and positions are ready, so the child can query the dialog and
    // change its controls in its handler. The first folder is then announced like a later change.
    Notify(CDN_INITDONE);
    Notify(CDN_FOLDERCHANGE);
    GotoDlgCtrl(GetDlgItem(edt1));
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it from the
    // name box to the first tab stop.
    return FALSE;
}

// The order of creation is the tab order. The rectangles are placeholders until Layout runs, and
// the path buttons get their texts from UpdatePathBar.
void CFileDialogBox::CreateControls()
{
    const RECT none{0, 0, 10, 10};
    for (int i = 0; i < kPathButtons; ++i)
        AddControl(WC_BUTTON, "", WS_TABSTOP | BS_PUSHBUTTON, none, IDC_FILEDLG_PATHBAR + i);
    // FlagsEx lies beyond the end of the shorter structure, so the size is tested first and such
    // callers get the places.
    const bool places =
        m_ofn.lStructSize != sizeof(OPENFILENAME) || !(m_ofn.FlagsEx & OFN_EX_NOPLACESBAR);
    if (places)
    {
        // There is no LBS_SORT because a row's number is used as the index into m_places; sorted
        // rows would open the wrong folders.
        AddControl("ListBox", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | WS_BORDER, none, ctl1);
        FillPlaces();
    }
    // LVS_SHAREIMAGELISTS keeps the list view from destroying the system image list when it is
    // destroyed itself, as that list is not its own.
    DWORD listStyle = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT)) listStyle |= LVS_SINGLESEL;
    m_list.Create(listStyle | WS_CHILD | WS_VISIBLE, none, this, lst2);
    m_list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL,
                       reinterpret_cast<LPARAM>(AfxGetSystemImageList()));
    m_list.SetFont(GetFont(), FALSE);
    m_list.InsertColumn(0, AfxCommDlgText("Name"), LVCFMT_LEFT, 270);
    m_list.InsertColumn(1, AfxCommDlgText("Size"), LVCFMT_RIGHT, 90);
    m_list.InsertColumn(2, AfxCommDlgText("Modified"), LVCFMT_LEFT, 130);
    AddControl(WC_STATIC, AfxCommDlgText("File &name:"), 0, none, stc3);
    AddControl(WC_EDIT, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, none, edt1);
    AddControl(WC_STATIC, AfxCommDlgText("Files of &type:"), 0, none, stc2);
    const RECT tall{0, 0, 10, 200};
    HWND hTypes =
        AddControl(WC_COMBOBOX, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, tall, cmb1);
    // Added in the order of m_filters, without CBS_SORT, so the combo box's selection index can be
    // used directly as m_filter.
    for (const Filter& f : m_filters)
        ::SendMessage(hTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    ::SendMessage(hTypes, CB_SETCURSEL, static_cast<WPARAM>(m_filter), 0);
    // Whether this check box exists is what Layout and WriteChoice test. Without it no row is
    // reserved and the caller's OFN_READONLY flag is left as it was.
    if (m_bOpen && !(m_ofn.Flags & OFN_HIDEREADONLY))
    {
        AddControl(WC_BUTTON, AfxCommDlgText("Open as &read-only"), WS_TABSTOP | BS_AUTOCHECKBOX,
                   none, chx1);
        CheckDlgButton(chx1, (m_ofn.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    }
    AddControl(WC_BUTTON, AfxCommDlgText("Cancel"), WS_TABSTOP | BS_PUSHBUTTON, none, IDCANCEL);
    AddControl(WC_BUTTON, AfxCommDlgText(m_bOpen ? "&Open" : "&Save"),
               WS_TABSTOP | BS_DEFPUSHBUTTON, none, IDOK);
    SetDefID(IDOK);
}

void CFileDialogBox::FillPlaces()
{
    HWND hPlaces = ::GetDlgItem(m_hWnd, ctl1);
    auto add = [&](const CString& label, const std::string& path)
    {
        // Both checks come before either list grows, so a row and its path are added together or
        // not at all. For a path listed twice the first label stays, so a recent folder that is
        // also home shows once, as Home.
        if (path.empty() || !IsFolder(path)) return;
        if (std::find(m_places.begin(), m_places.end(), path) != m_places.end()) return;
        ::SendMessage(hPlaces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.GetString()));
        m_places.push_back(path);
    };
    add(AfxCommDlgText("Home"), HomeFolder());
    add(AfxCommDlgText("Program"), WithoutSlash(static_cast<LPCTSTR>(AfxGetProgramFolder())));
    add(AfxCommDlgText("Settings"), WithoutSlash(static_cast<LPCTSTR>(AfxGetUserFolder())));
    // This entry has to come before the recent folders: a recent "/" has an empty file name for a
    // label, and is skipped here as a duplicate.
    add(AfxCommDlgText("Computer"), "/");
    for (const std::string& folder : RecentFolders())
        add(fs::path(folder).filename().string().c_str(), folder);
}

// Places the controls from the bottom up and gives the list what is left. For 680 x 420 without
// child or check box: buttons at 386, file types at 350, name box at 322, and the list from 42 to
// 314, starting at x 166 when the places are shown.
void CFileDialogBox::Layout()
{
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width();
    const int h = rc.Height();
    auto place = [&](int id, int x, int y, int cx, int cy)
    {
        // Controls that were not created, such as the places or the check box, are passed over.
        // The minimum of 1 keeps sizes positive when the window is made very small.
        if (HWND hCtl = ::GetDlgItem(m_hWnd, id))
            ::SetWindowPos(hCtl, nullptr, x, y, std::max(cx, 1), std::max(cy, 1),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The path bar: one button per shown folder, as wide as its name.
    {
        CClientDC dc(this);
        // Widths must be measured in the font the buttons draw with. The old font is selected
        // again before the device context is released at the end of the block.
        CFont* pOld = dc.SelectObject(GetFont());
        int x = kMargin;
        for (int i = 0; i < kPathButtons; ++i)
        {
            CString text;
            GetDlgItemText(IDC_FILEDLG_PATHBAR + i, text);
            const int cx = text.IsEmpty() ? 1 : dc.GetTextExtent(text).cx + 20;
            place(IDC_FILEDLG_PATHBAR + i, x, kMargin, cx, kRow + 2);
            x += cx + 2;
        }
        dc.SelectObject(pOld);
    }
    const int buttonsTop = h - kMargin - kRow - 2;
    place(IDOK, w - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kRow + 2);
    place(IDCANCEL, w - 2 * kMargin - 2 * kButtonWidth, buttonsTop, kButtonWidth, kRow + 2);
    // From here y is the top edge of the lowest row placed so far; a row subtracts its own height
    // before it is placed.
    int y = buttonsTop - kMargin;
    if (m_childHeight > 0)
    {
        y -= m_childHeight;
        m_child.SetWindowPos(nullptr, 0, y, w, m_childHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool places = ::GetDlgItem(m_hWnd, ctl1) != nullptr;
    // With the places shown, the rows beside them start at 8 + 150 + 8 = 166; without them the
    // rows take the whole width from 8.
    const int left = places ? kMargin + kPlacesWidth + kMargin : kMargin;
    if (::GetDlgItem(m_hWnd, chx1))
    {
        y -= kRow;
        place(chx1, left + 110, y, w - left - 110 - kMargin, kRow);
    }
    y -= kRow + 4;
    place(stc2, left, y + 4, 106, kRow - 4);
    // The combo box's height includes its drop-down list.
    place(cmb1, left + 110, y, w - left - 110 - kMargin, 200);
    y -= kRow + 4;
    place(stc3, left, y + 4, 106, kRow - 4);
    place(edt1, left + 110, y, w - left - 110 - kMargin, kRow);
    const int top = kMargin + kRow + 2 + kMargin;
    const int bottom = y - kMargin;
    place(ctl1, kMargin, top, kPlacesWidth, bottom - top);
    place(lst2, left, top, w - left - kMargin, bottom - top);
}

LRESULT CFileDialogBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CDM_GETSPEC:
        return CopyOut(static_cast<LPCTSTR>(NameText()), wParam, lParam);
    case CDM_GETFOLDERPATH:
        return CopyOut(m_folder, wParam, lParam);
    case CDM_GETFILEPATH:
    {
        // One name gives its full path: "a.txt" in /home/u gives /home/u/a.txt. No name, or
        // several, gives the folder alone.
        const std::vector<std::string> names = SplitNames(NameText());
        std::string path = names.size() == 1 ? Absolute(names[0]) : m_folder;
        return CopyOut(path, wParam, lParam);
    }
    case CDM_SETCONTROLTEXT:
        SetDlgItemText(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case CDM_HIDECONTROL:
        if (HWND hCtl = ::GetDlgItem(m_hWnd, static_cast<int>(wParam))) ::ShowWindow(hCtl, SW_HIDE);
        return 0;
    case CDM_SETDEFEXT:
        // A null pointer clears the extension, after which Accept appends none. The text is given
        // without its dot, which Accept adds.
        m_defExt = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return 0;
    case kSelectionChanged:
        // Cleared before the handler runs, so that a selection change made from within it, for
        // instance by the child, can post a new message.
        m_bSelectionPending = false;
        OnSelectionChanged();
        return 0;
    default:
        break;
    }
    const LRESULT result = CCommonDialog::WindowProc(message, wParam, lParam);
    // WM_SIZE also arrives while the window is being made, before the list exists; Layout waits
    // for it.
    if (message == WM_SIZE && m_list.GetSafeHwnd()) Layout();
    return result;
}

// Sends the notification synchronously, since the structure lives on this stack frame, and returns
// the child's answer. Without a child the answer is 0, which Accept reads as consent.
LRESULT CFileDialogBox::Notify(UINT code)
{
    if (!m_child.GetSafeHwnd()) return 0;
    OFNOTIFY n{};
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lpOFN = &m_ofn;
    return m_child.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

CString CFileDialogBox::NameText() const
{
    CString text;
    GetDlgItemText(edt1, text);
    // Blanks around the text are dropped, so a name box holding spaces counts as empty and OK does
    // nothing.
    text.Trim();
    return text;
}

std::string CFileDialogBox::Absolute(const std::string& typed) const
{
    std::string path = typed;
    // A tilde stands for home when it is alone or followed by a slash; "~x" remains an ordinary
    // name in the current folder.
    if (path == "~" || path.rfind("~/", 0) == 0) path = HomeFolder() + path.substr(1);
    if (path.empty() || path.front() != '/') path = Join(m_folder, path);
    // Resolves dot parts as text: "../b" typed in /home/u gives /home/b. The result has no slash
    // at its end, except for the root.
    return WithoutSlash(fs::path(path).lexically_normal().string());
}

bool CFileDialogBox::Matches(const std::string& name) const
{
    // No filters, or a chosen filter without patterns, lets all names through. Otherwise one
    // matching pattern is enough, and case is ignored: "*.TXT" shows a.txt.
    if (m_filters.empty() || m_filters[m_filter].patterns.empty()) return true;
    for (const std::string& pattern : m_filters[m_filter].patterns)
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

// Rebuilds and sorts m_entries from the disk. The list's items hold indexes into this vector, so
// FillList has to follow before an item is looked up again.
void CFileDialogBox::ReadFolder()
{
    m_entries.clear();
    std::error_code ec;
    // Opening and stepping use error codes instead of exceptions. A folder that cannot be read
    // shows as empty, and an error on the way keeps the entries read so far.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
    {
        Entry e;
        e.name = it->path().filename().string();
        // Hidden means a leading dot, for folders as well as files.
        if (e.name.empty() || (e.name[0] == '.' && !(m_ofn.Flags & OFN_FORCESHOWHIDDEN))) continue;
        std::error_code ec2;
        e.folder = it->is_directory(ec2);
        if (!e.folder)
        {
            // The filter applies to files alone; folders stay in the list so that the user can
            // still move through them.
            if (!Matches(e.name)) continue;
            e.size = it->file_size(ec2);
        }
        struct stat st
        {
        };
        if (::stat(it->path().c_str(), &st) == 0) e.modified = st.st_mtime;
        m_entries.push_back(std::move(e));
    }
    const int column = m_sortColumn;
    const bool down = m_bSortDown;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [column, down](const Entry& a, const Entry& b)
                     {
                         // Decided before the direction is looked at, so folders stay on top in a
                         // descending sort too.
                         if (a.folder != b.folder) return a.folder;
                         int c = 0;
                         if (column == 1 && a.size != b.size) c = a.size < b.size ? -1 : 1;
                         if (column == 2 && a.modified != b.modified)
                             c = a.modified < b.modified ? -1 : 1;
                         // Equal sizes or dates fall back to the name without case, and names that
                         // still compare equal to their bytes, so "a" and "A" have a fixed order.
                         if (c == 0) c = CString(a.name.c_str()).CollateNoCase(b.name.c_str());
                         if (c == 0) c = a.name.compare(b.name);
                         // Strict comparisons in both directions answer false for equal entries,
                         // which the sort requires; negating the ascending result would break that
                         // rule.
                         return down ? c > 0 : c < 0;
                     });
}

void CFileDialogBox::FillList()
{
    // Emptying and refilling the list can send item notifications. OnNotify ignores them while
    // this is set, so they do not count as a choice by the user.
    m_bFilling = true;
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const Entry& e = m_entries[i];
        // The item data is the index into m_entries, and the lookups go through it rather than
        // through the row number.
        const int item = m_list.InsertItem(
            LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, static_cast<int>(i), e.name.c_str(), 0, 0,
            AfxGetFileTypeIcon(e.name.c_str(), e.folder), static_cast<LPARAM>(i));
        m_list.SetItemText(item, 1, e.folder ? CString() : SizeText(e.size));
        m_list.SetItemText(item, 2, DateText(e.modified));
    }
    m_bFilling = false;
}

void CFileDialogBox::UpdatePathBar()
{
    // Folders from the root (or from home when inside it) down to this one.
    std::vector<std::pair<CString, std::string>> parts;
    const std::string home = HomeFolder();
    std::string rest = m_folder;
    // The added slash keeps /home/user2 from passing for a folder inside /home/user. In home
    // /home/u, the folder /home/u/docs/x becomes Home, docs, x; /usr/lib becomes /, usr, lib.
    if (home != "/" && (m_folder == home || m_folder.rfind(home + "/", 0) == 0))
    {
        parts.emplace_back(AfxCommDlgText("Home"), home);
        rest = m_folder.substr(home.size());
    }
    else
        parts.emplace_back("/", "/");
    std::string path = parts.front().second;
    for (size_t start = 0; start < rest.size();)
    {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        // Skips empty parts, such as the one before the leading slash of the rest.
        if (end > start)
        {
            const std::string name = rest.substr(start, end - start);
            path = Join(path, name);
            parts.emplace_back(name.c_str(), path);
        }
        start = end + 1;
    }
    // The deepest folders win: with ten parts the first is 2, the buttons show parts 2 to 9, and
    // the root or Home button is among those dropped.
    const size_t first = parts.size() > kPathButtons ? parts.size() - kPathButtons : 0;
    // Kept in step with the buttons by index. An empty string marks an unused button, whose click
    // OnCommand ignores.
    m_pathButtons.assign(kPathButtons, std::string());
    for (int i = 0; i < kPathButtons; ++i)
    {
        const size_t k = first + i;
        HWND hButton = ::GetDlgItem(m_hWnd, IDC_FILEDLG_PATHBAR + i);
        if (k < parts.size())
        {
            m_pathButtons[i] = parts[k].second;
            ::SetWindowText(hButton, parts[k].first);
            ::ShowWindow(hButton, SW_SHOWNA);
        }
        else
        {
            ::SetWindowText(hButton, "");
            ::ShowWindow(hButton, SW_HIDE);
        }
    }
    // The buttons are as wide as their names, so new names need new positions.
    Layout();
}

// Opens a folder and refreshes all that depends on it, then tells the child. A path that is not a
// folder is ignored and the dialog stays where it was.
void CFileDialogBox::Navigate(const std::string& folder)
{
    if (!IsFolder(folder)) return;
    // The argument may refer to an entry of m_pathButtons, which UpdatePathBar rewrites below, so
    // it must not be used after this line.
    m_folder = WithoutSlash(fs::path(folder).lexically_normal().string());
    ReadFolder();
    FillList();
    UpdatePathBar();
    Notify(CDN_FOLDERCHANGE);
}

void CFileDialogBox::OnSelectionChanged()
{
    std::vector<std::string> files;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = m_list.GetNextItem(i, LVNI_SELECTED))
    {
        const Entry& e = m_entries[static_cast<size_t>(m_list.GetItemData(i))];
        // Folders are left out, so selecting just a folder leaves the text of the name box as it
        // was.
        if (!e.folder) files.push_back(e.name);
    }
    if (files.size() == 1)
        SetDlgItemText(edt1, files[0].c_str());
    else if (files.size() > 1)
    {
        // Several names are quoted and separated by a space, as "a.txt" "b.txt", the form that
        // SplitNames takes apart again. A single name goes in without quotes.
        std::string text;
        for (const std::string& f : files)
            text += (text.empty() ? "\"" : " \"") + f + "\"";
        SetDlgItemText(edt1, text.c_str());
    }
    // Sent after the name box is set, so a child that answers with CDM_GETSPEC reads the new
    // names.
    Notify(CDN_SELCHANGE);
}

void CFileDialogBox::OpenFocusedFolder()
{
    const int item = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (item < 0) return;
    // This refers into m_entries, which Navigate rebuilds. Join makes a string of its own first,
    // and the entry is not read after the call. For a file, Accept works from the name box and not
    // from this entry.
    const Entry& e = m_entries[static_cast<size_t>(m_list.GetItemData(item))];
    if (e.folder)
        Navigate(Join(m_folder, e.name));
    else
        Accept();
}

BOOL CFileDialogBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == lst2 && !m_bFilling)
    {
        switch (pHdr->code)
        {
        case LVN_ITEMCHANGED:
        {
            const auto* pLv = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // One notice per change of the selection, however many items
            // it touched.
            if ((pLv->uChanged & LVIF_STATE) &&
                ((pLv->uNewState ^ pLv->uOldState) & LVIS_SELECTED) && !m_bSelectionPending)
            {
                m_bSelectionPending = true;
                // Posted rather than handled here, because moving the selection reports the old
                // item and the new one separately; by the time the message arrives both are
                // settled.
                PostMessage(kSelectionChanged);
            }
            break;
        }
        case LVN_COLUMNCLICK:
        {
            const int column = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
            // A click on the current column reverses it; another column starts ascending.
            m_bSortDown = column == m_sortColumn ? !m_bSortDown : false;
            m_sortColumn = column;
            // Sorting is part of ReadFolder, so a new order also picks up what has changed on the
            // disk.
            ReadFolder();
            FillList();
            break;
        }
        case NM_DBLCLK:
            OpenFocusedFolder();
            break;
        default:
            break;
        }
    }
    return CCommonDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CFileDialogBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id >= IDC_FILEDLG_PATHBAR && id < IDC_FILEDLG_PATHBAR + kPathButtons && code == BN_CLICKED)
    {
        const std::string& target = m_pathButtons[static_cast<size_t>(id - IDC_FILEDLG_PATHBAR)];
        if (!target.empty()) Navigate(target);
        return TRUE;
    }
    if (id == cmb1 && code == CBN_SELCHANGE)
    {
        const int sel =
            static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, cmb1), CB_GETCURSEL, 0, 0));
        // Choosing the current type again is no change: the folder is not read and the child gets
        // no notification.
        if (sel >= 0 && sel < static_cast<int>(m_filters.size()) && sel != m_filter)
        {
            m_filter = sel;
            // Stored before the notification, so the child finds the new 1-based index in the
            // structure it is handed.
            m_ofn.nFilterIndex = static_cast<DWORD>(sel + 1);
            ReadFolder();
            FillList();
            Notify(CDN_TYPECHANGE);
        }
        return TRUE;
    }
    if (id == ctl1 && code == LBN_SELCHANGE)
    {
        const int sel =
            static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, ctl1), LB_GETCURSEL, 0, 0));
        if (sel >= 0 && sel < static_cast<int>(m_places.size())) Navigate(m_places[sel]);
        return TRUE;
    }
    return CCommonDialog::OnCommand(wParam, lParam);
}

BOOL CFileDialogBox::PreTranslateMessage(MSG* pMsg)
{
    // Alt+Up: the parent folder.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_UP)
    {
        // The parent of the root is the root, so the key does no more there than read the folder
        // again.
        Navigate(fs::path(m_folder).parent_path().string());
        return TRUE;
    }
    return CCommonDialog::PreTranslateMessage(pMsg);
}

void CFileDialogBox::OnOK()
{
    // Enter on a folder in the list opens it.
    if (::GetFocus() == m_list.GetSafeHwnd() && m_list.GetSelectedCount() == 1)
    {
        // Exactly one row is selected here, so the search finds it. A file, several rows, or the
        // focus elsewhere leads to Accept, which takes the name box.
        const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
        const Entry& e = m_entries[static_cast<size_t>(m_list.GetItemData(item))];
        if (e.folder)
        {
            Navigate(Join(m_folder, e.name));
            return;
        }
    }
    Accept();
}

void CFileDialogBox::OnCancel()
{
    // An error of 0 tells the caller that the user cancelled and nothing failed.
    AfxSetCommDlgExtendedError(0);
    EndDialog(IDCANCEL);
}

// Turns the name box into a choice. A returned question or refusal leaves the dialog open for
// another try; the dialog ends with IDOK only after the choice is written and the child has
// agreed.
void CFileDialogBox::Accept()
{
    const CString nameText = NameText();
    std::vector<std::string> names = SplitNames(nameText);
    if (names.empty()) return;
    // A name with a double quote cannot travel in the quoted list of a
    // multiple selection: the text no longer reads back as the names it
    // was made of, so the selection is refused rather than split wrongly.
    if (nameText.GetLength() > 0 && nameText[0] == '"' && names.size() > 1)
    {
        // Joins the names again and compares. The files a"b and c give "a"b" "c", which splits
        // into a and a single space; joined again that differs from the text, so the selection is
        // refused.
        std::string rejoined;
        for (const std::string& n : names)
            rejoined += (rejoined.empty() ? "\"" : " \"") + n + "\"";
        if (rejoined != static_cast<LPCTSTR>(nameText))
        {
            AfxMessageBox(AfxCommDlgText("A file whose name contains a double quote (\") "
                                         "cannot be chosen together with other files.") +
                              "\n" + AfxCommDlgText("Choose it on its own."),
                          MB_OK | MB_ICONWARNING);
            return;
        }
    }
    if (names.size() > 1 && !(m_ofn.Flags & OFN_ALLOWMULTISELECT)) names.resize(1);
    std::string folder = m_folder;
    if (names.size() == 1)
    {
        std::string path = Absolute(names[0]);
        // A folder is opened, not chosen, and the name box is emptied for the file to come.
        if (IsFolder(path))
        {
            SetDlgItemText(edt1, "");
            Navigate(path);
            return;
        }
        const std::string base = fs::path(path).filename().string();
        // The extension goes to names without a dot: report becomes report.txt for "txt", while
        // a.b stays. When opening, an existing file such as Makefile keeps its name; when saving,
        // the extension is added even if the bare name exists.
        if (!m_defExt.empty() && base.find('.') == std::string::npos && (!m_bOpen || !Exists(path)))
            path += "." + m_defExt;
        folder = fs::path(path).parent_path().string();
        if (!IsFolder(folder))
        {
            AfxMessageBox(CString(folder.c_str()) + "\n" +
                              AfxCommDlgText("The folder does not exist."),
                          MB_OK | MB_ICONWARNING);
            return;
        }
        // Tested after the extension was added, so the questions below concern the path that will
        // be returned.
        const bool exists = Exists(path);
        if (m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists)
        {
            ShowNotFound(base);
            return;
        }
        if (!m_bOpen && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists)
        {
            CString text;
            text.Format(static_cast<LPCTSTR>(AfxCommDlgText("%s already exists.")),
                        fs::path(path).filename().string().c_str());
            text += "\n" + AfxCommDlgText("Do you want to replace it?");
            // The second button, No, is the default, so pressing Enter does not replace the file.
            // An answer other than Yes returns to the dialog.
            if (AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return;
        }
        std::error_code ec;
        if (!(m_ofn.Flags & OFN_NODEREFERENCELINKS) && fs::is_symlink(path, ec))
        {
            const fs::path target = fs::canonical(path, ec);
            // A link whose target cannot be resolved keeps its own path. Otherwise the folder and
            // name are taken anew from the target below, so the target's folder is also the one
            // remembered.
            if (!ec) path = target.string();
        }
        folder = fs::path(path).parent_path().string();
        if (folder.empty()) folder = "/";
        names.assign(1, fs::path(path).filename().string());
    }
    else if (m_ofn.Flags & OFN_FILEMUSTEXIST)
    {
        // Several names are looked up in the folder shown, and the first one missing refuses the
        // whole selection.
        for (const std::string& name : names)
            if (!Exists(Join(folder, name)))
            {
                ShowNotFound(name);
                return;
            }
    }
    // Written before the child is asked, because CDN_FILEOK hands it the structure with the choice
    // in it. On false WriteChoice has already ended the dialog, so nothing more may be done here.
    if (!WriteChoice(folder, names)) return;
    if (Notify(CDN_FILEOK) != 0) return; // the child keeps the dialog open
    // Remembering the folder and changing directory wait until the child has agreed. The directory
    // belongs to the whole process, so relative paths elsewhere in the program follow it.
    RememberFolder(folder);
    if (!(m_ofn.Flags & OFN_NOCHANGEDIR)) (void)::chdir(folder.c_str());
    AfxSetCommDlgExtendedError(0);
    EndDialog(IDOK);
}

bool CFileDialogBox::WriteChoice(const std::string& folder, const std::vector<std::string>& names)
{
    // One name: the full path. Several: the folder, then each name, each
    // ended by 0, and a closing 0.
    std::string out;
    WORD offset = 0;
    if (names.size() == 1)
    {
        out = Join(folder, names[0]);
        // The offset is where the name starts: "/d/a.txt" has 8 characters and the name 5, so it
        // is 3.
        offset = static_cast<WORD>(out.size() - names[0].size());
    }
    else
    {
        out = folder;
        out.push_back('\0');
        offset = static_cast<WORD>(out.size());
        for (const std::string& name : names)
        {
            out += name;
            out.push_back('\0');
        }
    }
    // For folder /d with a and b this completes "/d", "a", "b", each with its 0, and the closing
    // 0: 8 bytes, with the offset at 3. The size test below counts these zeros.
    out.push_back('\0');
    if (!m_ofn.lpstrFile || out.size() > m_ofn.nMaxFile)
    {
        // The caller learns the size it needs from the first two bytes.
        if (m_ofn.lpstrFile && m_ofn.nMaxFile >= 2)
        {
            // The size is capped at 65535, the most that two bytes can hold. Copying it bytewise
            // avoids relying on the alignment of the caller's character buffer.
            const WORD need = static_cast<WORD>(std::min<size_t>(out.size(), 0xFFFF));
            std::memcpy(m_ofn.lpstrFile, &need, sizeof(need));
        }
        AfxSetCommDlgExtendedError(FNERR_BUFFERTOOSMALL);
        // As with a missing template, EndDialog is called directly so that the error survives for
        // the caller.
        EndDialog(IDCANCEL);
        return false;
    }
    // Copied by size because the list of several names has zeros inside, where a string copy would
    // stop.
    std::memcpy(m_ofn.lpstrFile, out.data(), out.size());
    m_ofn.nFileOffset = offset;
    m_ofn.nFileExtension = 0;
    if (names.size() == 1)
    {
        const size_t dot = names[0].rfind('.');
        // A dot in front marks a hidden file and not an extension, so .profile leaves 0. For
        // "/d/a.txt" the result is 3 + 1 + 1 = 5, the position of "txt".
        if (dot != std::string::npos && dot > 0)
            m_ofn.nFileExtension = static_cast<WORD>(offset + dot + 1);
        if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0)
            std::snprintf(m_ofn.lpstrFileTitle, m_ofn.nMaxFileTitle, "%s", names[0].c_str());
    }
    if (!m_filters.empty()) m_ofn.nFilterIndex = static_cast<DWORD>(m_filter + 1);
    // The flag is written back from the check box when there is one, and GetReadOnlyPref reads it
    // from there.
    if (::GetDlgItem(m_hWnd, chx1))
    {
        if (IsDlgButtonChecked(chx1))
            m_ofn.Flags |= OFN_READONLY;
        else
            m_ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    }
    return true;
}
