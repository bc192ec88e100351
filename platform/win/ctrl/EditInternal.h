// What the edit control's files share: its state, its layout into lines,
// and the steps every change and move goes through. Not for use outside
// platform/win/ctrl.
//
// Files: EditWnd.cpp (the window procedure and the EM_* messages),
// EditInput.cpp (keys, characters, the mouse, the clipboard and undo),
// EditView.cpp (layout, positions, scrolling, painting and the caret).
#pragma once

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/EditText.h"

#include <map>
#include <vector>

namespace ctrl
{

// The text limit of a new edit, in GBK bytes, and of EM_LIMITTEXT 0.
constexpr int kDefaultEditLimit = 30000;
constexpr int kMaxEditLimit = 0x7FFFFFFE;
// The password character of ES_PASSWORD when none was set.
constexpr unsigned int kDefaultPasswordChar = 0x25CF;

// One line as shown: its text is [start, end); the next line starts at
// next (after the line break, or at end when the line was wrapped).
struct EditLine
{
    int start = 0;
    int end = 0;
    int next = 0;
};

// Where the characters of a line lie: pos[i] is a boundary, x[i] its
// offset from the line's start; the last entry is the line's end.
struct LineGeometry
{
    std::vector<int> pos;
    std::vector<int> x;
    int Width() const { return x.empty() ? 0 : x.back(); }
};

struct EditState
{
    explicit EditState(HWND h) : hwnd(h) {}

    HWND hwnd;
    CEditText text;
    HFONT font = nullptr; // WM_SETFONT; null draws with the theme's font
    FontMetrics metrics;
    std::map<unsigned int, int> widths; // advance of each code point in the font
    int limit = kDefaultEditLimit;      // in GBK bytes
    bool modified = false;
    unsigned int passwordChar = 0; // 0: the default one while ES_PASSWORD is set
    int leftMargin = -1;           // -1: the theme's padding
    int rightMargin = -1;
    std::vector<EditLine> lines;
    int firstLine = 0;      // the top line shown (multi-line)
    int xOffset = 0;        // pixels scrolled off to the left
    int desiredX = -1;      // the column Up and Down keep; -1 when none
    bool hot = false;       // the pointer is over the edit
    bool selecting = false; // the left button is held over the text
    bool updatingBars = false;
};

EditState* EditOf(HWND hWnd);
DWORD StyleOf(const EditState& st);
bool IsMultiLine(const EditState& st);
bool IsReadOnly(const EditState& st);
// The character shown for every character of a password edit; 0 when the
// edit shows its text.
unsigned int ShownPasswordChar(const EditState& st);

// EditView.cpp
void SetFont(EditState& st, HFONT hFont);
void Relayout(EditState& st);
RECT FormatRect(const EditState& st);
int VisibleLines(const EditState& st);
int LineOf(const EditState& st, int pos);
LineGeometry GeometryOf(EditState& st, const EditLine& line);
// The client point where the character at pos starts (its line's top).
POINT PosFromChar(EditState& st, int pos);
// The boundary nearest to a client point, and its line.
int CharFromPoint(EditState& st, POINT pt, int* line = nullptr);
// Whether the text overflows an edit that may not scroll that way
// (single-line without ES_AUTOHSCROLL, multi-line without ES_AUTOVSCROLL).
bool Overflows(EditState& st);
void ScrollToCaret(EditState& st);
void UpdateCaret(EditState& st);
void UpdateScrollBars(EditState& st);
// Scrolls by a scroll code of the edit's own bars or EM_SCROLL; returns
// the number of lines moved.
int Scroll(EditState& st, int bar, UINT code, int thumb);
void ScrollBy(EditState& st, int lines, int pixels);
void Paint(EditState& st);
void PaintFrame(EditState& st);
void RedrawFrame(EditState& st);

// EditInput.cpp
// The UTF-8 form of one code point.
CString Utf8Of(unsigned int cp);
// Where inserted text comes from: the keyboard and the clipboard are held
// to ES_NUMBER; code (EM_REPLACESEL) is not.
enum class Source
{
    Keyboard,
    Clipboard,
    Program
};
// Replaces the selection with s as its source allows: line breaks made
// "\r\n" (multi-line) or the text cut at the first one (single-line), the
// GBK limit kept without splitting a character (EN_MAXTEXT when it cut).
// False when nothing changed.
bool InsertText(EditState& st, CString s, CEditText::Change change, Source source);
void OnKeyDown(EditState& st, UINT vk);
void OnChar(EditState& st, UINT cp);
void OnMouse(EditState& st, UINT msg, WPARAM wParam, POINT pt);
BOOL Copy(EditState& st);
BOOL Cut(EditState& st);
BOOL Paste(EditState& st);
BOOL Clear(EditState& st);
BOOL Undo(EditState& st);

// After a change of the text: layout, scrolling, caret, repaint, then
// EN_UPDATE and EN_CHANGE to the parent. False when a notification
// destroyed the edit.
bool AfterChange(EditState& st);
// After the caret or selection moved.
void AfterMove(EditState& st);

} // namespace ctrl
