// The main page's pictures, drawn with our drawing layer: the tiled
// background (UI/Background.jpg), the level-1 strip (UI/Level1_Main.gif)
// and the seven level-2 pages (UI/Level2_*.gif). Every area is drawn on
// its hot rectangle with its caption in the folder's language; the GIFs'
// empty parts are pure red, the colour the page makes transparent.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/Color.h"
#include "platform/win/wm/Geometry.h"
#include "platform/win/wm/WinTypes.h"

#include <vector>

class CDC;
struct MainPageArea;

// The level-1 strip, or a level-2 page.
enum class MainPageLevel
{
    Strip,
    Page
};

// The caption of an area or level-1 page (its English name) in a language
// folder ("chs", "cht", "eng").
CString MainPageCaption(const char* pszName, const char* pszLanguage);

// The blank-separated words of a caption that may not be broken: those of
// Latin letters (a Chinese caption breaks between any two characters).
std::vector<CString> CaptionWords(const CString& strCaption);

// Where an area's caption is drawn: the area less a 4-pixel margin.
CRect MainPageCaptionRect(const CRect& rcArea);

// The point size an area's caption is drawn at: nPointSize, or smaller
// until its longest word fits the width of rcText (so a line never breaks
// inside a word) and its lines fit the height, down to 6 points.
int FitMainPageCaption(CDC& dc, const CRect& rcText, const CString& strCaption, int nPointSize);

// An area's rectangle in its picture, kept clear of the picture's edge
// (KeepAreaInPanel).
CRect MainPageAreaInPicture(const MainPageArea& area, MainPageLevel level);
// The one point size of every caption of the strip and the pages in a
// language folder ("chs", "cht", "eng"): the largest, up to 10 points, at
// which each fits its area (FitMainPageCaption).
int MainPageCaptionPoints(CDC& dc, const char* pszLanguage);

// The one face colour of every area, on the strip and on the pages.
constexpr COLORREF kMainPageAreaFace = RGB(0, 102, 153);

// Writes every picture into <folder>UI/ (the folder ends with '/'),
// creating UI/. FALSE with a message in *pError when a file cannot be
// written.
BOOL WriteMainPagePictures(const CString& strLangFolder, const char* pszLanguage,
                           CString* pError = nullptr);
