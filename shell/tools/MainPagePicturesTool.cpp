// fab_main_page_pictures <langs folder>: draws the main page's pictures
// into <langs folder>/<lang>/UI/ for every language folder (chs, cht, eng).
#include "platform/win/gdi/GdiWindowPainter.h"
#include "shell/MainPagePictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <langs folder>\n", argv[0]);
        return 2;
    }
    InstallWindowDrawing();
    for (const char* pszLanguage : {"chs", "cht", "eng"})
    {
        CString strError;
        const CString strFolder = CString(argv[1]) + "/" + pszLanguage + "/";
        if (!WriteMainPagePictures(strFolder, pszLanguage, &strError))
        {
            std::fprintf(stderr, "%s\n", strError.GetString());
            return 1;
        }
    }
    return 0;
}
