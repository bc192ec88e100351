// The main page's pictures, drawn with our drawing layer: the tiled
// background (UI/Background.jpg), the level-1 strip (UI/Level1_Main.gif)
// and the seven level-2 pages (UI/Level2_*.gif). Every area is drawn on
// its hot rectangle with its caption in the folder's language; the GIFs'
// empty parts are pure red, the colour the page makes transparent.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

// The caption of an area or level-1 page (its English name) in a language
// folder ("chs", "cht", "eng").
CString MainPageCaption(const char* pszName, const char* pszLanguage);

// Writes every picture into <folder>UI/ (the folder ends with '/'),
// creating UI/. FALSE with a message in *pError when a file cannot be
// written.
BOOL WriteMainPagePictures(const CString& strLangFolder, const char* pszLanguage,
                           CString* pError = nullptr);
