// What a frame hands to the views it creates (lpCreateParams of their
// WM_CREATE): the view's class, its document and the frame.
#pragma once

#include "platform/base/Object.h"

class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;

struct CCreateContext
{
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
