// The edit control's context menu items and commands.
#include "platform/win/ctrl/EditMenu.h"

#include "platform/win/ctrl/EditInternal.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/wm/WinApi.h"

// Builds the menu from the edit's present text, selection and style, and turns a chosen id back
// into a message for the same edit. The enabled flags are a snapshot, so a list kept while the
// edit changes goes stale.
std::vector<EditMenuItem> EditMenuItems(HWND hEdit)
{
    const ctrl::EditState* st = ctrl::EditOf(hEdit);
    if (!st) return {};
    const bool readOnly = ctrl::IsReadOnly(*st);
    const bool password = ctrl::ShownPasswordChar(*st) != 0;
    const bool selected = st->text.HasSelection();
    const bool all = st->text.SelStart() == 0 && st->text.SelEnd() == st->text.Length();
    // A password edit withholds Cut and Copy, which would put its text on the clipboard, but still
    // allows Delete.
    return {
        {WM_UNDO, "&Undo", st->text.CanUndo() && !readOnly},
        {0, nullptr, false},
        {WM_CUT, "Cu&t", selected && !readOnly && !password},
        {WM_COPY, "&Copy", selected && !password},
        {WM_PASTE, "&Paste", !readOnly && IsClipboardFormatAvailable(CF_TEXT)},
        {WM_CLEAR, "&Delete", selected && !readOnly},
        {0, nullptr, false},
        {EM_SETSEL, "Select &All", st->text.Length() > 0 && !all},
    };
}

void RunEditMenuCommand(HWND hEdit, UINT id)
{
    switch (id)
    {
    case WM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        SendMessage(hEdit, id, 0, 0);
        break;
    case EM_SETSEL:
        // The range 0 to -1 selects the whole text.
        SendMessage(hEdit, EM_SETSEL, 0, -1);
        break;
    default:
        break;
    }
}
